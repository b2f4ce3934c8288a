#pragma once
// Plays the levels in order the way a player moves through the game, for the balance lab: through the
// start-up and the menu, buying upgrades with the coins it has, into battles that the run's player bot
// plays, past the end screens (taking the win's bonus offer and the welcome-back pay by its policy), and
// back, retrying a lost level. Everything goes through the buttons a player taps, so the rewards, the
// prices and the upgrades' effects are the game's own. Its save is the run's data directory, so a
// campaign can go on from the holdings of an earlier run.
//
// One line is logged per battle, with what the player held as it started:
//
//   "Campaign: level 12 attempt 2 lost after 81.3 s; held 1340 coins, upgrades 3/2/1 (units/speed/income)"
//
// and "Campaign: level 12 given up after 20 attempts" when the policy's patience runs out (the level
// counter then moves on as a win would), "Campaign: done at level 30" once the last level is won.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Button;
class GameManager;
class World;

struct CampaignPolicy {
    // The campaign ends once this level (counted from 1) is won or given up.
    int LastLevel = 100;
    // Upgrades bought with coins whenever the cheapest of units, speed and income is affordable (the
    // skin upgrade changes no battle); false: none.
    bool BuyUpgrades = true;
    enum class Bonus { Never, Always, FromX5 };
    // The win's multiple for a rewarded ad: never taken, always, or once it has climbed to x5 (so a
    // player who declines x3 takes the x5 after it).
    Bonus WinBonus = Bonus::FromX5;
    // Battles in a sitting; after the last one the player leaves for AwayHours and on coming back takes
    // the welcome-back pay, doubled by its rewarded ad when AwayAd.
    int SessionBattles = 6;
    int AwayHours = 8;
    bool AwayAd = true;
    // Attempts at one level before the player gives it up.
    int MostAttempts = 20;
    // Game seconds after which a battle nobody wins is restarted (and counts as a lost attempt).
    double BattleLimitSeconds = 1200;

    // "last=30,buy=none,bonus=never|always|x5,session=6,away=8,awayad=0,attempts=20,limit=1200"; a bare
    // number is the last level. nullopt (and *error) for anything it does not know.
    static std::optional<CampaignPolicy> Parse(std::string_view text, std::string* error = nullptr);
};

class CampaignPlayer : public Component {
public:
    explicit CampaignPlayer(CampaignPolicy policy) : _policy(policy) {}
    // Creates the campaign on an object kept across scene loads, named "CampaignPlayer"; the game clock
    // runs from the present moment (or --now) so the away hours can be spent.
    static CampaignPlayer* Create(World& world, CampaignPolicy policy);

protected:
    void OnFrame() override;

private:
    void InBattle(GameManager& manager);
    void AtEndScreen(GameManager& manager);
    void InMenu();
    // The code of the cheapest affordable upgrade worth buying, or empty.
    std::string UpgradeToBuy() const;
    bool Tap(const std::string& name);
    bool TapFirst(std::initializer_list<const char*> names);

    CampaignPolicy _policy;
    Handle<GameManager> _battle;
    double _battleStart = 0;
    bool _reported = false;
    bool _bonusAsked = false;
    bool _leaveForMenu = false;
    int _attempt = 0;
    int _attemptLevel = -1;
    int _sessionBattles = 0;
    int _heldCoins = 0;
    std::string _heldUpgrades;
    double _nextTap = 0;
    double _lastTapAt = 0;
    bool _done = false;
};

} // namespace fb
