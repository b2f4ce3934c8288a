/*
 * Drives the game with injected taps and Escape presses, choosing each frame by what is in the
 * world: without a GameManager it works through the menus, with one it waits out the battle or
 * works the end screen. OnFrame recognises a new battle by its manager and resets the per-battle
 * flags there, so the battle handlers can rely on them. Tap sets _nextTap but does not test it;
 * the handlers do. Battles that end or time out add to _sessionBattles, which closes a sitting and
 * moves the clock on.
 */
#include "game/console/CampaignPlayer.hpp"

#include <charconv>
#include <cstdio>
#include <vector>

#include "engine/core/DateTime.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiPointer.hpp"
#include "game/battle/GameManager.hpp"
#include "game/economy/AbstractUpgrade.hpp"
#include "game/economy/IncomeUpgrade.hpp"
#include "game/economy/OnWinBonusReward.hpp"
#include "game/economy/ProductionUpgrade.hpp"
#include "game/economy/StartUnitUpgrade.hpp"
#include "game/progress/Level.hpp"
#include "game/progress/Money.hpp"

namespace fb {

namespace {
// A player looks before tapping: this much real time between two taps.
constexpr double TapGap = 0.3;
// With nothing it knows to tap for this long, Escape is pressed (a panel with no way out).
constexpr double StuckSeconds = 20;
// A bonus asked for but never paid (no video came) lets the plain way out be taken after this long.
constexpr double BonusPatienceSeconds = 30;
// The upgrades that change a battle or its pay, in the order equal prices are bought in.
constexpr const char* UpgradeCodes[] = {"StartUnit", "Production", "Income"};

// The whole text has to be a number: "12a" stops early and fails, as do an empty text, a leading
// plus and a value too large for int. A minus sign passes, so the range is left to the caller.
bool Number(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The button of that name a tap on its centre would reach now (interactable, topmost there).
Button* Tappable(World& world, const std::string& name, Vec2& centre) {
    // Several buttons may share a name; the first that passes every test is returned. centre is
    // also written for candidates that fail, so it has a meaning only when the result is not null.
    for (Button* button : world.FindObjectsOfType<Button>()) {
        if (button->Object().Name() != name || !button->IsInteractable()) {
            continue;
        }
        auto* rect = button->Object().GetComponent<RectTransform>();
        if (!rect) {
            continue;
        }
        Rect r = rect->ScreenRect();
        centre = {r.x + r.width / 2, r.y + r.height / 2};
        Graphic* top = UiPointer::Raycast(centre);
        // The hit may be the button's own graphic or one below it in the hierarchy, such as a
        // label. Anything else on top would receive the tap instead, so the button does not count.
        if (top && (&top->Object() == &button->Object() || top->Object().IsChildOf(&button->Object()))) {
            return button;
        }
    }
    return nullptr;
}

// Joins the stored counts in the order of UpgradeCodes, for example "3/2/1". The log lines label
// them units/speed/income, so the list and those labels have to stay in the same order.
std::string Holdings() {
    std::string out;
    for (const char* code : UpgradeCodes) {
        out += (out.empty() ? "" : "/") + std::to_string(AbstractUpgrade::StoredCount(code));
    }
    return out;
}
} // namespace

// Starts from the defaults and overwrites one field per comma-separated item: an empty text gives
// the default policy, and the later of two equal keys wins. The first bad item ends the parse, and
// the fields read before it are dropped.
std::optional<CampaignPolicy> CampaignPolicy::Parse(std::string_view text, std::string* error) {
    CampaignPolicy p;
    auto fail = [&](const std::string& why) -> std::optional<CampaignPolicy> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        // A comma at the very end leaves an empty rest and is accepted. An empty item before
        // another one fails, because it is read as a last level without digits.
        text = comma == text.npos ? std::string_view{} : text.substr(comma + 1);
        std::size_t eq = item.find('=');
        // In "30,away=0" the first item has no '=' and becomes last=30; the second splits into
        // "away" and "0".
        std::string_view key = eq == item.npos ? "last" : item.substr(0, eq);
        std::string_view value = eq == item.npos ? item : item.substr(eq + 1);
        int n = 0;
        const bool number = Number(value, n);
        // A number out of range matches no branch and ends in the failure below, so limit=5 is an
        // error and is not raised to 10.
        if (key == "last" && number && n >= 1) {
            p.LastLevel = n;
        } else if (key == "buy" && (value == "cheapest" || value == "none")) {
            p.BuyUpgrades = value == "cheapest";
        } else if (key == "bonus" && (value == "never" || value == "always" || value == "x5")) {
            p.WinBonus = value == "never" ? Bonus::Never : value == "always" ? Bonus::Always : Bonus::FromX5;
        } else if (key == "session" && number && n >= 1) {
            p.SessionBattles = n;
        } else if (key == "away" && number && n >= 0) {
            p.AwayHours = n;
        } else if (key == "awayad" && number && (n == 0 || n == 1)) {
            p.AwayAd = n == 1;
        } else if (key == "attempts" && number && n >= 1) {
            p.MostAttempts = n;
        } else if (key == "limit" && number && n >= 10) {
            p.BattleLimitSeconds = n;
        } else {
            return fail("cannot read '" + std::string(item) +
                        "' (last=N, buy=cheapest|none, bonus=never|always|x5, session=N, away=HOURS, "
                        "awayad=0|1, attempts=N, limit=SECONDS)");
        }
    }
    return p;
}

CampaignPlayer* CampaignPlayer::Create(World& world, CampaignPolicy policy) {
    SceneObject* object = world.CreateObject("CampaignPlayer");
    world.KeepAcrossLoads(object);
    // A clock that runs (from --now, or from the present) can be moved on by the hours spent away.
    Clock::Set(Clock::Now());
    return object->AddComponent<CampaignPlayer>(policy);
}

// Press and release go in at the button's centre within one frame. Callers check _nextTap first
// and return after a success, otherwise a second tap could follow in the same frame.
bool CampaignPlayer::Tap(const std::string& name) {
    Vec2 at;
    if (!Tappable(GetWorld(), name, at)) {
        return false;
    }
    Input::InjectPointerDown(at);
    Input::InjectPointerUp(at);
    _lastTapAt = GetWorld().RealTime();
    _nextTap = _lastTapAt + TapGap;
    return true;
}

// The order of the names is their priority: the first that can be tapped gets the tap, and the
// others wait for a later frame.
bool CampaignPlayer::TapFirst(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (Tap(name)) {
            return true;
        }
    }
    return false;
}

