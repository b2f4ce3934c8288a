#include "game/scenes/GameplayScene.hpp"

#include "engine/Camera.hpp"
#include "engine/Physics2D.hpp"
#include "engine/SceneObject.hpp"
#include "engine/World.hpp"
#include "game/battle/AiController.hpp"
#include "game/battle/ArrowPool.hpp"
#include "game/battle/ControlSystem.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/MapGenerator.hpp"
#include "game/battle/PoolUnits.hpp"
#include "game/battle/StageCatalog.hpp"
#include "game/economy/StartUnitUpgrade.hpp"

namespace fb {

BattleData LoadBattleData() {
    return {StageCatalog::LoadStages("stages"), StageCatalog::LoadBalance("balance.json"),
            StageCatalog::LoadTuning("battle.json")};
}

GameManager* BuildBattle(World& world, const BattleData& data) {
    const BattleTuning& t = data.Tuning;
    // Units only meet units; their colliders never need testing against the nodes'.
    Physics2D::Current().SetLayerCollision(t.NodeLayer, t.UnitLayer, false);

    SceneObject* cameraObject = world.CreateObject("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetMain(true);

    SceneObject* map = world.CreateObject("Map");

    SceneObject* pool = world.CreateObject("PoolUnits");
    pool->AddComponent<PoolUnits>(UnitTemplate{t.UnitSpeed, t.UnitRadius, t.UnitLayer}, t.UnitPoolSize);
    world.CreateObject("ArrowPool")->AddComponent<ArrowPool>(t.ArrowCount);

    // Single drag: one finger, one source, one clear line; the gather gesture is easy to trigger by
    // accident on small maps where nodes sit close together.
    world.CreateObject("Input")->AddComponent<ControlSystem>(0);

    SceneObject* controller = world.CreateObject("GameManager");
    auto* startUnits = controller->AddComponent<StartUnitUpgrade>();
    auto* generator = controller->AddComponent<MapGenerator>(
        NodeTemplate{t.NodeScale, t.NodeRadius, t.NodeLayer}, startUnits->GetHandle<StartUnitUpgrade>());
    auto* ai = controller->AddComponent<AiController>();

    GameManager::Setup setup;
    setup.Generator = generator->GetHandle<MapGenerator>();
    setup.Ai = ai->GetHandle<AiController>();
    setup.MainCamera = camera->GetHandle<Camera>();
    setup.UsMap = map->GetHandle();
    setup.Balance = data.Balance;
    setup.Levels = data.Levels;
    auto* manager = controller->AddComponent<GameManager>(std::move(setup));
    ai->SetManager(manager->GetHandle<GameManager>());
    return manager;
}

void RegisterGameplayScene(World& world) {
    world.RegisterScene("Gameplay", [](World& w) { BuildBattle(w, LoadBattleData()); });
}

} // namespace fb
