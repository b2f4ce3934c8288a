#pragma once
// Rolls a content rectangle vertically to a position over about one second, whatever the distance; a
// new roll replaces the running one from wherever the content is.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class RectTransform;

class LayoutRoller : public Component {
public:
    void SetLayoutContent(Handle<RectTransform> content) { _layoutContent = content; }
    // Button target.
    void RollTo(float position);

private:
    Routine Roll(float position);
    Handle<RectTransform> _layoutContent;
    RoutineHandle _roll;
};

} // namespace fb
