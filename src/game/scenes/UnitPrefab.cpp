/*
 * Builds the drawn side of units and drag arrows under objects the battle already owns. A unit
 * gets a Flight object holding its trail and a Rig, and the Rig holds body, shade and outline; the
 * Animator and UnitView added last drive these by name or by handle. Decorations whose sprite
 * doesn't load are left out and the rest still works. Sizes, colours and sorting orders come from
 * SceneLook.
 */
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
// The clips' tracks address the object by this name, so DressUnit must create the rig under the
// same one.
constexpr const char* RigName = "Rig";
// The flag balls are 256 px at 100 px a unit.
constexpr float BallSpriteSize = 2.56f;
constexpr int TrailDots = 2;
} // namespace

std::shared_ptr<const AnimatorController> UnitAnimatorController(const SceneLook& look) {
    auto controller = std::make_shared<AnimatorController>();
    // The pop ends at the first time and the shrinking at the second: with 0.1 and 0.2 seconds in
    // the look, the ball reaches 1.35 times its size at 0.1 and nothing at 0.3.
    const float pop = look.UnitPopSeconds;
    const float gone = pop + look.UnitShrinkSeconds;
    AnimationClip fly;
    fly.Name = UnitView::FlyState;
    fly.Duration = 0.4f;
    fly.Loop = true;
    // Height dips while width swells, and both end at the 1 they started from, so the loop has no
    // visible jump.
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
    // No way back to flying is needed here: UnitView::OnActivate clears a pending trigger and
    // plays the fly state itself.
    controller->Transitions = {{.To = "Fight", .Trigger = UnitView::FightTrigger}};
    return controller;
}

void DressUnit(World& world, Unit& unit, int poolIndex, const SceneLook& look,
               const std::shared_ptr<const AnimatorController>& controller) {
    SceneObject& object = unit.Object();
    // The battle moves the unit's own object; what is drawn hangs under "Flight", which the view moves
    // into its lane and shrinks into the target, and "Rig", which the animator squashes and pops.
    SceneObject* flight = world.CreateObject("Flight", &object);
    // The view and the animator both write a scale, so on one shared object each would overwrite
    // the other's.
    SceneObject* rig = world.CreateObject(RigName, flight);
    // UnitView::OnCreate finds "Body" and "Shade" by name to keep them unmirrored, so these names
    // must stay in step with it.
    SceneObject* body = world.CreateObject("Body", rig);
    // The skin's sprite is fetched later through the layer view, so the scale comes from the known
    // ball size: a UnitSize of 0.64 gives 0.25.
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
        // Measured from the sprite itself, so art of another resolution still comes out UnitSize
        // wide.
        float s = look.UnitSize / shadeSprite->WorldSize().x;
        shade->SetLocalScale({s, s, 1});
        auto* r = shade->AddComponent<SpriteRenderer>();
        r->SetSprite(shadeSprite);
        // From back to front a unit sorts as trail, outline, body and shade, at -2, -1, 0 and +1
        // from UnitOrder.
        r->SetSortingOrder(look.UnitOrder + 1);
    }
    // Outlines and trails sort under every unit body, so a dense stream reads as one outlined ribbon
    // over a soft streak rather than a pile of rings.
    if (SpritePtr disc = Sprite::Load(look.UnitOutlineSprite)) {
        SceneObject* outline = world.CreateObject("Outline", rig);
        // With a UnitSize of 0.5 and an outline scale of 1.2 the disc is 0.6 wide, so a rim of
        // 0.05 shows around the body.
        float s = look.UnitSize * look.UnitOutlineScale / disc->WorldSize().x;
        outline->SetLocalScale({s, s, 1});
        auto* r = outline->AddComponent<SpriteRenderer>();
        r->SetSprite(disc);
        r->SetColor(look.UnitOutline);
        r->SetSortingOrder(look.UnitOrder - 1);
    }
    std::vector<Handle<SpriteRenderer>> trail;
    // A trail length of zero skips the load too; the list then stays empty and the view's loops
    // over it do nothing.
    if (SpritePtr dot = look.UnitTrailLength > 0 ? Sprite::Load(look.SoftDotSprite) : nullptr) {
        for (int i = 0; i < TrailDots; ++i) {
            // Hung on the flight and not the rig, so the dots follow the lane and the absorbing
            // but not the squash or the death spin.
            auto* r = world.CreateObject("Trail", flight)->AddComponent<SpriteRenderer>();
            r->SetSprite(dot);
            r->SetSortingOrder(look.UnitOrder - 2);
            // Must start disabled: the view begins with its trail marked as hidden, and ShowTrail
            // returns early when the state doesn't change.
            r->SetEnabled(false);
            trail.push_back(r->GetHandle<SpriteRenderer>());
        }
    }
    auto* animator = object.AddComponent<Animator>();
    animator->SetController(controller);
    UnitLook view;
    view.CharacterScale = look.CharacterScale;
    view.Lanes = look.UnitLanes;
    view.LaneSpacing = look.UnitLaneSpacing;
    view.LaneOpen = look.UnitLaneOpen;
    view.LaneClose = look.UnitLaneClose;
    view.TrailLength = look.UnitTrailLength;
    view.TrailWidth = look.UnitTrailWidth;
    view.TrailAlpha = look.UnitTrailAlpha;
    view.AbsorbOuter = look.UnitAbsorbOuter;
    view.AbsorbInner = look.UnitAbsorbInner;
    // The pool hands its units out in turn, so neighbours in a stream take neighbouring lanes.
    object.AddComponent<UnitView>(animator->GetHandle<Animator>(), flight->GetHandle(), std::move(trail),
                                  poolIndex, view);
}

void DressArrow(World& world, ArrowLine& arrow, const SceneLook& look) {
    SceneObject& object = arrow.Object();
    // Dark under the colour: the arrow reads over white neutral land as well as over any owner's.
    SceneObject* outline = world.CreateObject("Outline", &object);
    auto* back = outline->AddComponent<LineRenderer>();
    // The outline's width counts both sides: a line of 0.2 with an outline of 0.05 gives 0.3.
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
            // Scales by the sprite's width, so size is the head's width in the arrow's own space.
            float s = size / headSprite->WorldSize().x;
            head->SetLocalScale({s, s, 1});
            auto* r = head->AddComponent<SpriteRenderer>();
            r->SetSprite(headSprite);
            r->SetColor(color);
            r->SetSortingOrder(order);
            r->SetEnabled(false);
        };
        // The head's outline shares the line's order, which puts it above the line's dark backing
        // and below the coloured head.
        addHead("HeadOutline", look.LineHeadSize * 1.3f, look.LineOutlineColor, look.LineOrder);
        addHead("Head", look.LineHeadSize, look.LineColor, look.LineOrder + 1);
    }
    object.AddComponent<ArrowLineView>(look.CharacterScale, look.LineHeadSize);
}

} // namespace fb
