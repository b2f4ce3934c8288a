/*
 * Scrolls by writing the content's anchored y, where the position is kept. BeginDrag must come
 * before Drag, which measures from the start it records.
 */
#include "engine/ui/ScrollView.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace fb {

void ScrollView::SetContent(RectTransform* content) {
    _content = content ? content->GetHandle<RectTransform>() : Handle<RectTransform>();
}

float ScrollView::MaxScroll() const {
    RectTransform* viewport = Object().GetComponent<RectTransform>();
    if (!_content || !viewport) {
        return 0;
    }
    // Never below 0, so the bounds given to std::clamp stay in order.
    return std::max(0.0f, _content->Height() - viewport->Height());
}

float ScrollView::ScrollPosition() const {
    return _content ? _content->AnchoredPosition().y : 0;
}

void ScrollView::SetScrollPosition(float offset) {
    if (!_content) {
        return;
    }
    Vec2 p = _content->AnchoredPosition();
    _content->SetAnchoredPosition({p.x, std::clamp(offset, 0.0f, MaxScroll())});
}

void ScrollView::BeginDrag() {
    _dragStart = ScrollPosition();
    _dragged = 0;
}

void ScrollView::Drag(float canvasDeltaY) {
    // The sum is not clamped: with a limit of 100, dragging 150 and then -30 from 0 stays at 100.
    _dragged += canvasDeltaY;
    SetScrollPosition(_dragStart + _dragged);
}

} // namespace fb
