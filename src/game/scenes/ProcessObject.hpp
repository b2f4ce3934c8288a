#pragma once
// The object that lives for the whole run, kept across scene loads: the seconds-since-last-ad counter
// and the play-time tracker. Whichever scene the run opens with creates it; later scenes find it.

namespace fb {

class SceneObject;
class World;

// The process-wide object, created (and kept across loads) when the run has none yet.
SceneObject* EnsureProcessObject(World& world);

} // namespace fb
