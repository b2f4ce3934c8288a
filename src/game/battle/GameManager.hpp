#pragma once
// The stage controller: builds the battle, keeps the count of nodes per fraction and decides the outcome.

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "game/battle/BalanceSave.hpp"
#include "game/battle/LevelController.hpp"
#include "game/battle/Node.hpp"

namespace fb {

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
        BalanceSave Balance;
        LevelController Levels;
        // Dresses the fractions once the nodes exist; unset: every node keeps a plain painter.
        std::function<void(GameManager&)> DressFractions;
        // Opens the rate-us request; unset when the scene has none.
        std::function<void()> OpenRateUs;
    };

    explicit GameManager(Setup setup) : _setup(std::move(setup)) {}

    static const Stage& CurrentStage();
    static const LevelBalanceSave& CurrentBalance();
    // Fraction -> nodes held; one table for the running game, never emptied.
    static std::map<int, int>& FractionCount();
    const LevelController& Levels() const { return _setup.Levels; }

    void StartStage();
    // Picks the stage and balance for the level counter and publishes them.
    void SelectStage();
    void UpdateFractionStats();
    void GameStatusCheck(const std::map<int, int>& fracList);
    void ShowStats() const;
    Routine Win();
    Routine Lose();
    // Starts the win routine (F1, the console).
    void StartWin() { StartRoutine(Win()); }

    std::vector<Node*> Nodes() const;
    Node* PlayerStartNode() const { return _playerNode.Get(); }
    int SelectedStage() const { return _stage; }
    bool IsStageEnd() const { return _isStageEnd; }
    bool IsRechecking() const { return bool(_checkCoroutine); }
    // Where the tutorial hand moves: from the player's start node to its nearest node.
    bool HasTutorTarget = false;
    Vec2 TutorStart{}, TutorEnd{};
    // The intro zoom's target size.
    float IntroZoomSize = 0;

    Event<> OnWinEvent;
    Event<> OnLoseEvent;
    Event<const std::map<int, int>&> OnFractionChange;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Routine CheckProcessOnUnitActive();
    void DressWithPlainPainters();

    Setup _setup;
    std::vector<Handle<Node>> _nodes;
    Handle<Node> _playerNode;
    RoutineHandle _checkCoroutine;
    int _stage = 0;
    bool _isStageEnd = false;
};

} // namespace fb
