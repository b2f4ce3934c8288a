/*
 * Plays short sprite effects from a pool of pieces that are reused and never added to after
 * creation. Ring, Puff and Flash all go through Start, which claims a piece, and OnFrame then ages
 * the live pieces, poses them and switches the finished ones off. Pose derives size and opacity
 * from a piece's age alone. The count of active pieces lets OnFrame return at once when nothing
 * plays.
 */
#include "game/scenes/BattleEffects.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/BallSounder.hpp"
#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/FractionComplect.hpp"
#include "game/cosmetics/SkinSystem.hpp"

namespace fb {

namespace {
// The battle's effects as last found: units ask on their first stop, nodes on every capture, and a
// search of every component grows with the unit pool.
struct FoundEffects {
    Handle<BattleEffects> Effects;
};
} // namespace

// Returns the remembered instance while it exists and is active, and otherwise searches the world
// again. A failed search stores an empty handle, so the next call searches anew and can find
// effects created in the meantime.
BattleEffects* BattleEffects::Find() {
    Handle<BattleEffects>& kept = Services::Current().Get<FoundEffects>().Effects;
    if (BattleEffects* effects = kept.Get(); effects && effects->Object().ActiveInHierarchy()) {
        return effects;
    }
    std::vector<BattleEffects*> found = World::Current().FindObjectsOfType<BattleEffects>();
    kept = found.empty() ? Handle<BattleEffects>() : found.front()->GetHandle<BattleEffects>();
    return found.empty() ? nullptr : found.front();
}

Color BattleEffects::ColourOf(int fraction) {
    std::shared_ptr<FractionComplect> look = SkinSystem::GetSkin(fraction);
    return look ? look->ShownColor() : Color::White();
}

void BattleEffects::OnCreate() {
    World& world = GetWorld();
    // At least one piece is made even if the look asks for zero or fewer.
    _pieces.resize(std::size_t(std::max(_look.PoolSize, 1)));
    for (Piece& piece : _pieces) {
        SceneObject* o = world.CreateObject("Effect", &Object());
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSortingOrder(_look.Order);
        piece.Renderer = r->GetHandle<SpriteRenderer>();
        o->SetActive(false);
    }
    auto* sounder = Object().AddComponent<BallSounder>();
    Object().AddComponent<AudioSource>();
    _sounder = sounder->GetHandle<BallSounder>();
}

void BattleEffects::Ring(Vec2 at, Color color) {
    Start(Kind::Ring, at, color, _look.RingSeconds, _look.RingSize);
    if (BallSounder* s = _sounder.Get()) {
        s->Play(_look.CaptureSound);
    }
}

void BattleEffects::Puff(Vec2 at, Color color) {
    Start(Kind::Puff, at, color, _look.PuffSeconds, _look.PuffSize);
    double now = Time::GameTime();
    BallSounder* s = _sounder.Get();
    // The gap runs from the last puff that sounded, not from the last puff. With a gap of 0.08,
    // puffs at 1.00, 1.05 and 1.09 seconds sound at 1.00 and 1.09. A negative time means that none
    // has sounded yet.
    if (s && (_lastPuffSound < 0 || now - _lastPuffSound >= _look.SoundGap)) {
        _lastPuffSound = now;
        s->Play(_look.PuffSound);
    }
}

void BattleEffects::Flash(Vec2 at, Color color) {
    // A stream arriving flashes its target once and then keeps it softly lit: one flash per unit would
    // stack into a white disc that hides the ball for as long as the stream lasts.
    for (Piece& piece : _pieces) {
        // The limit is on the squared distance, so flashes within 0.01 world units count as the
        // same place. The colour is not compared, and the running flash keeps its own.
        if (piece.Live && piece.What == Kind::Flash && (piece.At - at).SqrLength() < 1e-4f) {
            // With a duration of 0.18 the relit age is 0.09: a flash aged 0.15 goes back to 0.09,
            // while one aged 0.03 stays as it is.
            piece.T = std::min(piece.T, piece.Duration * RelitFlash);
            return;
        }
    }
    Start(Kind::Flash, at, color, _look.FlashSeconds, _look.FlashSize);
}

// A duration of zero or less is refused because the age is divided by it, both in the search below
// and in Pose.
void BattleEffects::Start(Kind kind, Vec2 at, Color color, float seconds, float size) {
    if (_pieces.empty() || seconds <= 0) {
        return;
    }
    auto free = std::find_if(_pieces.begin(), _pieces.end(), [](const Piece& p) { return !p.Live; });
    if (free == _pieces.end()) {
        // Progress is compared as a share of each piece's duration: a puff at 0.28 of 0.35 seconds
        // (80%) is taken before a ring at 0.30 of 0.45 (67%), though the ring has run longer.
        free = std::max_element(_pieces.begin(), _pieces.end(), [](const Piece& a, const Piece& b) {
            return a.T / a.Duration < b.T / b.Duration;
        });
    } else {
        // A piece taken over from a running effect is already in the count, so only a free one
        // adds to it.
        ++_active;
    }
    SpriteRenderer* r = free->Renderer.Get();
    if (!r) {
        return;
    }
    free->What = kind;
    free->At = at;
    free->Tint = color;
    free->T = 0;
    free->Duration = seconds;
    free->Size = size;
    free->Live = true;
    r->SetSprite(kind == Kind::Ring ? _look.Ring : _look.Dot);
    r->Object().SetPosition({at.x, at.y, 0});
    r->Object().SetRotation(_facing);
    r->Object().SetActive(true);
    // Posing at once keeps the piece from appearing with the size and colour of its previous
    // effect. The sprite must be set before this, since Pose reads its width.
    Pose(*free);
}

void BattleEffects::OnFrame() {
    if (_active == 0) {
        return;
    }
    float dt = Time::DeltaTime();
    for (Piece& piece : _pieces) {
        if (!piece.Live) {
            continue;
        }
        piece.T += dt;
        if (piece.T >= piece.Duration) {
            piece.Live = false;
            --_active;
            if (SpriteRenderer* r = piece.Renderer.Get()) {
                r->Object().SetActive(false);
            }
            continue;
        }
        Pose(piece);
    }
}

// Sizes are widths in world units, reached by dividing by the sprite's own width. A ring of size
// 0.9 halfway through has t 0.5 and ease 0.75, so it is 0.9 * 0.825 = 0.7425 wide at opacity 0.75;
// on a sprite 2.56 wide that is a scale of about 0.29.
void BattleEffects::Pose(Piece& piece) const {
    SpriteRenderer* r = piece.Renderer.Get();
    const SpritePtr& sprite = r ? r->GetSprite() : nullptr;
    if (!sprite) {
        return;
    }
    float t = std::clamp(piece.T / piece.Duration, 0.0f, 1.0f);
    float ease = 1 - (1 - t) * (1 - t);
    float size = piece.Size, alpha = 1;
    switch (piece.What) {
    case Kind::Ring: // grows fast, thins out
        size *= 0.3f + 0.7f * ease;
        alpha = 1 - t * t;
        break;
    case Kind::Puff: // swells a little, fades
        size *= 0.6f + 0.6f * ease;
        alpha = (1 - t) * 0.85f;
        break;
    case Kind::Flash: // bright at once, gone quickly
        size *= 0.8f + 0.3f * ease;
        alpha = (1 - t) * 0.9f;
        break;
    }
    float k = size / sprite->WorldSize().x;
    r->Object().SetLocalScale({k, k, 1});
    r->SetColor({piece.Tint.r, piece.Tint.g, piece.Tint.b, piece.Tint.a * alpha});
}

} // namespace fb