std::string CampaignPlayer::UpgradeToBuy() const {
    if (!_policy.BuyUpgrades) {
        return {};
    }
    // The prices are the upgrades' own, read from components made for the look and dropped again (a
    // component loads its stored count once, so one kept around would go stale).
    SceneObject& object = const_cast<SceneObject&>(Object());
    std::vector<AbstractUpgrade*> upgrades = {object.AddComponent<StartUnitUpgrade>(),
                                              object.AddComponent<ProductionUpgrade>(),
                                              object.AddComponent<IncomeUpgrade>()};
    std::string best;
    int bestCost = 0;
    const int coins = Money::MoneyCount();
    for (AbstractUpgrade* upgrade : upgrades) {
        const int cost = upgrade->Cost();
        // An equal price does not replace the one found first. With 100 coins and prices of 120,
        // 80 and 80, the first is too dear and the second is chosen.
        if (cost <= coins && (best.empty() || cost < bestCost)) {
            best = upgrade->UpgradeCode();
            bestCost = cost;
        }
        object.GetWorld().Destroy(upgrade);
    }
    return best;
}

void CampaignPlayer::OnFrame() {
    if (_done) {
        return;
    }
    World& world = GetWorld();
    if (world.RealTime() - _lastTapAt > StuckSeconds) {
        Input::InjectKey(Key::Escape);
        _lastTapAt = world.RealTime();
    }
    GameManager* manager = world.FindObjectOfType<GameManager>();
    if (!manager) {
        InMenu();
        return;
    }
    if (_battle.Get() != manager) {
        _battle = manager->GetHandle<GameManager>();
        _battleStart = world.GameTime();
        _reported = _bonusAsked = _leaveForMenu = false;
        // Attempts add up while the level stays the same: after two losses the next start is
        // attempt 3, and another level begins again at 1.
        if (manager->Level() != _attemptLevel) {
            _attemptLevel = manager->Level();
            _attempt = 0;
        }
        ++_attempt;
        // Taken as the battle begins, because the line is logged when it is over and the wallet
        // may have changed by then.
        _heldCoins = Money::MoneyCount();
        _heldUpgrades = Holdings();
    }
    // A battle keeps the stuck watch quiet: the bot plays it.
    _lastTapAt = std::max(_lastTapAt, manager->IsStageEnd() ? _lastTapAt : world.RealTime());
    if (manager->IsStageEnd()) {
        AtEndScreen(*manager);
    } else {
        InBattle(*manager);
    }
}

// Leaves the battle alone until it has run for BattleLimitSeconds of game time, then restarts it.
// The taps are timed in real time, so they still come while the game is paused.
void CampaignPlayer::InBattle(GameManager& manager) {
    World& world = GetWorld();
    const double seconds = world.GameTime() - _battleStart;
    if (seconds < _policy.BattleLimitSeconds) {
        return;
    }
    // Logged and counted once, though the restart below can take several frames.
    if (!_reported) {
        _reported = true;
        char line[200];
        std::snprintf(line, sizeof line,
                      "Campaign: level %d attempt %d unfinished after %.1f s; held %d coins, "
                      "upgrades %s (units/speed/income)",
                      manager.Level() + 1, _attempt, seconds, _heldCoins, _heldUpgrades.c_str());
        Log::Info(line);
        ++_sessionBattles;
        if (_attempt >= _policy.MostAttempts) {
            Log::Info("Campaign: level " + std::to_string(manager.Level() + 1) + " given up after " +
                      std::to_string(_attempt) + " attempts");
            // Moving the stored counter on is what lets the restart load the next level.
            // manager.Level() counts from 0: giving up index 11, logged as level 12, stores 12.
            Settings::SetInt(Level::Key, manager.Level() + 1);
        }
    }
    // Nobody wins: the pause's restart plays the level (or the next one, given up) afresh.
    if (world.RealTime() >= _nextTap && !Tap("RestartButton")) {
        // With no restart button to tap, Escape brings up the pause, and a later frame finds the
        // button there. _nextTap is set here because no tap did it; without that, Escape would be
        // pressed again on the next frame.
        Input::InjectKey(Key::Escape);
        _nextTap = world.RealTime() + TapGap;
    }
}

