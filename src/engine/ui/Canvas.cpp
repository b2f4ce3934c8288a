/*
 * Draws a canvas as a tree of objects, parents before children, handing scale, opacity and clip
 * down the recursion. Draw applies the grid layouts first, because DrawTree culls and clips by the
 * rectangles they arrange. The clip is state of the shared SDL renderer, so each level that
 * changes it puts it back before returning. Canvases nested in another are drawn by that walk and
 * are left out of the root list.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/GridLayout.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/UiPointer.hpp"

namespace fb {

namespace {
// Canvas y grows upward and SDL y downward, so the top edge is measured from the screen height.
// Edges round outward to keep partly covered pixels: at scale 1.5 and height 100, y 10 with height
// 21 spans 15 to 47, giving top 53 and height 32.
SDL_Rect ToSdlClip(const Rect& r, float scale, int height) {
    int x0 = int(std::floor(r.x * scale)), x1 = int(std::ceil((r.x + r.width) * scale));
    int y0 = int(std::floor(r.y * scale)), y1 = int(std::ceil((r.y + r.height) * scale));
    return {x0, height - y1, x1 - x0, y1 - y0};
}

void DrawTree(RenderContext& context, SceneObject& object, float scale, float alpha, const SDL_Rect* clip) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    // Inside a scroll view only what can reach the viewport is drawn: a long list costs what its
    // visible rows cost. The margin of the object's own size keeps parts that stick out of it (a hat
    // over a shop cell) drawn while they can still show.
    if (clip) {
        if (RectTransform* rt = object.GetComponent<RectTransform>()) {
            Rect r = rt->CanvasRect();
            // A rectangle at x 100 with width 50 reaches from 50 to 200. Failing the test drops
            // the children too, wherever they lie.
            SDL_Rect reach = ToSdlClip({r.x - r.width, r.y - r.height, 3 * r.width, 3 * r.height}, scale,
                                       context.Height());
            if (!SDL_HasIntersection(&reach, clip)) {
                return;
            }
        }
    }
    // Opacity multiplies down the tree: 0.5 inside 0.5 draws at 0.25, and a child cannot undo a
    // zero above it.
    alpha *= CanvasGroup::OwnAlpha(object);
    if (alpha <= 0) {
        return;
    }
    // Drawn before the scroll clip below is set, so a scroll view's own graphics are cut only by
    // the clips above it.
    for (Graphic* g : object.GetComponents<Graphic>()) {
        if (g->IsActive()) {
            g->Draw(context, scale, alpha);
        }
    }
    SDL_Rect inner;
    const SDL_Rect* childClip = clip;
    if (ScrollView* scroll = object.GetComponent<ScrollView>(); scroll && scroll->IsActive()) {
        if (RectTransform* rt = object.GetComponent<RectTransform>()) {
            inner = ToSdlClip(rt->CanvasRect(), scale, context.Height());
            if (clip) {
                // A nested scroll view can only narrow the clip, never show what an outer one
                // hides.
                SDL_IntersectRect(clip, &inner, &inner);
            }
            childClip = &inner;
        }
    }
    if (childClip != clip) {
        SDL_RenderSetClipRect(context.Sdl(), childClip);
    }
    for (SceneObject* child : object.Children()) {
        DrawTree(context, *child, scale, alpha, childClip);
    }
    if (childClip != clip) {
        // Without this, later siblings would be cut to this viewport; a null clip turns clipping
        // off.
        SDL_RenderSetClipRect(context.Sdl(), clip);
    }
}
} // namespace

// A match of 0 follows the width and 1 the height. At twice the reference width and half its
// height, the logs are 1 and -1, so a match of 0.5 gives scale 1. Screen and reference sizes must
// be positive for the logs to be finite.
float Canvas::ScaleFactor() const {
    // Blending in log space keeps a half-way match symmetric between wide and tall screens.
    float w = std::log2(float(Screen::Width()) / _reference.x);
    float h = std::log2(float(Screen::Height()) / _reference.y);
    return std::exp2(w + (h - w) * _match);
}

Vec2 Canvas::Size() const {
    float k = ScaleFactor();
    return {float(Screen::Width()) / k, float(Screen::Height()) / k};
}

bool Canvas::DrawsOnItsOwn() const {
    SceneObject* parent = Object().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

std::vector<Canvas*> Canvas::RootsInDrawOrder(const World& world) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
        if (c->IsActive() && c->DrawsOnItsOwn()) {
            canvases.push_back(c);
        }
    }
    // Stable, so canvases with equal sorting order keep the order in which the world listed them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return canvases;
}

void Canvas::UpdateLayout() {
    for (GridLayout* grid : Object().GetComponentsInChildren<GridLayout>()) {
        if (grid->IsActive()) {
            grid->Apply();
        }
    }
}

void Canvas::Draw(RenderContext& context) {
    UpdateLayout();
    DrawTree(context, Object(), ScaleFactor(), 1.0f, nullptr);
    SDL_RenderSetClipRect(context.Sdl(), nullptr);
}

void Canvas::OnCreate() {
    RectTransform::Ensure(Object());
}

void Canvas::OnFrame() {
    UiPointer::Process();
}

} // namespace fb
