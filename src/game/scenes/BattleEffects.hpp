#pragma once
// One-shot effects over the battle map, drawn from a fixed pool made at scene start: a ring bursting
// from a captured ball, a puff where two units annihilate and a flash on a node a unit reaches. The
// pool's objects stay switched off between effects, so an idle map costs nothing; when every piece is
// in use a new effect takes the one closest to its end.

#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Sprite.hpp"

namespace fb {

class BallSounder;
class SpriteRenderer;

struct EffectsLook {
    int PoolSize = 48;
    int Order = 16;
    SpritePtr Ring, Dot;
    float RingSeconds = 0.45f, RingSize = 0.9f;
    float PuffSeconds = 0.35f, PuffSize = 0.22f;
    float FlashSeconds = 0.18f, FlashSize = 0.5f;
    AudioClipPtr PuffSound, CaptureSound;
    // Two puffs closer together than this in time make one sound.
    float SoundGap = 0.08f;
};

class BattleEffects : public Component {
public:
    enum class Kind { Ring, Puff, Flash };

    explicit BattleEffects(EffectsLook look) : _look(std::move(look)) {}

    // The effects of the running scene, or nullptr.
    static BattleEffects* Find();
    // The colour a fraction's regions and effects wear (its body's colour; white when it has none).
    static Color ColourOf(int fraction);
    // Effects lie flat on the map like the nodes do.
    void SetFacing(Quat facing) { _facing = facing; }

    void Ring(Vec2 at, Color color);
    void Puff(Vec2 at, Color color);
    void Flash(Vec2 at, Color color);
    int ActiveCount() const { return _active; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    struct Piece {
        Handle<SpriteRenderer> Renderer;
        Kind What = Kind::Ring;
        Vec2 At;
        Color Tint;
        float T = 0, Duration = 0, Size = 0;
        bool Live = false;
    };
    // A flash on a node already flashing is brought back to this far through its fade (no brighter, and
    // no dimmer while the first one is brighter).
    static constexpr float RelitFlash = 0.5f;
    void Start(Kind kind, Vec2 at, Color color, float seconds, float size);
    void Pose(Piece& piece) const;

    EffectsLook _look;
    std::vector<Piece> _pieces;
    Handle<BallSounder> _sounder;
    Quat _facing;
    int _active = 0;
    double _lastPuffSound = -1;
};

} // namespace fb