void CampaignPlayer::AtEndScreen(GameManager& manager) {
    World& world = GetWorld();
    const int level = manager.Level();
    if (!_reported) {
        _reported = true;
        const bool won = manager.IsStageWon();
        char line[200];
        std::snprintf(line, sizeof line,
                      "Campaign: level %d attempt %d %s after %.1f s; held %d coins, "
                      "upgrades %s (units/speed/income)",
                      level + 1, _attempt, won ? "won" : "lost", world.GameTime() - _battleStart, _heldCoins,
                      _heldUpgrades.c_str());
        Log::Info(line);
        ++_sessionBattles;
        if (!won && _attempt >= _policy.MostAttempts) {
            Log::Info("Campaign: level " + std::to_string(level + 1) + " given up after " +
                      std::to_string(_attempt) + " attempts");
            Settings::SetInt(Level::Key, level + 1);
        }
        // Read after the give-up above, so giving up the last level ends the campaign too. The
        // counter starts at 0: with LastLevel 30, finishing index 29 leaves it at 30. A save
        // already past that point ends at its first end screen, even after a loss.
        if (Level::Current() >= _policy.LastLevel) {
            Log::Info("Campaign: done at level " + std::to_string(_policy.LastLevel));
            // Keeps OnFrame from tapping on while the quit request is carried out.
            _done = true;
            Engine::Current().RequestQuit(0);
            return;
        }
        _nextTap = world.RealTime() + TapGap;
        _lastTapAt = world.RealTime();
    }
    if (world.RealTime() < _nextTap || TapFirst({"AdCloseButton", "RateLaterButton"})) {
        return;
    }
    const bool won = manager.IsStageWon();
    if (won && _bonusAsked) {
        // The bonus screen leaves by itself once the ad has paid.
        if (world.RealTime() - _lastTapAt < BonusPatienceSeconds) {
            return;
        }
    } else if (won && _policy.WinBonus != CampaignPolicy::Bonus::Never) {
        // A stored index of 1 or more counts as x5. If the bonus button cannot be tapped, the
        // plain exits below are tried in the same frame.
        const bool x5 = Settings::GetInt(OnWinBonusReward::IndexKey) >= 1;
        if ((_policy.WinBonus == CampaignPolicy::Bonus::Always || x5) && Tap("BonusButton")) {
            _bonusAsked = true;
            return;
        }
    }
    // Off to the menu to spend the coins, or to leave for a while at the end of a sitting.
    if (!_leaveForMenu) {
        // Once set, this holds until the next battle. With SessionBattles at 6, the sixth battle
        // leads to the menu even when no upgrade is affordable.
        _leaveForMenu = _sessionBattles >= _policy.SessionBattles || !UpgradeToBuy().empty();
    }
    if (!_leaveForMenu) {
        Tap(won ? "NextButton" : "RetryButton");
        return;
    }
    // The tap is tested first, so the clock moves only when the menu button was really tapped.
    // Clearing the count keeps a second tap on the same screen from adding the hours again. Eight
    // hours advance the clock by 28800 seconds.
    if (Tap("MenuButton") && _sessionBattles >= _policy.SessionBattles) {
        _sessionBattles = 0;
        Clock::Advance(double(_policy.AwayHours) * 3600);
    }
}

// Taps at most one button a frame, in order of priority: what blocks the menu, then pop-ups, then
// an upgrade, and Play when nothing else could be tapped.
void CampaignPlayer::InMenu() {
    World& world = GetWorld();
    if (world.RealTime() < _nextTap) {
        return;
    }
    if (TapFirst({"TermsAcceptButton", "ConsentAcceptButton", "AdCloseButton", "RateLaterButton",
                  _policy.AwayAd ? "PassiveBonusButton" : "PassiveTakeButton", "GiftClaimButton"})) {
        return;
    }
    // Offers and pop-ups are closed unanswered.
    for (Button* button : world.FindObjectsOfType<Button>()) {
        const std::string& name = button->Object().Name();
        // The suffix has 11 characters, so a button named just "CloseButton" is passed over.
        if (name.size() > 11 && name.ends_with("CloseButton") && name != "AdLoadingCloseButton" &&
            Tap(name)) {
            return;
        }
    }
    // One upgrade per tap: the next pass reads coins and prices anew, so buying goes on until none
    // is affordable.
    if (std::string code = UpgradeToBuy(); !code.empty() && Tap(code + "UpgradeButton")) {
        return;
    }
    Tap("PlayButton");
}

} // namespace fb
