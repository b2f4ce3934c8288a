#pragma once
// The stage controller: builds the battle, keeps the count of nodes per fraction and decides the outcome.

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "game/battle/BattleRequest.hpp"
#include "game/battle/Node.hpp"

namespace fb {

class AdsWork;

class AiController;
class Camera;
class MapGenerator;

class GameManager : public Component {
public:
    // What the scene sets on the controller.
    struct Setup {
        Handle<MapGenerator> Generator;
        Handle<AiController> Ai;
        Handle<fb::Camera> MainCamera;
        Handle<SceneObject> UsMap;
        // What the battle plays; nothing of it is read from the stores.
        BattleRequest Request;
        // Dresses the fractions once the nodes exist; unset: every node keeps a plain painter.
        std::function<void(GameManager&)> DressFractions;
        // Opens the rate-us request; unset when the scene has none.
        std::function<void()> OpenRateUs;
        // The ad broker that shows the banner at the start of the stage; empty: no banner (logged).
        Handle<AdsWork> Ads;
    };

    explicit GameManager(Setup setup);

    static const Stage& CurrentStage();
    static const LevelBalanceSave& CurrentBalance();
    // Fraction -> nodes held; one table for the running game, never emptied.
    static std::map<int, int>& FractionCount();
    const LevelController& Levels() const { return _setup.Request.Levels; }
    const BattleRequest& Request() const { return _setup.Request; }
    // The level this battle plays (never negative).
    int Level() const { return _setup.Request.Level; }

    void StartStage();
    // Picks the stage and balance for the request's level and publishes them.
    void SelectStage();
    void UpdateFractionStats();
    // The outcome check after a change of hands. A battle of several humans ends when one side is left
    // (or no human is): each human whose fraction is out watches on, and the local player's win or
    // loss routine runs by whether their side is the one left.
    void GameStatusCheck(const std::map<int, int>& fracList);
    void ShowStats() const;
    Routine Win();
    Routine Lose();
    // Starts the win routine (F1, the console).
    void StartWin() { StartRoutine(Win()); }

    std::vector<Node*> Nodes() const;
    int SelectedStage() const { return _stage; }
    bool IsStageEnd() const { return _isStageEnd; }
    // True once the win routine has begun; a stage that ended otherwise was lost.
    bool IsStageWon() const { return _isStageWon; }
    // Whether people play the fraction (each human is the player of their own).
    bool IsHuman(int fraction) const { return fraction >= 0 && fraction < _setup.Request.Humans; }
    // A human who held no node since some check: out of the match, watching.
    bool IsOut(int fraction) const { return _out.contains(fraction); }
    // The side left at the end of a battle of several humans; NoWinner before it or when no human is.
    int Winner() const { return _winner; }
    static constexpr int NoWinner = -2;
    // Level 0's computers wait until the player has done the tutorial (in this battle or an earlier one).
    bool TutorialFinished() const { return _tutorialFinished; }
    // The tutorial hand reports the player's first gesture.
    void FinishTutorial() { _tutorialFinished = true; }
    bool IsRechecking() const { return bool(_checkCoroutine); }
    // Where the tutorial hand moves: from the player's start node to its nearest node.
    bool HasTutorTarget = false;
    Vec2 TutorStart{}, TutorEnd{};
    // The intro zoom's target size.
    float IntroZoomSize = 0;

    Event<> OnWinEvent;
    Event<> OnLoseEvent;
    Event<const std::map<int, int>&> OnFractionChange;
    // A human's fraction lost its last node (battles of several humans).
    Event<int> OnFractionOut;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Routine CheckProcessOnUnitActive();
    void MatchStatusCheck(const std::map<int, int>& fracList);
    // The one fraction that holds nodes, or NoWinner while several do (or none).
    int StandingSide() const;
    void DressWithPlainPainters();

    Setup _setup;
    std::vector<Handle<Node>> _nodes;
    Handle<Node> _playerNode;
    RoutineHandle _checkCoroutine;
    int _stage = 0;
    bool _isStageEnd = false;
    bool _isStageWon = false;
    bool _tutorialFinished = false;
    std::set<int> _out;
    int _winner = NoWinner;
};

} // namespace fb
