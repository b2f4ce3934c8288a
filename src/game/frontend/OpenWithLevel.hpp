#pragma once
// Switches an object on when the level counter shows exactly one level; never switches it off.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class OpenWithLevel : public Component {
public:
    void SetObjectToActivate(Handle<SceneObject> object) { _objectToActivate = object; }
    void SetLevelToActive(int level) { _levelToActive = level; }

protected:
    void OnFirstFrame() override;

private:
    Handle<SceneObject> _objectToActivate;
    int _levelToActive = 0;
};

} // namespace fb
