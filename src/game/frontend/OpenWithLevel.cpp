/*
 * Compares the level counter with the chosen level once, on the first frame; later level changes
 * do nothing here.
 */
#include "game/frontend/OpenWithLevel.hpp"

#include "engine/core/SceneObject.hpp"
#include "game/progress/Level.hpp"

namespace fb {

void OpenWithLevel::OnFirstFrame() {
    if (Level::Current() == _levelToActive) {
        if (SceneObject* object = _objectToActivate.Get()) {
            object->SetActive(true);
        }
    }
}

} // namespace fb
