#include "game/economy/ProductionUpgrade.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"

namespace fb {

Handle<ProductionUpgrade>& ProductionUpgrade::Instance() {
    return Services::Current().Instance<ProductionUpgrade>();
}

void ProductionUpgrade::OnCreate() {
    Instance() = GetHandle<ProductionUpgrade>();
}

float ProductionUpgrade::GetValue() {
    // The handle reads empty once its scene is unloaded, so a battle scene without the menu's
    // component gets a fresh one.
    if (!Instance()) {
        World::Current().CreateObject("ProductionUpgradeInstance")->AddComponent<ProductionUpgrade>();
    }
    return Instance()->Value();
}

} // namespace fb
