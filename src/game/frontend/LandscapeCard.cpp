/*
 * Sizes a card and places its parts by the shape of the card's parent. Apply runs on the first
 * frame and after every later one: a portrait parent gets the authored places back once and is
 * then left to FitInGap, while a landscape one has gap, scale and size worked out anew each time.
 * Parts and texts move only when the arrangement flips, and listeners are told after that. Parts
 * have to be added while they still stand in their authored places.
 */
#include "game/frontend/LandscapeCard.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/frontend/FitInGap.hpp"
#include "game/frontend/ScalePanelForBanner.hpp"

namespace fb {

namespace {
LandscapeCard::Place PlaceOf(const RectTransform& rt) {
    return {rt.AnchorMin(), rt.AnchorMax(), rt.Pivot(), rt.AnchoredPosition(), rt.SizeDelta()};
}

void Put(RectTransform& rt, const LandscapeCard::Place& place) {
    rt.SetAnchors(place.AnchorMin, place.AnchorMax);
    rt.SetPivot(place.Pivot);
    rt.SetAnchoredPosition(place.Position);
    rt.SetSizeDelta(place.Size);
}
} // namespace

LandscapeCard::Place LandscapeCard::At(Vec2 anchor, Vec2 offset, Vec2 size) {
    return {anchor, anchor, {0.5f, 0.5f}, offset, size};
}

LandscapeCard::Place LandscapeCard::Spanning(Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
    // With the pivot in the middle, the position is the middle of the two corners and the size delta
    // what the corners add to the anchors' span.
    return {anchorMin, anchorMax, {0.5f, 0.5f}, (offsetMin + offsetMax) * 0.5f, offsetMax - offsetMin};
}

LandscapeCard::Fit LandscapeCard::FitFor(Vec2 room, float dpPerUnit, Vec2 smallest, Vec2 largest) {
    // As large as on a portrait phone, never smaller than authored (a desktop's units are larger
    // already), and no larger than the room leaves for the smallest card.
    float scale = dpPerUnit > 0 ? std::max(FitInGap::PhoneDpPerUnit / dpPerUnit, 1.0f) : 1.0f;
    // With a room of 1600 by 700 and a smallest card of 1000 by 800, the height limits the scale
    // to 700 / 800 = 0.875; the card is then 800 units high and about 1829 wide, if the largest
    // size allows it.
    scale = std::min({scale, room.y / smallest.y, room.x / smallest.x});
    // The floor keeps the scale above zero for the divisions below when the gap has no room left.
    scale = std::max(scale, 0.1f);
    return {scale, {std::min(room.x / scale, largest.x), std::min(room.y / scale, largest.y)}};
}

// The portrait place is read here, at the time of the call, and a handle that is already dead adds
// nothing.
void LandscapeCard::AddPart(Handle<RectTransform> part, Place landscape) {
    if (RectTransform* rt = part.Get()) {
        _parts.push_back({part, landscape, PlaceOf(*rt)});
    }
}

void LandscapeCard::AddText(Handle<Text> text, float landscapeSize) {
    if (Text* t = text.Get()) {
        _texts.push_back({text, landscapeSize, t->FontSize()});
    }
}

void LandscapeCard::Arrange(bool landscape) {
    for (const Part& part : _parts) {
        if (RectTransform* rt = part.Rect.Get()) {
            Put(*rt, landscape ? part.Landscape : part.Portrait);
        }
    }
    for (const SizedText& text : _texts) {
        if (Text* t = text.Label.Get()) {
            t->SetFontSize(landscape ? text.Landscape : text.Portrait);
        }
    }
}

void LandscapeCard::Apply() {
    RectTransform* rt = Object().GetComponent<RectTransform>();
    RectTransform* parent = rt ? rt->ParentRect() : nullptr;
    const Canvas* canvas = Object().GetComponentInParent<Canvas>();
    if (!parent || !canvas) {
        return;
    }
    // Taken before the first arrangement only, since the landscape branch overwrites the size
    // delta.
    if (!_applied) {
        _authoredSize = rt->SizeDelta();
    }
    FitInGap* portraitFit = Object().GetComponent<FitInGap>();
    const bool landscape = parent->Width() >= parent->Height();
    if (!landscape) {
        // Runs once per return to portrait; repeating it each frame would overwrite whatever sizes
        // the card between.
        if (_landscape || !_applied) {
            _applied = true;
            _landscape = false;
            Arrange(false);
            rt->SetSizeDelta(_authoredSize);
            if (portraitFit) {
                portraitFit->SetEnabled(true);
            }
            Arranged.Raise(false, _authoredSize);
        }
        return;
    }
    // The banner is measured on the whole canvas and from its bottom edge, as FitInGap does.
    const RectTransform* root = canvas->Object().GetComponent<RectTransform>();
    const float height = parent->Height();
    const float parentBottom = parent->CanvasRect().y - (root ? root->CanvasRect().y : 0);
    // Only the share of the banner reaching above the parent's lower edge counts: a banner of 150
    // under a parent starting at 100 adds 50.
    const float bottom =
        _bottom +
        std::max(0.0f, ScalePanelForBanner::BannerHeightOn(root ? root->Height() : height) - parentBottom);
    const Vec2 room{parent->Width() - 2 * _sides, height - bottom - _top};
    const float density = Screen::Density();
    const Fit fit = FitFor(room, density > 0 ? canvas->ScaleFactor() / density : 0, _smallest, _largest);
    if (portraitFit) {
        portraitFit->SetEnabled(false);
    }
    rt->SetSizeDelta(fit.Size);
    // The gap's middle, measured from the parent's middle: with height 1000, bottom 120 and top 20
    // the room is 860 high and the card sits at 120 + 430 - 500 = 50.
    rt->SetAnchoredPosition({0, bottom + room.y * 0.5f - height * 0.5f});
    Object().SetLocalScale({fit.Scale, fit.Scale, 1});
    // Worked out before the flags below are set. The comparison is with the size last raised, not
    // last frame's, so a slow drift is still reported once it passes half a unit.
    const bool changed = !_landscape || !_applied || std::fabs(fit.Size.x - _told.x) > 0.5f ||
                         std::fabs(fit.Size.y - _told.y) > 0.5f;
    _applied = true;
    if (!_landscape) {
        _landscape = true;
        Arrange(true);
    }
    if (changed) {
        _told = fit.Size;
        Arranged.Raise(true, fit.Size);
    }
}

} // namespace fb
