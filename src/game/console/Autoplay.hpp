#pragma once
// Plays whole sessions the way a player moves through the game, for soaks: through the loader and the
// menu, tapping what a player could tap (switches, shop, upgrades, offers, gifts, pop-ups, ads' close
// and skip buttons), into battles that a player bot plays or loses, past the end screens, and back.
// Every choice comes from a generator seeded with the run's seed, so a session can be replayed. One
// summary line is logged per session; the run quits after the last one.
//
//   "Autoplay session 1/3 (seed 7): 3 battles, 2 won, 1 lost; 48 taps, 5 drags; coins 100 -> 260
//    (+180 -20, lowest 80); level 0 -> 2"

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"

namespace fb {

class GameManager;
class PlayerBot;
class World;

class Autoplay : public Component {
public:
    struct Options {
        int Sessions = 1;
        std::uint64_t Seed = 0;
        // A session ends after this many battles, or after MaxSessionSeconds of real time.
        int BattlesPerSession = 3;
        double MaxSessionSeconds = 600;
    };

    explicit Autoplay(Options options) : _options(options), _random(options.Seed ^ 0x5eed5u) {}
    // Creates the autoplayer (and its bot) on an object kept across scene loads, named "Autoplay".
    static Autoplay* Create(World& world, Options options);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void BeginSession();
    void EndSession();
    void TapSomething();
    void DragSomething(GameManager* manager);
    void ChooseBot(GameManager* manager);

    Options _options;
    SeededRandom _random;
    Handle<PlayerBot> _bot;
    int _sessionsDone = 0;
    double _sessionStart = 0;
    double _nextTap = 0;
    int _taps = 0, _drags = 0;
    int _startCoins = 0, _coins = 0, _earned = 0, _spent = 0, _lowestCoins = 0;
    int _startLevel = 0;
    int _winsAtStart = 0, _lossesAtStart = 0;
    Handle<GameManager> _battleSeen; // the battle a bot was last chosen for
    double _lastTapAt = 0;
};

} // namespace fb
