#include "engine/scenario/LayoutCheck.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/scenario/Scenario.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"

namespace fb {

namespace {
// A measuring slack of a pixel: rounding of the font size and of the rectangle.
constexpr float Slack = 1.0f;

// A UI object as the canvas draws it: in draw order, with its scale, fade and scroll viewport.
struct Drawn {
    SceneObject* Object;
    float Scale;
    float Alpha;
    const Rect* Viewport; // in screen pixels; nullptr outside scroll views
};

struct DrawOrder {
    std::vector<Drawn> Objects;
    std::vector<std::unique_ptr<Rect>> Viewports;
};

void Walk(DrawOrder& order, SceneObject& object, float scale, float alpha, const Rect* viewport) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    alpha *= CanvasGroup::OwnAlpha(object);
    if (alpha <= 0) {
        return;
    }
    order.Objects.push_back({&object, scale, alpha, viewport});
    ScrollView* scroll = object.GetComponent<ScrollView>();
    RectTransform* rt = object.GetComponent<RectTransform>();
    if (scroll && scroll->IsActive() && rt) {
        Rect r = rt->CanvasRect();
        Rect inner{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
        if (viewport) {
            float x0 = std::max(inner.x, viewport->x), y0 = std::max(inner.y, viewport->y);
            float x1 = std::min(inner.x + inner.width, viewport->x + viewport->width);
            float y1 = std::min(inner.y + inner.height, viewport->y + viewport->height);
            inner = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        order.Viewports.push_back(std::make_unique<Rect>(inner));
        viewport = order.Viewports.back().get();
    }
    for (SceneObject* child : object.Children()) {
        Walk(order, *child, scale, alpha, viewport);
    }
}

// Whether this drawn object is a plain, all but opaque image over the whole screen (a full-screen ad, the
// ad SDK's debugger): nothing drawn before it can be seen.
bool HidesScreen(const Drawn& d) {
    const Image* image = d.Object->GetComponent<Image>();
    const RectTransform* rt = d.Object->GetComponent<RectTransform>();
    if (!image || !image->IsActive() || image->GetSprite() || !rt || d.Viewport) {
        return false;
    }
    const float alpha = image->GetColor().a * image->Tint().a * d.Alpha;
    const Rect r = rt->CanvasRect();
    return alpha >= 0.95f && r.x * d.Scale <= 0 && r.y * d.Scale <= 0 &&
           (r.x + r.width) * d.Scale + 1 >= float(Screen::Width()) &&
           (r.y + r.height) * d.Scale + 1 >= float(Screen::Height());
}

// Every drawn UI object of the world that can be seen, in the renderer's order (canvases by sorting
// order): what a full-screen cover hides is left out.
DrawOrder Collect(World& world) {
    DrawOrder order;
    for (Canvas* c : Canvas::RootsInDrawOrder(world)) {
        c->UpdateLayout();
        Walk(order, c->Object(), c->ScaleFactor(), 1.0f, nullptr);
    }
    for (std::size_t i = order.Objects.size(); i-- > 0;) {
        if (HidesScreen(order.Objects[i])) {
            order.Objects.erase(order.Objects.begin(), order.Objects.begin() + std::ptrdiff_t(i));
            break;
        }
    }
    return order;
}

std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* o = object.Parent(); o; o = o->Parent()) {
        path = o->Name() + "/" + path;
    }
    return path;
}

Rect Pixels(const Rect& canvas, float scale) {
    return {canvas.x * scale, canvas.y * scale, canvas.width * scale, canvas.height * scale};
}

Rect Overlap(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

std::string Size(float w, float h) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.0fx%.0f", double(w), double(h));
    return buffer;
}

// Where the lines are drawn: aligned inside the box as Text::Draw aligns them.
Rect InkRect(const Text& text, const Rect& box, Vec2 ink) {
    float x = text.Align() == TextAlign::Left    ? box.x
              : text.Align() == TextAlign::Right ? box.x + box.width - ink.x
                                                 : box.x + (box.width - ink.x) * 0.5f;
    float y = text.VAlign() == TextVAlign::Top      ? box.y + box.height - ink.y
              : text.VAlign() == TextVAlign::Bottom ? box.y
                                                    : box.y + (box.height - ink.y) * 0.5f;
    return {x, y, ink.x, ink.y};
}

bool Inside(const SceneObject* o, const SceneObject* parent) {
    for (; o; o = o->Parent()) {
        if (o == parent) {
            return true;
        }
    }
    return false;
}

// Whether the second rectangle lies wholly on the first.
bool Covers(const Rect& big, const Rect& small) {
    Rect o = Overlap(big, small);
    return o.width + Slack >= small.width && o.height + Slack >= small.height;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out + "\"";
}
} // namespace

