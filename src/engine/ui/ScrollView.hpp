#pragma once
// A vertical scroll area: its own rectangle is the viewport (drawing below it is clipped to it), the
// content rectangle hangs from the viewport's top and a pointer drag moves it up and down, clamped so
// the content never leaves a gap at either end.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class RectTransform;

class ScrollView : public Component {
public:
    void SetContent(RectTransform* content);
    // How far the content can move up (canvas units; 0 when it fits).
    float MaxScroll() const;
    float ScrollPosition() const;
    // Clamped to [0, MaxScroll()].
    void SetScrollPosition(float offset);

    // Pointer drag, in canvas units (called by the UI pointer handling).
    void BeginDrag();
    void Drag(float canvasDeltaY);

private:
    Handle<RectTransform> _content;
    float _dragStart = 0;
    float _dragged = 0;
};

} // namespace fb
