#pragma once
// A node's voice: random clips for being hit, attacking, gaining and losing. Silent when the player has
// voices switched off; the setting is read once, on the first frame.

#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class BallSounder : public Component {
public:
    static constexpr const char* VoicesKey = "Voices";
    // A damage or attack sound plays only when a draw in [0, 1] is above this.
    static constexpr float SoundChance = 0.6f;
    static constexpr float PitchSpread = 0.1f;

    // Scene-set clip lists.
    std::vector<AudioClipPtr> Damage;
    std::vector<AudioClipPtr> Attack;
    std::vector<AudioClipPtr> Get;
    std::vector<AudioClipPtr> Lose;

    // Only when the source is quiet, and then with a 40 % chance.
    void PlayDamage();
    // With a 40 % chance.
    void PlayAttack();
    void PlayGet();
    void PlayLose();
    void Play(const AudioClipPtr& clip);

    bool IsOn() const { return _enabled; }
    AudioSource* Audio() const { return _audio.Get(); }

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void PlayRandom(const std::vector<AudioClipPtr>& clips);

    Handle<AudioSource> _audio;
    bool _enabled = true;
};

} // namespace fb