std::vector<std::string> LayoutCheck::TextOverflows(World& world) {
    std::vector<std::string> faults;
    RenderContext measure(nullptr, Screen::Width(), Screen::Height());
    const Rect screen{0, 0, float(Screen::Width()), float(Screen::Height())};
    for (const Drawn& d : Collect(world).Objects) {
        for (Text* text : d.Object->GetComponents<Text>()) {
            RectTransform* rt = d.Object->GetComponent<RectTransform>();
            if (!text->IsActive() || !rt || text->GetText().empty() ||
                text->GetColor().a * text->Tint().a * d.Alpha <= 0) {
                continue;
            }
            Rect box = Pixels(rt->CanvasRect(), d.Scale);
            if (d.Viewport && Overlap(box, *d.Viewport).width <= 0) {
                continue; // scrolled out of sight
            }
            Vec2 ink = text->DrawnSize(measure, d.Scale);
            std::string name = PathOf(*d.Object) + " " + Quoted(text->GetText());
            if (ink.x > box.width + Slack || ink.y > box.height + Slack) {
                faults.push_back(name + " needs " + Size(ink.x, ink.y) + " px, its box is " +
                                 Size(box.width, box.height));
                continue;
            }
            Rect drawn = InkRect(*text, box, ink);
            Rect visible = Overlap(drawn, screen);
            if (!d.Viewport &&
                (visible.width + Slack < drawn.width || visible.height + Slack < drawn.height)) {
                faults.push_back(name + " runs off the " + Size(screen.width, screen.height) + " screen");
            }
        }
    }
    return faults;
}

std::vector<std::string> LayoutCheck::CoveredButtons(World& world, SceneObject& panel) {
    std::vector<std::string> faults;
    DrawOrder order = Collect(world);
    auto at = std::find_if(order.Objects.begin(), order.Objects.end(),
                           [&](const Drawn& d) { return d.Object == &panel; });
    RectTransform* panelRect = panel.GetComponent<RectTransform>();
    if (at == order.Objects.end() || !panelRect) {
        return {PathOf(panel) + " is not drawn"};
    }
    Rect cover = Pixels(panelRect->CanvasRect(), at->Scale);
    for (auto it = order.Objects.begin(); it != at; ++it) {
        Button* button = it->Object->GetComponent<Button>();
        RectTransform* rt = it->Object->GetComponent<RectTransform>();
        if (!button || !button->IsActive() || !rt) {
            continue;
        }
        // What the panel's screen holds besides the card (its shade, a close button beside the card) is
        // its own, and so are the objects above it.
        bool own = false;
        for (const SceneObject* o = it->Object; o && !own; o = o->Parent()) {
            own = o == panel.Parent();
        }
        for (const SceneObject* o = panel.Parent(); o && !own; o = o->Parent()) {
            own = o == it->Object;
        }
        // A button the whole card lies on is a backdrop (the shade of a panel below), not one anyone sees.
        // Inside a scroll view only the part in its viewport shows.
        Rect shown = Pixels(rt->CanvasRect(), it->Scale);
        if (it->Viewport) {
            shown = Overlap(shown, *it->Viewport);
        }
        Rect under = Overlap(shown, cover);
        bool backdrop = under.width + Slack >= cover.width && under.height + Slack >= cover.height;
        if (!own && !backdrop && under.width > Slack && under.height > Slack) {
            faults.push_back(PathOf(*it->Object) + ": " + Size(under.width, under.height) +
                             " px of it under the panel");
        }
    }
    return faults;
}

