/*
 * Always reports success when asked to open, which ends the gift menu's search at this pop-up;
 * closing hides it, then records the interaction.
 */
#include "game/frontend/GiftPopUp.hpp"

#include "engine/core/SceneObject.hpp"

namespace fb {

bool GiftPopUp::TryOpen() {
    Object().SetActive(true);
    return true;
}

void GiftPopUp::Close() {
    Object().SetActive(false);
    DoneInteractWithPopUp();
}

} // namespace fb
