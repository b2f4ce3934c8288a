#pragma once
// A pop-up card with a second arrangement for landscape screens. On a portrait screen the card is left to
// its FitInGap (its authored size, centred above the banner, scaled down when the gap is short). On a
// landscape one (its parent at least as wide as tall) the card takes as much of the gap as it may, up to its
// largest landscape size (centred in the gap when shorter), drawn at the scale that makes a canvas unit as
// many dp as on a portrait phone (so its texts read at the sizes they were written for), never smaller than
// authored unless the screen is too short or too narrow for the card's smallest landscape size; each part
// given moves to its landscape place. Back on a portrait screen every part returns to where it was authored.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class RectTransform;
class Text;

class LandscapeCard : public Component {
public:
    // A part's rectangle in the landscape arrangement.
    struct Place {
        Vec2 AnchorMin{0.5f, 0.5f}, AnchorMax{0.5f, 0.5f}, Pivot{0.5f, 0.5f};
        Vec2 Position{}, Size{100, 100};
    };
    // Centred on a point of the card at an offset from it.
    static Place At(Vec2 anchor, Vec2 offset, Vec2 size);
    // Stretched between two anchors, its corners at these offsets from them.
    static Place Spanning(Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax);

    struct Fit {
        float Scale = 1;
        Vec2 Size{}; // in the card's own units
    };
    // The landscape card for a gap of `room` canvas units where one canvas unit is `dpPerUnit` dp.
    static Fit FitFor(Vec2 room, float dpPerUnit, Vec2 smallest, Vec2 largest);

    // The gap: `bottom` canvas units above the banner (which rides on the parent's lower edge), `top`
    // below the parent's upper edge and `sides` in from its left and right.
    void SetGap(float bottom, float top, float sides) {
        _bottom = bottom;
        _top = top;
        _sides = sides;
    }
    // The smallest landscape card its parts fit in, and the largest it grows to, in its own units (a card
    // shorter than the gap is centred in it).
    void SetLandscapeSize(Vec2 smallest, Vec2 largest) {
        _smallest = smallest;
        _largest = largest;
    }
    // A part (any rectangle under the card) and its landscape place; its authored place is its portrait one.
    void AddPart(Handle<RectTransform> part, Place landscape);
    // A text drawn at another font size in landscape (a caption with more room there).
    void AddText(Handle<Text> text, float landscapeSize);

    bool Landscape() const { return _landscape; }
    // Raised after the card changes arrangement or, in landscape, size: whether it is landscape and its
    // size in its own units (so a grid can take as many columns as the width holds).
    Event<bool, Vec2> Arranged;

protected:
    void OnFirstFrame() override { Apply(); }
    void OnAfterFrame() override { Apply(); }

private:
    struct Part {
        Handle<RectTransform> Rect;
        Place Landscape, Portrait;
    };
    void Apply();
    void Arrange(bool landscape);
    struct SizedText {
        Handle<Text> Label;
        float Landscape, Portrait;
    };
    std::vector<Part> _parts;
    std::vector<SizedText> _texts;
    float _bottom = 20, _top = 20, _sides = 40;
    Vec2 _smallest{1000, 800};
    Vec2 _largest{2400, 1e6f};
    bool _landscape = false;
    bool _applied = false;
    Vec2 _authoredSize{};
    Vec2 _told{};
};

} // namespace fb
