#include "game/frontend/PinToSafeArea.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/ui/RectTransform.hpp"

namespace fb {

PinToSafeArea::Offsets PinToSafeArea::OffsetsFor(Rect s, float w, float h, float k) {
    return {{k * s.x, k * s.y}, {-k * (w - (s.x + s.width)), -k * (h - (s.y + s.height))}};
}

void PinToSafeArea::OnFirstFrame() {
    // Placed before the first drawing, so the first frame never shows content under the notch.
    Apply(Screen::SafeArea());
}

void PinToSafeArea::OnFrame() {
    Rect s = Screen::SafeArea();
    if (s.x != lastSafeArea.x || s.y != lastSafeArea.y || s.width != lastSafeArea.width ||
        s.height != lastSafeArea.height) {
        Apply(s);
    }
}

void PinToSafeArea::Apply(Rect safeArea) {
    RectTransform* own = Object().GetComponent<RectTransform>();
    RectTransform* parent = own ? own->ParentRect() : nullptr;
    if (!own || !parent || Screen::Width() <= 0) {
        return;
    }
    // Canvas units per pixel, taken from the parent: the object's own width changes as the insets apply.
    float k = parent->Width() / float(Screen::Width());
    Offsets o = OffsetsFor(safeArea, float(Screen::Width()), float(Screen::Height()), k);
    own->SetOffsetMin(o.Min);
    own->SetOffsetMax(o.Max);
    lastSafeArea = safeArea;
}

} // namespace fb
