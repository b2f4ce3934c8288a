#include "game/scenes/SceneAudio.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/analytics/RandomTrack.hpp"
#include "game/frontend/AudioChecker.hpp"

namespace fb {

AudioSource* AddMusic(SceneObject* camera) {
    auto* music = camera->AddComponent<AudioSource>();
    music->SetClip(AudioClip::Load("Sounds/music.ogg"));
    music->SetLoop(true);
    music->SetVolume(0.6f);
    music->SetPlayOnActivate(true);
    // One loop ships today; the scene's pick among its tracks is made here once more come.
    camera->AddComponent<RandomTrack>()->SetTracks({music->Clip()}, music->GetHandle<AudioSource>());
    return music;
}

void FollowSoundsSwitch(SceneObject* object) {
    object->AddComponent<AudioChecker>()->SetObservedChannel(AudioChecker::AudioChannel::Voices);
}

} // namespace fb
