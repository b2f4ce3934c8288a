/*
 * Hides a panel by deactivating the object this component sits on.
 */
#include "game/battle/TutorialGameplayStarter.hpp"

#include "engine/core/SceneObject.hpp"

namespace fb {

void TutorialGameplayStarter::Close() {
    Object().SetActive(false);
}

} // namespace fb
