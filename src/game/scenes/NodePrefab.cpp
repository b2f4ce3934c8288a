#include "game/scenes/NodePrefab.hpp"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RegionRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "game/battle/BallSounder.hpp"
#include "game/battle/MouseCircle.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/NodeIdleAnimationSelector.hpp"
#include "game/battle/RegionShape.hpp"
#include "game/battle/UnitCountShower.hpp"
#include "game/scenes/BallCharacter.hpp"
#include "game/scenes/BattleEffects.hpp"
#include "game/scenes/CountBadgeView.hpp"
#include "game/scenes/NodeView.hpp"
#include "game/scenes/RegionView.hpp"
#include "game/scenes/SceneAudio.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/SpriteLayerView.hpp"

namespace fb {

namespace {
// World size of a sprite at scale 1.
float SpriteWidth(const SpritePtr& sprite) {
    return sprite ? sprite->WorldSize().x : 1.0f;
}

SpriteRenderer* AddSprite(SceneObject& object, const SpritePtr& sprite, int order,
                          Color color = Color::White()) {
    auto* r = object.AddComponent<SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSortingOrder(order);
    r->SetColor(color);
    return r;
}

// The count badge's oval, badge-local, for the marks and the rim over it.
std::vector<Vec2> BadgeOval(float radius) {
    constexpr int Sides = 28;
    std::vector<Vec2> oval;
    for (int i = 0; i < Sides; ++i) {
        float a = 2 * Pi * float(i) / Sides;
        oval.push_back(Vec2{std::cos(a), std::sin(a)} * radius);
    }
    return oval;
}

void ShowLayer(SpriteRenderer* renderer, Handle<Node> node, SpriteLayer& (*pick)(Node&)) {
    renderer->Object().AddComponent<SpriteLayerView>([node, pick]() -> const SpriteLayer* {
        Node* n = node.Get();
        return n ? &pick(*n) : nullptr;
    });
}
} // namespace

NodeSounds NodeSounds::Load() {
    NodeSounds s;
    auto load = [](const char* path) {
        std::vector<AudioClipPtr> list;
        if (AudioClipPtr clip = AudioClip::Load(path)) {
            list.push_back(clip);
        }
        return list;
    };
    s.Damage = load("Sounds/damage.ogg");
    s.Attack = load("Sounds/attack.ogg");
    s.Get = load("Sounds/get.ogg");
    s.Lose = load("Sounds/lose.ogg");
    return s;
}

void DressNode(World& world, Node& node, const SceneLook& look,
               const std::shared_ptr<const AnimatorController>& controller, const NodeSounds& sounds) {
    SceneObject& object = node.Object();
    Handle<Node> handle = node.GetHandle<Node>();

    if (SceneObject* ball = node.MainBall()) {
        BallCharacter c = BuildBallCharacter(world, ball, look.CharacterScale, look, controller);
        ShowLayer(c.Body, handle, [](Node& n) -> SpriteLayer& { return n.SkinSprite(); });
        // A mirrored node faces the other way, but its flag must read as the flag it is.
        c.Body->SetFlipX(object.LocalScale().x < 0);
        ShowLayer(c.Eyes, handle, [](Node& n) -> SpriteLayer& { return n.EyeLayer; });
        ShowLayer(c.Mouth, handle, [](Node& n) -> SpriteLayer& { return n.MouthLayer; });
        ShowLayer(c.Hat, handle, [](Node& n) -> SpriteLayer& { return n.HatLayer; });

        SceneObject* highlight = world.CreateObject("Highlight", c.Root);
        highlight->SetLocalScale({look.HighlightScale, look.HighlightScale, 1});
        SpritePtr ring = Sprite::Load(look.HighlightSprite);
        AddSprite(*highlight, ring, look.HighlightOrder);
        auto* circle = highlight->AddComponent<MouseCircle>();
        circle->sprite.Sprite = ring;
        Handle<MouseCircle> circleHandle = circle->GetHandle<MouseCircle>();
        highlight->AddComponent<SpriteLayerView>([circleHandle]() -> const SpriteLayer* {
            MouseCircle* m = circleHandle.Get();
            return m ? &m->sprite : nullptr;
        });

        auto* sounder = object.AddComponent<BallSounder>();
        object.AddComponent<AudioSource>();
        FollowSoundsSwitch(&object);
        sounder->Damage = sounds.Damage;
        sounder->Attack = sounds.Attack;
        sounder->Get = sounds.Get;
        sounder->Lose = sounds.Lose;
        object.AddComponent<NodeView>(c.Anim->GetHandle<Animator>(), sounder->GetHandle<BallSounder>());
    }

    auto* idle = object.AddComponent<NodeIdleAnimationSelector>();
    idle->SetNode(handle);

    // A mirrored node keeps its markers on the same side as every other node.
    const float side = object.LocalScale().x < 0 ? -1.0f : 1.0f;
    auto marker = [&](SceneObject* status, const std::string& sprite) {
        if (!status) {
            return;
        }
        SpritePtr s = Sprite::Load(sprite);
        float k = look.MarkerSize / SpriteWidth(s);
        status->SetLocalPosition({look.MarkerOffset.x * side, look.MarkerOffset.y, 0});
        status->SetLocalScale({k * side, k, 1});
        AddSprite(*status, s, look.MarkerOrder);
    };
    marker(node.AddStatus(), look.AddSprite);
    marker(node.PauseStatus(), look.PauseSprite);

    SceneObject* badge = world.CreateObject("CountBadge", &object);
    // Clear colours tints the badge in its owner's colour, which needs a plain white disc under it.
    SpritePtr round = Sprite::Load(look.ClearColours ? "UI/disc.png" : "UI/button_round.png");
    float bw = SpriteWidth(round);
    badge->SetLocalPosition({look.LabelOffset, 0});
    badge->SetLocalScale({look.LabelBadgeSize.x / bw, look.LabelBadgeSize.y / bw, 1});
    AddSprite(*badge, round, look.LabelOrder - 1, look.LabelBadge);

    SceneObject* label = world.CreateObject("Count", &object);
    label->SetLocalPosition({look.LabelOffset, 0});
    label->SetLocalScale({look.LabelScale, look.LabelScale, look.LabelScale});
    auto* text = label->AddComponent<WorldText>();
    text->SetFontSize(look.LabelFontSize);
    text->SetColor(look.LabelColor);
    text->SetSortingOrder(look.LabelOrder);
    text->SetText(std::to_string(node.UnitCount()));
    // Large text grows the badge with its count, so the digits still fit it and it still clears the ball.
    const float textScale = look.TextScale();
    CountBadgeLook badgeLook;
    badgeLook.Size = look.LabelBadgeSize * textScale;
    badgeLook.DigitWidth = look.LabelDigitWidth * textScale;
    badgeLook.BallRadius = look.CharacterScale * BallWorldSize * 0.5f;
    badgeLook.Gap = look.LabelGap;
    badgeLook.LabelScale = look.LabelScale * textScale;
    badgeLook.PopScale = look.ReducedMotion ? 1 : look.CountPopScale;
    badgeLook.PopSeconds = look.CountPopSeconds;
    auto* shower = object.AddComponent<UnitCountShower>();
    shower->CountText = text->GetHandle<WorldText>();
    Handle<UnitCountShower> showerHandle = shower->GetHandle<UnitCountShower>();
    node.OnUnitCountChange.Subscribe(
        [showerHandle](int count) {
            if (UnitCountShower* s = showerHandle.Get()) {
                s->UpdateCount(count);
            }
        },
        shower);
    // After the count shower, so the badge's label scale (large text) wins over the shower's unmirroring
    // on the first frame.
    auto* badgeView =
        object.AddComponent<CountBadgeView>(badge->GetHandle(), label->GetHandle(), bw, badgeLook);
    if (look.ClearColours) {
        badgeView->SetTintSource([access = look.Access, plain = look.LabelBadge](int fraction) {
            return access.ClearBadge(fraction, BattleEffects::ColourOf(fraction), plain);
        });
        // A badge in its owner's colour over that owner's region needs an edge to stand off it.
        auto* rim = world.CreateObject("CountBadgeRim", badge)->AddComponent<RegionRenderer>();
        rim->SetRings({BadgeOval(bw * 0.48f)});
        rim->SetFillColor(Color::Clear());
        rim->SetBorderColor(Color{look.LabelBadge.r, look.LabelBadge.g, look.LabelBadge.b, 1});
        rim->SetBorderWidth(look.Access.ClearBadgeRim);
        rim->SetSortingOrder(look.LabelOrder - 1);
    }
    if (look.OwnerPatterns) {
        // The owner's marks on the badge's oval, in the owner's colour over the dark badge, under the
        // count (same order, made after the badge).
        SceneObject* marks = world.CreateObject("CountPattern", badge);
        auto* renderer = marks->AddComponent<RegionRenderer>();
        renderer->SetRings({BadgeOval(bw * 0.42f)});
        renderer->SetBorderWidth(0);
        renderer->SetFillColor(Color::Clear());
        renderer->SetSortingOrder(look.LabelOrder - 1);
        badgeView->SetPattern(renderer->GetHandle<RegionRenderer>(),
                              [access = look.Access, clear = look.ClearColours,
                               plain = look.LabelBadge](int fraction, float height) {
                                  const Color owner = BattleEffects::ColourOf(fraction);
                                  return clear ? access.ClearBadgePattern(fraction, owner, plain, height)
                                               : access.BadgePattern(fraction, owner, height);
                              });
    }
}

void DressMap(SceneObject& map, const SceneLook& look) {
    for (SceneObject* region : map.Children()) {
        auto* shape = region->GetComponent<RegionShape>();
        if (!shape) {
            continue;
        }
        // The outline is map-local; the region object stands at its node's map-local point.
        Vec2 origin = region->LocalPosition().XY();
        std::vector<std::vector<Vec2>> rings = shape->Outline;
        for (auto& ring : rings) {
            for (Vec2& p : ring) {
                p = p - origin;
            }
        }
        // A soft shadow under the land lifts the map off the water: the same outline, dark, a little
        // down and to the right, under every region.
        if (look.LandShadow.a > 0) {
            float k = std::fabs(map.LocalScale().x) > 0 ? 1 / std::fabs(map.LocalScale().x) : 1;
            SceneObject* shadow = region->GetWorld().CreateObject("Shadow", region);
            shadow->SetLocalPosition({look.LandShadowOffset * k, 0});
            auto* under = shadow->AddComponent<RegionRenderer>();
            under->SetRings(rings);
            under->SetBorderWidth(0);
            under->SetSortingOrder(look.RegionOrder - 1);
            under->SetFillColor(look.LandShadow);
        }
        auto* renderer = region->AddComponent<RegionRenderer>();
        renderer->SetRings(std::move(rings));
        renderer->SetBorderWidth(look.RegionBorderWidth);
        renderer->SetSortingOrder(look.RegionOrder);
        renderer->SetFillColor(look.NeutralRegion);
        region->AddComponent<RegionView>(look.CaptureSpreadSeconds);
    }
}

void AddOuterLand(SceneObject& map, const std::vector<std::vector<Vec2>>& land, const SceneLook& look) {
    if (land.empty()) {
        return;
    }
    // One renderer for all of it: it never changes, so the map layer's snapshot keeps it for free.
    SceneObject* object = map.GetWorld().CreateObject("OuterLand", &map);
    auto* renderer = object->AddComponent<RegionRenderer>();
    renderer->SetRings(land);
    renderer->SetFillColor(look.OuterLand);
    renderer->SetBorderColor(look.OuterLandBorder);
    renderer->SetBorderWidth(look.OuterLandBorderWidth);
    renderer->SetSortingOrder(look.RegionOrder - 2);
    renderer->SetBackdrop(true);
}

} // namespace fb
