/*
 * Answers name and visibility questions by walking the object tree, keeping no state of its own
 * between calls. A path lookup is split into parts, matched against each live object and its
 * ancestors, and settled in favour of an active match. Visibility combines the object's active
 * state, its canvas group alpha and, for UI objects, a rectangle tested against the screen. Text
 * gathering relies on that same visibility test to decide which children to descend into.
 */
#include "engine/scenario/SceneQuery.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace fb {

namespace {

// Empty parts are kept: "A/B" gives {"A", "B"}, while "/B" gives {"", "B"} and so asks for a
// parent with an empty name.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) {
            return parts;
        }
        start = slash + 1;
    }
}

// Whether the object and its nearest ancestors carry the path's names, the last part the object's own.
bool EndsWith(const SceneObject& object, const std::vector<std::string>& parts) {
    const SceneObject* o = &object;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        // A path longer than the chain of ancestors runs out of parents here and does not match.
        if (!o || o->Name() != *it) {
            return false;
        }
        o = o->Parent();
    }
    return true;
}

void Collect(SceneObject& object, const std::vector<std::string>& parts, std::vector<SceneObject*>& out) {
    // Returning here also skips everything below an object that is being destroyed.
    if (object.IsDestroyed() || object.IsDestroyPending()) {
        return;
    }
    if (EndsWith(object, parts)) {
        out.push_back(&object);
    }
    for (SceneObject* child : object.Children()) {
        Collect(*child, parts, out);
    }
}

// A UI object: it has a rectangle and a canvas above it (or on it).
Canvas* CanvasOf(const SceneObject& object) {
    // Each canvas met on the way up replaces the one before, so with nested canvases the one
    // nearest the root is returned.
    Canvas* outermost = nullptr;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            outermost = c;
        }
    }
    return object.GetComponent<RectTransform>() ? outermost : nullptr;
}

std::optional<std::string> OwnText(const SceneObject& object) {
    for (Text* text : object.GetComponents<Text>()) {
        if (text->IsActive()) {
            return text->GetText();
        }
    }
    for (WorldText* text : object.GetComponents<WorldText>()) {
        if (text->IsActive()) {
            return text->Text();
        }
    }
    return std::nullopt;
}

void TextsBelow(const SceneObject& object, std::string& joined) {
    for (const SceneObject* child : object.Children()) {
        // A hidden child takes its whole subtree with it, even descendants that would pass the
        // test themselves.
        if (!SceneQuery::Shown(*child)) {
            continue;
        }
        // An empty text adds no separator: "Play", "" and "x2" join as "Play | x2".
        if (auto text = OwnText(*child); text && !text->empty()) {
            joined += (joined.empty() ? "" : " | ") + *text;
        }
        TextsBelow(*child, joined);
    }
}

} // namespace

SceneObject* SceneQuery::Find(World& world, const std::string& name, bool includeInactive) {
    if (name.find('/') == std::string::npos) {
        SceneObject* active = world.FindObject(name);
        return active || !includeInactive ? active : world.FindObject(name, true);
    }
    std::vector<std::string> parts = Split(name);
    std::vector<SceneObject*> found;
    for (SceneObject* root : world.RootObjects()) {
        Collect(*root, parts, found);
    }
    auto active =
        std::find_if(found.begin(), found.end(), [](SceneObject* o) { return o->ActiveInHierarchy(); });
    if (active != found.end()) {
        return *active;
    }
    // Parents are collected before their children, so the front is the first match in tree order.
    return includeInactive && !found.empty() ? found.front() : nullptr;
}

std::string SceneQuery::PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* o = object.Parent(); o; o = o->Parent()) {
        path = o->Name() + "/" + path;
    }
    return path;
}

bool SceneQuery::Shown(const SceneObject& object) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed() || CanvasGroup::AlphaAt(object) <= 0) {
        return false;
    }
    Canvas* canvas = CanvasOf(object);
    if (!canvas) {
        // Outside the UI no position is tested, so an active world object off camera still counts
        // as shown.
        return true;
    }
    // Laid out first so that the rectangle read next reflects the current layout.
    canvas->UpdateLayout();
    Rect r = object.GetComponent<RectTransform>()->ScreenRect();
    // Merely touching an edge is not enough: x = -50 with width 50 ends at 0 and counts as off
    // screen.
    return r.width > 0 && r.height > 0 && r.x < float(Screen::Width()) && r.x + r.width > 0 &&
           r.y < float(Screen::Height()) && r.y + r.height > 0;
}

std::optional<std::string> SceneQuery::ShownText(const SceneObject& object) {
    if (auto own = OwnText(object)) {
        return own;
    }
    std::string joined;
    TextsBelow(object, joined);
    if (joined.empty()) {
        return std::nullopt;
    }
    return joined;
}

bool SceneQuery::IsUi(const SceneObject& object) {
    return CanvasOf(object) != nullptr;
}

} // namespace fb
