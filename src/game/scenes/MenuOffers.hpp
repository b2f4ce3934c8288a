#pragma once
// The menu's skin preview arrows and its two offers: a pack for an ad, and three flags for an ad.

#include <vector>

#include "engine/core/Handle.hpp"

namespace fb {

class Button;
class PopUpWindow;
class SceneObject;
class SkinArray;
class World;
struct SceneLook;

struct MenuOffers {
    std::vector<Handle<PopUpWindow>> Windows; // the pack offer, the flag set offer, the extra coins
    // The offers button; the menu wires it to the offers' rotation once the pop-up manager exists.
    Button* OpenButton = nullptr;
};

// Puts the body, hat and face arrows in the preview place, a flag buy button for a selected body that
// is not owned, the (unwired) offers button in its place and the two offer pop-ups over the pop-up layer.
MenuOffers AddSkinPreviewAndOffers(World& world, SceneObject* previewPlace, SceneObject* offersPlace,
                                   SceneObject* popUps, SceneObject* skinUnlocker, SceneObject* upgrades,
                                   Button* play, SkinArray& skins, const SceneLook& look);

} // namespace fb
