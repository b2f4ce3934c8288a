#pragma once
// The scenes' sound set-up: the music loop on a camera, and sound sources that follow the sounds
// switch.

namespace fb {

class AudioSource;
class SceneObject;

// The shipped music loop on the camera, playing while its source is enabled.
AudioSource* AddMusic(SceneObject* camera);
// The audio source on the object goes quiet while the sounds switch is off.
void FollowSoundsSwitch(SceneObject* object);

} // namespace fb
