#include "game/scenes/UnitPrefab.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/ArrowLine.hpp"
#include "game/battle/Unit.hpp"
#include "game/scenes/ArrowLineView.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/SpriteLayerView.hpp"
#include "game/scenes/UnitView.hpp"

namespace fb {

namespace {
constexpr const char* RigName = "Rig";
// The flag balls are 256 px at 100 px a unit.
constexpr float BallSpriteSize = 2.56f;
} // namespace

std::shared_ptr<const AnimatorController> UnitAnimatorController(const SceneLook& look) {
    auto controller = std::make_shared<AnimatorController>();
    const float pop = look.UnitPopSeconds;
    const float gone = pop + look.UnitShrinkSeconds;
    AnimationClip fly;
    fly.Name = UnitView::FlyState;
    fly.Duration = 0.4f;
    fly.Loop = true;
    fly.Tracks = {{RigName, AnimProperty::ScaleY, {{0, 1}, {0.2f, 0.9f}, {0.4f, 1}}},
                  {RigName, AnimProperty::ScaleX, {{0, 1}, {0.2f, 1.06f}, {0.4f, 1}}}};
    AnimationClip fight;
    fight.Name = "Fight";
    fight.Duration = gone;
    fight.Tracks = {{RigName, AnimProperty::ScaleX, {{0, 1}, {pop, 1.35f}, {gone, 0}}},
                    {RigName, AnimProperty::ScaleY, {{0, 1}, {pop, 1.35f}, {gone, 0}}},
                    {RigName, AnimProperty::RotationZ, {{0, 0}, {gone, 90}}}};
    controller->States = {fly, fight};
    controller->DefaultState = UnitView::FlyState;
    controller->Transitions = {{.To = "Fight", .Trigger = UnitView::FightTrigger}};
    return controller;
}

void DressUnit(World& world, Unit& unit, const SceneLook& look,
               const std::shared_ptr<const AnimatorController>& controller) {
    SceneObject& object = unit.Object();
    SceneObject* rig = world.CreateObject(RigName, &object);
    SceneObject* body = world.CreateObject("Body", rig);
    float k = look.UnitSize / BallSpriteSize;
    body->SetLocalScale({k, k, 1});
    auto* sprite = body->AddComponent<SpriteRenderer>();
    sprite->SetSortingOrder(look.UnitOrder);
    Handle<Unit> handle = unit.GetHandle<Unit>();
    body->AddComponent<SpriteLayerView>([handle]() -> const SpriteLayer* {
        Unit* u = handle.Get();
        return u ? &u->SkinSprite() : nullptr;
    });

    SpritePtr shadeSprite = Sprite::Load(look.UnitShadeSprite);
    if (shadeSprite) {
        SceneObject* shade = world.CreateObject("Shade", rig);
        float s = look.UnitSize / shadeSprite->WorldSize().x;
        shade->SetLocalScale({s, s, 1});
        auto* r = shade->AddComponent<SpriteRenderer>();
        r->SetSprite(shadeSprite);
        r->SetSortingOrder(look.UnitOrder + 1);
    }
    auto* animator = object.AddComponent<Animator>();
    animator->SetController(controller);
    object.AddComponent<UnitView>(animator->GetHandle<Animator>());
}

void DressArrow(World& world, ArrowLine& arrow, const SceneLook& look) {
    SceneObject& object = arrow.Object();
    // Dark under the colour: the arrow reads over white neutral land as well as over any owner's.
    SceneObject* outline = world.CreateObject("Outline", &object);
    auto* back = outline->AddComponent<LineRenderer>();
    back->SetWidth(look.LineWidth + 2 * look.LineOutlineWidth);
    back->SetColor(look.LineOutlineColor);
    back->SetSortingOrder(look.LineOrder - 1);
    back->SetEnabled(false);
    auto* line = object.AddComponent<LineRenderer>();
    line->SetWidth(look.LineWidth);
    line->SetColor(look.LineColor);
    line->SetSortingOrder(look.LineOrder);
    line->SetEnabled(false);
    if (SpritePtr headSprite = Sprite::Load(look.LineHeadSprite)) {
        auto addHead = [&](const char* name, float size, Color color, int order) {
            SceneObject* head = world.CreateObject(name, &object);
            float s = size / headSprite->WorldSize().x;
            head->SetLocalScale({s, s, 1});
            auto* r = head->AddComponent<SpriteRenderer>();
            r->SetSprite(headSprite);
            r->SetColor(color);
            r->SetSortingOrder(order);
            r->SetEnabled(false);
        };
        addHead("HeadOutline", look.LineHeadSize * 1.3f, look.LineOutlineColor, look.LineOrder);
        addHead("Head", look.LineHeadSize, look.LineColor, look.LineOrder + 1);
    }
    object.AddComponent<ArrowLineView>(look.CharacterScale, look.LineHeadSize);
}

} // namespace fb
