#pragma once
// What a scenario step asks of the running world, found by name as a player would point at it: whether an
// object shows, and the text it shows. Knows objects, the UI and world
// texts, nothing of any game.

#include <optional>
#include <string>

#include "engine/core/Math.hpp"

namespace fb {

class SceneObject;
class World;

struct SceneQuery {
    // The object a step names: "Name", or a path's tail "Parent/Name" (each part an object's name, the
    // last one the object's own). Active objects come first; with includeInactive an inactive one answers
    // when no active one does. nullptr when none matches.
    static SceneObject* Find(World& world, const std::string& name, bool includeInactive = false);
    // "Canvas/Panel/Name": the object's path from its root.
    static std::string PathOf(const SceneObject& object);
    // True when the object is drawn: active, not faded out by a canvas group and, in the UI, with a
    // rectangle of some size that reaches the screen.
    static bool Shown(const SceneObject& object);
    // The text the object shows: its own UI or world text, else the shown texts below it in draw order
    // joined by " | "; nullopt when it shows none.
    static std::optional<std::string> ShownText(const SceneObject& object);
    // A UI object: it has a rectangle under a canvas (taps reach it through the UI, not the world).
    static bool IsUi(const SceneObject& object);
};

} // namespace fb