std::vector<std::string> LayoutCheck::OverlappingButtons(World& world) {
    struct Shown {
        SceneObject* Object;
        Rect Area;
        std::string Name;
    };
    std::vector<Shown> buttons, texts;
    RenderContext measure(nullptr, Screen::Width(), Screen::Height());
    for (const Drawn& d : Collect(world).Objects) {
        RectTransform* rt = d.Object->GetComponent<RectTransform>();
        if (!rt) {
            continue;
        }
        Rect r = Pixels(rt->CanvasRect(), d.Scale);
        Button* button = d.Object->GetComponent<Button>();
        if (button && button->IsActive()) {
            buttons.push_back({d.Object, d.Viewport ? Overlap(r, *d.Viewport) : r, PathOf(*d.Object)});
        }
        for (Text* text : d.Object->GetComponents<Text>()) {
            if (text->IsActive() && !text->GetText().empty() && text->GetColor().a * d.Alpha > 0) {
                Rect ink = InkRect(*text, r, text->DrawnSize(measure, d.Scale));
                texts.push_back({d.Object, d.Viewport ? Overlap(ink, *d.Viewport) : ink,
                                 PathOf(*d.Object) + " " + Quoted(text->GetText())});
            }
        }
    }
    // A pair that partly overlaps; one lying wholly on the other is a shade and what it shades, and
    // one inside the other is part of it.
    auto clash = [](const Shown& a, const Shown& b, bool bothWays) {
        Rect o = Overlap(a.Area, b.Area);
        return o.width > Slack && o.height > Slack && !Inside(a.Object, b.Object) &&
               !Inside(b.Object, a.Object) && !Covers(b.Area, a.Area) &&
               !(bothWays && Covers(a.Area, b.Area));
    };
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            if (clash(buttons[i], buttons[j], true)) {
                Rect o = Overlap(buttons[i].Area, buttons[j].Area);
                faults.push_back(buttons[i].Name + " and " + buttons[j].Name + " overlap by " +
                                 Size(o.width, o.height) + " px");
            }
        }
    }
    for (const Shown& text : texts) {
        for (const Shown& button : buttons) {
            if (text.Area.width > 0 && clash(text, button, false)) {
                faults.push_back(text.Name + " runs into " + button.Name);
            }
        }
    }
    return faults;
}

void LayoutCheck::InstallScenarioChecks() {
    static bool targetsAdded = false;
    if (!targetsAdded) {
        targetsAdded = true;
        // `tap <name>` on a UI object taps the centre of its rectangle, laid out as the next drawn frame
        // will be: a headless run draws only for screenshots, and a grid's new cells have no place before.
        ScenarioRunner::AddTargetResolver([](SceneObject& object) -> std::optional<Vec2> {
            RectTransform* rt = object.GetComponent<RectTransform>();
            Canvas* outermost = nullptr;
            for (SceneObject* o = &object; o; o = o->Parent()) {
                outermost = o->GetComponent<Canvas>() ? o->GetComponent<Canvas>() : outermost;
            }
            if (!rt || !outermost) {
                return std::nullopt;
            }
            outermost->UpdateLayout();
            return rt->ScreenRect().Center();
        });
    }
    ScenarioRunner::SetLayoutChecks(
        [] { return TextOverflows(World::Current()); },
        [](SceneObject& panel) { return CoveredButtons(World::Current(), panel); },
        [] { return OverlappingButtons(World::Current()); });
}

} // namespace fb
