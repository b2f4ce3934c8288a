#pragma once
// The pop-ups of the gift strip: a hat, a face or a flag for nothing, and coins once every skin is owned.

#include <vector>

#include "engine/core/Handle.hpp"

namespace fb {

class MenuSkinChoose;
class PopUpWindow;
class SceneObject;
class SkinArray;
class World;
struct SceneLook;

struct MenuGifts {
    std::vector<Handle<PopUpWindow>> Skins; // in the order the gifts take turns
    Handle<PopUpWindow> Coins;              // asked when no skin is left to give
};

// Builds the gifts over the pop-up layer; the skins come from the menu's unlocker.
MenuGifts AddGiftPopUps(World& world, SceneObject* popUps, SceneObject* skinUnlocker, MenuSkinChoose* menu,
                        SkinArray& skins, const SceneLook& look);

} // namespace fb
