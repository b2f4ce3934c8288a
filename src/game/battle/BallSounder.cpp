/*
 * Plays a node's sounds through the audio source on its own object. The first frame looks up the
 * source and the voices setting; after that, requests to a switched-off voice end without a sound.
 * The gain and loss sounds skip the chance draw that damage and attack sounds must pass.
 */
#include "game/battle/BallSounder.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/storage/Stores.hpp"

namespace fb {

void BallSounder::OnFirstFrame() {
    // Read once: a sounder that already started keeps its mode when the player toggles voices.
    if (Settings::GetInt(VoicesKey, 0) == 0) {
        _enabled = false;
    }
    if (AudioSource* source = Object().GetComponent<AudioSource>()) {
        _audio = source->GetHandle<AudioSource>();
        // Shifts the pitch by up to 0.1 either way, so nodes sharing the same clips can sound
        // different.
        source->SetPitch(source->Pitch() + Random::Range(-PitchSpread, PitchSpread));
    }
}

void BallSounder::OnDestroyed() {
    _enabled = false;
}

void BallSounder::PlayDamage() {
    AudioSource* source = _audio.Get();
    if (!source || source->IsPlaying() || !_enabled) {
        return;
    }
    // Reached only by a voice that is on and quiet, so a muted or busy one takes no random number.
    if (Random::Value() > SoundChance) {
        PlayRandom(Damage);
    }
}

void BallSounder::PlayAttack() {
    if (_enabled && Random::Value() > SoundChance) {
        PlayRandom(Attack);
    }
}

void BallSounder::PlayGet() {
    if (_enabled) {
        PlayRandom(Get);
    }
}

void BallSounder::PlayLose() {
    if (_enabled) {
        PlayRandom(Lose);
    }
}

void BallSounder::Play(const AudioClipPtr& clip) {
    AudioSource* source = _audio.Get();
    if (_enabled && source && clip) {
        source->PlayOneShot(clip);
    }
}

void BallSounder::PlayRandom(const std::vector<AudioClipPtr>& clips) {
    if (clips.empty()) {
        return;
    }
    // The upper bound is exclusive: three clips give index 0, 1 or 2. Even a single clip costs a
    // draw.
    Play(clips[std::size_t(Random::Range(0, int(clips.size())))]);
}

} // namespace fb
