#include "game/console/Autoplay.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiPointer.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/Node.hpp"
#include "game/console/PlayerBot.hpp"
#include "game/progress/Level.hpp"
#include "game/progress/Money.hpp"

namespace fb {

namespace {
// A player glances, then taps: between 0.3 s and 1.5 s between taps. The monkey keeps real time, not
// game time, so a paused battle still gets the taps that resume it.
constexpr double MinTapGap = 0.3;
constexpr double MaxTapGap = 1.5;
// In battle the bot plays; the monkey only now and then taps or drags something of its own.
constexpr float BattleTapChance = 0.15f;
constexpr float BattleDragChance = 0.1f;
// Without anything to tap for this long, Escape is pressed (a panel with no way out would trap a
// player too, and the soak would see it in the session's log).
constexpr double StuckSeconds = 20;

// The buttons a player could tap now: interactable, and the topmost thing under their centre.
std::vector<Button*> TappableButtons(World& world, std::vector<Vec2>& centres) {
    std::vector<Button*> out;
    centres.clear();
    for (Button* button : world.FindObjectsOfType<Button>()) {
        if (!button->IsInteractable()) {
            continue;
        }
        auto* rect = button->Object().GetComponent<RectTransform>();
        if (!rect) {
            continue;
        }
        Rect r = rect->ScreenRect();
        Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        Graphic* top = UiPointer::Raycast(centre);
        if (!top || !(&top->Object() == &button->Object() || top->Object().IsChildOf(&button->Object()))) {
            continue;
        }
        out.push_back(button);
        centres.push_back(centre);
    }
    return out;
}
} // namespace

Autoplay* Autoplay::Create(World& world, Options options) {
    SceneObject* object = world.CreateObject("Autoplay");
    world.KeepAcrossLoads(object);
    return object->AddComponent<Autoplay>(options);
}

void Autoplay::OnCreate() {
    _bot = Object().AddComponent<PlayerBot>(BotKind::Greedy)->GetHandle<PlayerBot>();
    BeginSession();
}

void Autoplay::BeginSession() {
    _sessionStart = GetWorld().RealTime();
    _nextTap = _sessionStart + 1;
    _lastTapAt = _sessionStart;
    _taps = _drags = _earned = _spent = 0;
    _startCoins = _coins = _lowestCoins = Money::MoneyCount();
    _startLevel = Level::Current();
    if (PlayerBot* bot = _bot.Get()) {
        _winsAtStart = bot->Wins();
        _lossesAtStart = bot->Losses();
    }
}

void Autoplay::EndSession() {
    PlayerBot* bot = _bot.Get();
    int wins = bot ? bot->Wins() - _winsAtStart : 0;
    int losses = bot ? bot->Losses() - _lossesAtStart : 0;
    ++_sessionsDone;
    Log::Info("Autoplay session " + std::to_string(_sessionsDone) + "/" + std::to_string(_options.Sessions) +
              " (seed " + std::to_string(_options.Seed) + "): " + std::to_string(wins + losses) +
              " battles, " + std::to_string(wins) + " won, " + std::to_string(losses) + " lost; " +
              std::to_string(_taps) + " taps, " + std::to_string(_drags) + " drags; coins " +
              std::to_string(_startCoins) + " -> " + std::to_string(_coins) + " (+" +
              std::to_string(_earned) + " -" + std::to_string(_spent) + ", lowest " +
              std::to_string(_lowestCoins) + "); level " + std::to_string(_startLevel) + " -> " +
              std::to_string(Level::Current()));
    if (_sessionsDone >= _options.Sessions) {
        Engine::Current().RequestQuit(0);
        return;
    }
    BeginSession();
}

// Each battle gets a bot: mostly one that plays to win, sometimes one that lets the computers win.
void Autoplay::ChooseBot(GameManager* manager) {
    PlayerBot* bot = _bot.Get();
    if (!manager || !bot || manager == _battleSeen.Get()) {
        return;
    }
    _battleSeen = manager->GetHandle<GameManager>();
    float pick = _random.Value();
    bot->SetKind(pick < 0.55f ? BotKind::Greedy : pick < 0.8f ? BotKind::Cautious : BotKind::Idle);
}

void Autoplay::TapSomething() {
    std::vector<Vec2> centres;
    std::vector<Button*> buttons = TappableButtons(GetWorld(), centres);
    if (buttons.empty()) {
        if (GetWorld().RealTime() - _lastTapAt > StuckSeconds) {
            Input::InjectKey(Key::Escape);
            _lastTapAt = GetWorld().RealTime();
        }
        return;
    }
    Vec2 at = centres[std::size_t(_random.Next(int(buttons.size())))];
    Input::InjectPointerDown(at);
    Input::InjectPointerUp(at);
    _lastTapAt = GetWorld().RealTime();
    ++_taps;
}

// A drag between two random nodes of the battle, as an impatient player's would be: often invalid
// (a source the player does not own), which the game must take in its stride.
void Autoplay::DragSomething(GameManager* manager) {
    Camera* camera = Camera::Main();
    if (!manager || !camera) {
        return;
    }
    std::vector<Node*> nodes = manager->Nodes();
    if (nodes.size() < 2) {
        return;
    }
    Node* from = nodes[std::size_t(_random.Next(int(nodes.size())))];
    Node* to = nodes[std::size_t(_random.Next(int(nodes.size())))];
    Vec2 a = camera->WorldToScreen(from->Object().Position()).XY();
    Vec2 b = camera->WorldToScreen(to->Object().Position()).XY();
    Input::InjectPointerDown(a);
    Input::InjectPointerMove((a + b) * 0.5f);
    Input::InjectPointerMove(b);
    Input::InjectPointerUp(b);
    ++_drags;
}

void Autoplay::OnFrame() {
    int coins = Money::MoneyCount();
    if (coins > _coins) {
        _earned += coins - _coins;
    } else if (coins < _coins) {
        _spent += _coins - coins;
    }
    _coins = coins;
    _lowestCoins = std::min(_lowestCoins, coins);
    GameManager* manager = GetWorld().FindObjectOfType<GameManager>();
    ChooseBot(manager);

    double now = GetWorld().RealTime();
    PlayerBot* bot = _bot.Get();
    int battles = bot ? bot->Wins() + bot->Losses() - _winsAtStart - _lossesAtStart : 0;
    bool inBattle = manager && !manager->IsStageEnd();
    // A session ends between battles, never in the middle of one (unless it runs far too long).
    if ((battles >= _options.BattlesPerSession && !inBattle) ||
        now - _sessionStart > _options.MaxSessionSeconds) {
        EndSession();
        return;
    }
    if (now < _nextTap) {
        return;
    }
    _nextTap = now + MinTapGap + (MaxTapGap - MinTapGap) * _random.NextDouble();
    if (inBattle) {
        float roll = _random.Value();
        if (roll < BattleDragChance) {
            DragSomething(manager);
        } else if (roll < BattleDragChance + BattleTapChance) {
            TapSomething();
        }
        return;
    }
    TapSomething();
}

} // namespace fb
