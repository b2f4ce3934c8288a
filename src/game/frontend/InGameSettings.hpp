#pragma once
// The battle's settings: silences the battle music while the music switch is off.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class AudioSource;
class SceneObject;

class InGameSettings : public Component {
public:
    // Scene-set: the music, on the main camera.
    void SetMusic(Handle<AudioSource> music) { _music = music; }
    // Scene-set; nothing in the battle reads the coloured-map switch.
    std::vector<Handle<SceneObject>> ColoredMap;

protected:
    void OnFirstFrame() override;

private:
    Handle<AudioSource> _music;
};

} // namespace fb
