#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.hpp"
#include "engine/core/ColorDifference.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/RegionRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/battle/ArrowLine.hpp"
#include "game/battle/BattleFixture.hpp"
#include "game/battle/BattleHooks.hpp"
#include "game/battle/BattleRecord.hpp"
#include "game/battle/PoolUnits.hpp"
#include "game/battle/RegionShape.hpp"
#include "game/battle/TutorialArrow.hpp"
#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/FractionComplect.hpp"
#include "game/cosmetics/SkinSaver.hpp"
#include "game/cosmetics/SkinSystem.hpp"
#include "game/progress/Level.hpp"
#include "game/scenes/BallCharacter.hpp"
#include "game/scenes/BattleEffects.hpp"
#include "game/scenes/BattlePause.hpp"
#include "game/scenes/DragView.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/OwnerLook.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/UnitView.hpp"

namespace fb {
namespace {

class GameplaySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        World& w = engine.GetWorld();
        RegisterGameScenes(w);
        w.RegisterScene("Battle", [this](World& world) {
            gm = BuildGameplayScene(world, {}, test::FixtureRequest(level), look);
        });
        w.LoadSceneNow("Battle");
        engine.RunFrames(startFrames);
    }
    static SpriteRenderer* Layer(Node& node, const std::string& name) {
        SceneObject* o = node.Object().FindChild(name);
        return o ? o->GetComponent<SpriteRenderer>() : nullptr;
    }
    static RegionRenderer* RegionOf(Node& node) {
        for (RegionShape* shape : World::Current().FindObjectsOfType<RegionShape>()) {
            if (shape->RegionName == node.Object().Name()) {
                return shape->Object().GetComponent<RegionRenderer>();
            }
        }
        return nullptr;
    }
    static Color OwnerColour(int fraction) {
        return SkinSystem::GetSkin(fraction)->FractionSkin()->FractionColor;
    }

    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 7}};
    SceneLook look;
    GameManager* gm = nullptr;
    int startFrames = 3;
    int level = 0;
};

class LevelSevenGameplaySceneTest : public GameplaySceneTest {
protected:
    LevelSevenGameplaySceneTest() { level = 6; }
    bool Shows(const std::string& text) const {
        for (Text* t : World::Current().FindObjectsOfType<Text>()) {
            if (t->GetText() == text && t->Object().ActiveInHierarchy()) {
                return true;
            }
        }
        return false;
    }
};

// What the battle shows of its level comes from its request, not from the stored counter (nothing is
// stored here): the HUD's label, and the win screen after the win has stored the next level.
TEST_F(LevelSevenGameplaySceneTest, TheHudAndTheWinScreenShowTheRequestsLevel) {
    EXPECT_TRUE(Shows("LEVEL 7"));
    gm->StartWin();
    engine.RunSeconds(3);
    EXPECT_EQ(Settings::GetInt(Level::Key, -1), 7);
    EXPECT_TRUE(Shows("Level 7 conquered"));
}

TEST_F(GameplaySceneTest, EveryNodeShowsItsOwnersLookAndRegionColour) {
    ASSERT_EQ(gm->Nodes().size(), 5u);
    for (Node* node : gm->Nodes()) {
        SCOPED_TRACE(node->Object().Name());
        SpriteRenderer* body = Layer(*node, "Body");
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->Enabled());
        EXPECT_EQ(body->GetSprite(), node->SkinSprite().Sprite);
        EXPECT_NE(body->GetSprite(), nullptr);
        EXPECT_EQ(Layer(*node, "Eyes")->GetSprite(), node->Eye());
        EXPECT_EQ(Layer(*node, "Mouth")->GetSprite(), node->Mouth());
        EXPECT_EQ(Layer(*node, "Hat")->GetSprite(), node->Hat());
        ASSERT_NE(RegionOf(*node), nullptr);
        EXPECT_EQ(RegionOf(*node)->FillColor(), OwnerColour(node->Fraction()));
        auto* count = node->Object().FindChild("Count")->GetComponent<WorldText>();
        EXPECT_EQ(count->Text(), std::to_string(node->UnitCount()));
    }
    EXPECT_EQ(RegionOf(*test::NodeNamed(*gm, "Middle"))->FillColor(), look.NeutralRegion);
}

// The ball changes at once; the region takes the new colour from the node outwards, a ring bursts from
// the ball, and every effect goes back to the pool when it is over.
TEST_F(GameplaySceneTest, ACaptureRepaintsTheBallAtOnceAndSpreadsOverTheRegion) {
    Node* middle = test::NodeNamed(*gm, "Middle");
    ASSERT_EQ(middle->Fraction(), -1);
    BattleEffects* effects = BattleEffects::Find();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->ActiveCount(), 0);
    RegionRenderer* region = RegionOf(*middle);
    region->SetRings({{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}});
    middle->FractionChange(0);
    engine.RunFrames(1);
    EXPECT_EQ(Layer(*middle, "Body")->GetSprite(), SkinSystem::GetSkin(0)->FractionSkin()->Flag());
    EXPECT_EQ(region->FillColor(), look.NeutralRegion);
    ASSERT_TRUE(region->GetSpread());
    EXPECT_EQ(region->GetSpread()->Fill, OwnerColour(0));
    float early = region->GetSpread()->Radius;
    engine.RunFrames(5);
    ASSERT_TRUE(region->GetSpread());
    EXPECT_GT(region->GetSpread()->Radius, early);
    EXPECT_EQ(effects->ActiveCount(), 1);
    engine.RunSeconds(std::max(look.CaptureSpreadSeconds, look.RingBurstSeconds));
    EXPECT_EQ(region->FillColor(), OwnerColour(0));
    EXPECT_FALSE(region->GetSpread());
    EXPECT_EQ(effects->ActiveCount(), 0);
}

// A stream arriving keeps one soft flash on its target instead of stacking a flash per unit over the
// ball; another node flashes on its own.
TEST_F(GameplaySceneTest, ArrivalsKeepOneFlashPerNode) {
    BattleEffects* effects = BattleEffects::Find();
    Vec2 west = test::NodeNamed(*gm, "West")->WorldPosition();
    for (int unit = 0; unit < 6; ++unit) {
        effects->Flash(west, {1, 1, 1, 1});
        engine.RunFrames(4);
    }
    EXPECT_EQ(effects->ActiveCount(), 1);
    effects->Flash(test::NodeNamed(*gm, "East")->WorldPosition(), {1, 1, 1, 1});
    EXPECT_EQ(effects->ActiveCount(), 2);
    engine.RunSeconds(look.FlashSeconds);
    EXPECT_EQ(effects->ActiveCount(), 0);
}

// The count stays readable at any size: its badge keeps below the ball, grown or not, widens for a third
// digit, and a mirrored node shows its flag the right way round.
TEST_F(GameplaySceneTest, CountBadgesStayClearOfTheBallAndFitTheirDigits) {
    Node* west = test::NodeNamed(*gm, "West");
    SceneObject* badge = west->Object().FindChild("CountBadge");
    SpriteRenderer* ball = Layer(*west, "Body");
    ASSERT_TRUE(badge && ball);
    float widthOfTwoDigits = 0;
    for (int count : {3, 12, 40, 120}) {
        SCOPED_TRACE(count);
        west->SetUnitCount(count);
        engine.RunFrames(1);
        Vec3 b[4], c[4];
        ball->WorldCorners(b);
        badge->GetComponent<SpriteRenderer>()->WorldCorners(c);
        EXPECT_LT(c[3].y, b[0].y);
        float width = std::fabs(c[1].x - c[0].x);
        if (count == 12) {
            widthOfTwoDigits = width;
        } else if (count == 120) {
            EXPECT_GT(width, widthOfTwoDigits * 1.2f);
        }
    }
    for (Node* node : gm->Nodes()) {
        EXPECT_EQ(Layer(*node, "Body")->FlipX(), node->Object().LocalScale().x < 0);
    }
}

// The battle as a player who switched the owner patterns and large text on sees it.
class AccessibleGameplaySceneTest : public GameplaySceneTest {
protected:
    void SetUp() override {
        look.OwnerPatterns = true;
        look.LargeText = true;
        GameplaySceneTest::SetUp();
    }
    static RegionRenderer* BadgeMarks(Node& node) {
        SceneObject* marks = node.Object().FindChild("CountBadge")->FindChild("CountPattern");
        return marks ? marks->GetComponent<RegionRenderer>() : nullptr;
    }
    FillPattern::Shape PatternOf(int fraction) const {
        return fraction < 0 ? FillPattern::Shape::None : look.Access.Patterns[std::size_t(fraction)];
    }
};

// Every owner's regions and badges wear its pattern, neutrals none; a capture brings the new owner's
// marks to the badge at once and to the region with its colour, and an owner of the same colour (what
// the marks are for) still changes them.
TEST_F(AccessibleGameplaySceneTest, RegionsAndBadgesWearTheirOwnersPatternThroughCaptures) {
    ASSERT_NE(PatternOf(0), PatternOf(1));
    for (Node* node : gm->Nodes()) {
        SCOPED_TRACE(node->Object().Name());
        ASSERT_NE(BadgeMarks(*node), nullptr);
        EXPECT_EQ(RegionOf(*node)->Pattern().Kind, PatternOf(node->Fraction()));
        EXPECT_EQ(BadgeMarks(*node)->Pattern().Kind, PatternOf(node->Fraction()));
    }
    Node* middle = test::NodeNamed(*gm, "Middle");
    RegionRenderer* region = RegionOf(*middle);
    ASSERT_EQ(middle->Fraction(), -1);
    middle->FractionChange(1);
    engine.RunFrames(1);
    EXPECT_EQ(BadgeMarks(*middle)->Pattern().Kind, PatternOf(1));
    EXPECT_EQ(region->Pattern().Kind, FillPattern::Shape::None) << "the marks wait for the spread";
    engine.RunSeconds(look.CaptureSpreadSeconds + 0.1f);
    EXPECT_EQ(region->Pattern().Kind, PatternOf(1));

    SkinSystem::GetSkin(1)->SetClearColor(OwnerColour(0));
    engine.RunSeconds(look.CaptureSpreadSeconds + 0.1f);
    middle->FractionChange(0);
    engine.RunFrames(2);
    EXPECT_EQ(region->FillColor(), OwnerColour(0));
    EXPECT_EQ(region->Pattern().Kind, PatternOf(0));
    EXPECT_EQ(BadgeMarks(*middle)->Pattern().Kind, PatternOf(0));
}

// Large text grows every count, mirrored nodes' too, and its badge with it, still clear of the ball.
TEST_F(AccessibleGameplaySceneTest, LargeTextGrowsEveryCountAndItsBadge) {
    const float large = look.LabelScale * look.Access.LargeTextScale;
    ASSERT_GT(look.Access.LargeTextScale, 1);
    bool mirrored = false;
    for (Node* node : gm->Nodes()) {
        SCOPED_TRACE(node->Object().Name());
        mirrored = mirrored || node->Object().LocalScale().x < 0;
        Vec3 label = node->Object().FindChild("Count")->LocalScale();
        EXPECT_FLOAT_EQ(std::fabs(label.x), large);
        EXPECT_FLOAT_EQ(label.y, large);
        Vec3 b[4], c[4];
        Layer(*node, "Body")->WorldCorners(b);
        node->Object().FindChild("CountBadge")->GetComponent<SpriteRenderer>()->WorldCorners(c);
        EXPECT_LT(c[3].y, b[0].y);
    }
    EXPECT_TRUE(mirrored) << "the fixture has a mirrored node";
}

// A fraction that looks like the player's shows a palette colour on its regions, its effects and the
// progress bar, with the clear-colours switch off as well as on (the player's colour is always kept
// clear); the player keeps its colour.
TEST_F(GameplaySceneTest, ClearColoursRecolourALookalikeFractionEverywhere) {
    SkinSystem* skins = World::Current().FindObjectsOfType<SkinSystem>().front();
    const Color player = OwnerColour(0);
    std::shared_ptr<FractionComplect> second = SkinSystem::GetSkin(1);
    second->SetFractionSkin(std::make_shared<BodySkin>(Color{player.r * 0.94f, player.g, player.b * 0.96f, 1},
                                                       second->FractionSkin()->FlagVariants()));
    const Color lookalike = second->ShownColor();
    ASSERT_LT(DeltaE2000(lookalike, player), 20);
    SceneLook clear = look;
    clear.Access.ClearPalette = {player, {0.9f, 0.62f, 0, 1}, {0.45f, 0.3f, 0.7f, 1}};
    ASSERT_FALSE(clear.ClearColours);
    ApplyClearColours(World::Current(), *skins, clear);
    const Color shown = second->ShownColor();
    EXPECT_GE(DeltaE2000(shown, player), 20);
    EXPECT_TRUE(shown == clear.Access.ClearPalette[1] || shown == clear.Access.ClearPalette[2]);
    engine.RunSeconds(look.CaptureSpreadSeconds + 0.1f);
    EXPECT_EQ(RegionOf(*test::NodeNamed(*gm, "East"))->FillColor(), shown);
    EXPECT_EQ(RegionOf(*test::NodeNamed(*gm, "West"))->FillColor(), player);
    EXPECT_EQ(BattleEffects::ColourOf(1), shown);
    EXPECT_EQ(BattleHooks::ColorOf(1), shown);
    EXPECT_EQ(BattleHooks::ColorOf(0), player);
}

// The battle built with clear colours on, as a player who switched it on meets it: every fraction but
// the player's looks alike (a clash distance nothing passes), so they all take the palette colour.
class ClearColoursGameplaySceneTest : public GameplaySceneTest {
protected:
    void SetUp() override {
        look.ClearColours = true;
        look.Access.ClashDistance = 1000;
        look.Access.ClearPalette = {Clear};
        startFrames = 1;
        GameplaySceneTest::SetUp();
    }
    static Color BadgeColour(Node& node) {
        return node.Object().FindChild("CountBadge")->GetComponent<SpriteRenderer>()->GetColor();
    }
    static constexpr Color Clear{0.9f, 0.62f, 0, 1};
};

// A region can hide under its own ball (a small country), so the count badge carries the owner's
// colour too: from the first frame every node's region and badge, the bar and the effects show the
// remapped colour, neutrals keep the plain badge, and a capture recolours the badge at once.
TEST_F(ClearColoursGameplaySceneTest, TheRemappedColourShowsOnRegionsAndBadgesFromTheFirstFrame) {
    const Color player = OwnerColour(0);
    ASSERT_FALSE(player == Clear);
    EXPECT_EQ(BattleHooks::ColorOf(1), Clear);
    EXPECT_EQ(BattleEffects::ColourOf(1), Clear);
    auto badgeOf = [&](int fraction) {
        return look.Access.ClearBadge(
            fraction, fraction < 0 ? look.NeutralRegion : BattleEffects::ColourOf(fraction), look.LabelBadge);
    };
    for (Node* node : gm->Nodes()) {
        SCOPED_TRACE(node->Object().Name());
        const int f = node->Fraction();
        EXPECT_EQ(RegionOf(*node)->FillColor(), f < 0 ? look.NeutralRegion : f == 0 ? player : Clear);
        EXPECT_EQ(BadgeColour(*node), badgeOf(f));
    }
    EXPECT_EQ(badgeOf(-1), look.LabelBadge);
    EXPECT_GE(
        DeltaE2000(BadgeColour(*test::NodeNamed(*gm, "West")), BadgeColour(*test::NodeNamed(*gm, "East"))),
        20);

    Node* middle = test::NodeNamed(*gm, "Middle");
    middle->FractionChange(1);
    engine.RunFrames(1);
    EXPECT_EQ(BadgeColour(*middle), badgeOf(1));
}

TEST_F(GameplaySceneTest, SentUnitsWearTheSendersFlagAndFlyAgainAfterDying) {
    Node* west = test::NodeNamed(*gm, "West");
    Node* middle = test::NodeNamed(*gm, "Middle");
    PoolUnits* pool = PoolUnits::Instance();
    ASSERT_NE(pool, nullptr);
    west->SendUnitsTo(*middle);
    engine.RunFrames(1);
    int flying = 0;
    for (int i = 0; i < pool->Size(); ++i) {
        Unit* unit = pool->UnitAt(i);
        if (!unit->IsActive()) {
            continue;
        }
        ++flying;
        auto* body = unit->Object().FindChild("Body")->GetComponent<SpriteRenderer>();
        EXPECT_EQ(body->GetSprite(), west->SkinSprite().Sprite);
        // Every pooled unit asked for "Fight" when the pool put it away; that must not play now.
        EXPECT_EQ(unit->Object().GetComponent<Animator>()->CurrentState(), UnitView::FlyState);
    }
    EXPECT_GE(flying, 1);
}

// A stream is drawn in lanes beside the path the battle flies it on: side by side in open flight, on
// the path at its ends, and shrunk away inside the target's ball however the battle moves it there; a
// unit turned the other way still shows its flag the right way round.
TEST_F(GameplaySceneTest, StreamsFlyInLanesAndSinkIntoTheTargetsBall) {
    Node* west = test::NodeNamed(*gm, "West");
    Node* middle = test::NodeNamed(*gm, "Middle");
    PoolUnits* pool = PoolUnits::Instance();
    // Half of them turned the other way by an earlier arrival.
    for (int i = 0; i < pool->Size(); i += 2) {
        SceneObject& o = pool->UnitAt(i)->Object();
        o.SetLocalScale({-std::fabs(o.LocalScale().x), o.LocalScale().y, o.LocalScale().z});
    }
    west->SendUnitsTo(*middle);
    Vec2 path = (middle->WorldPosition() - west->WorldPosition()).Normalized();
    float left = 0, right = 0;
    int absorbed = 0;
    for (int frame = 0; frame < 240; ++frame) {
        engine.RunFrames(1);
        float radius = BallRadius(*middle, look.CharacterScale);
        for (int i = 0; i < pool->Size(); ++i) {
            Unit* unit = pool->UnitAt(i);
            auto* view = unit->Object().GetComponent<UnitView>();
            if (!unit->IsActive() || unit->Target() != middle) {
                continue;
            }
            auto* flag = unit->Object().FindChild("Body")->GetComponent<SpriteRenderer>();
            EXPECT_EQ(flag->FlipX(), unit->Object().LocalScale().x < 0) << "a flag reads the right way round";
            Vec2 offset = view->DrawnPosition() - unit->Position();
            float side = path.x * offset.y - path.y * offset.x;
            // Across the path (each unit's own path leaves its sender a little aside).
            EXPECT_LE(std::fabs(Vec2::Dot(offset, path)), 0.06f * offset.Length() + 1e-4f);
            EXPECT_LE(std::fabs(side), std::fabs(view->LaneOffset()) + 1e-4f);
            left = std::max(left, side);
            right = std::min(right, side);
            float remaining = (middle->WorldPosition() - unit->Position()).Length();
            float fromStart = (unit->Position() - west->WorldPosition()).Length();
            if (fromStart < 0.15f || remaining < radius) {
                EXPECT_NEAR(side, 0, 0.02f) << "a lane stays shut at the stream's ends";
            }
            if (remaining < radius * look.UnitAbsorbInner) {
                EXPECT_EQ(view->DrawnScale(), 0);
                ++absorbed;
            } else if (remaining > radius) {
                EXPECT_EQ(view->DrawnScale(), 1);
            }
        }
    }
    EXPECT_GT(left, look.UnitLaneSpacing * 0.9f);
    EXPECT_LT(right, -look.UnitLaneSpacing * 0.9f);
    EXPECT_GT(absorbed, 0);
}

// The battle's drag gathers: the count at the tip is what every gathered ball but the target will send.
TEST_F(GameplaySceneTest, AGatheredDragCountsWhatEveryBallButTheTargetSends) {
    Node* west = test::NodeNamed(*gm, "West");
    Node* middle = test::NodeNamed(*gm, "Middle");
    middle->SetFraction(0);
    west->SetUnitCount(12);
    middle->SetUnitCount(7);
    auto* view = World::Current().FindObjectOfType<DragView>();
    ASSERT_NE(view, nullptr);
    auto screen = [this](const char* name) {
        return Camera::Main()->WorldToScreen(Vec3{test::NodeNamed(*gm, name)->WorldPosition(), 0}).XY();
    };
    Input::InjectPointerDown(screen("West"));
    engine.RunFrames(1);
    struct Step {
        const char* Over;
        int Count;
    } steps[] = {{"Middle", 11}, {"East", 11 + 6}, {"Middle", 11}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Over);
        Input::InjectPointerMove(screen(step.Over));
        engine.RunFrames(1);
        EXPECT_EQ(view->ShownCount(), step.Count);
    }
    Input::InjectPointerUp(screen("Middle"));
    engine.RunFrames(1);
    EXPECT_EQ(view->ShownCount(), -1);
    EXPECT_EQ(west->NodeAnimator().TriggerCount("Attack"), 1);
    EXPECT_EQ(middle->NodeAnimator().TriggerCount("Attack"), 0);
}

// A pause in the middle of a gather ends it: the release the paused map never heard must not turn the
// next release into a send.
TEST_F(GameplaySceneTest, PausingMidGatherEndsTheGather) {
    Node* west = test::NodeNamed(*gm, "West");
    auto screen = [](Node* n) { return Camera::Main()->WorldToScreen(Vec3{n->WorldPosition(), 0}).XY(); };
    Input::InjectPointerDown(screen(west));
    engine.RunFrames(1);
    Input::InjectPointerMove(screen(test::NodeNamed(*gm, "Middle")));
    engine.RunFrames(1);
    Input::InjectKey(Key::Escape);
    engine.RunFrames(1);
    Input::InjectPointerUp(screen(test::NodeNamed(*gm, "Middle")));
    engine.RunFrames(1);
    Input::InjectKey(Key::Escape);
    engine.RunFrames(1);
    ASSERT_FALSE(World::Current().FindObjectOfType<BattlePause>()->IsPaused());
    Input::InjectPointerDown(screen(test::NodeNamed(*gm, "East")));
    engine.RunFrames(1);
    Input::InjectPointerUp(screen(test::NodeNamed(*gm, "East")));
    engine.RunFrames(1);
    EXPECT_EQ(west->NodeAnimator().TriggerCount("Attack"), 0);
}

TEST_F(GameplaySceneTest, TheDragLineLiesOnTheMapAndFollowsItsShownFlag) {
    std::vector<ArrowLine*> arrows = World::Current().FindObjectsOfType<ArrowLine>(true);
    ASSERT_FALSE(arrows.empty());
    for (ArrowLine* arrow : arrows) {
        ASSERT_NE(arrow->Object().GetComponent<LineRenderer>(), nullptr);
    }
    ArrowLine* arrow = arrows.front();
    arrow->Shown = true;
    arrow->Points = {Vec3{0, 0, 0}, Vec3{1, 1, 10}};
    engine.RunFrames(1);
    auto* line = arrow->Object().GetComponent<LineRenderer>();
    EXPECT_TRUE(line->Enabled());
    EXPECT_FLOAT_EQ(line->GetPosition(1).z, 0);
    SceneObject* head = arrow->Object().FindChild("Head");
    // The head's tip (0.41 of its width ahead of its centre) ends the arrow at the finger.
    float tip = head->Position().x + 0.41f * look.LineHeadSize * std::cos(Pi / 4);
    EXPECT_NEAR(tip, 1, 1e-3);
    EXPECT_NEAR(head->EulerAngles().z, 45, 1e-3);
    EXPECT_TRUE(arrow->Object().FindChild("Outline")->GetComponent<LineRenderer>()->Enabled());
    arrow->Shown = false;
    engine.RunFrames(1);
    EXPECT_FALSE(line->Enabled());
    EXPECT_FALSE(head->GetComponent<SpriteRenderer>()->Enabled());
}

// Everything of the battle that moves: counts, owners and the units in flight.
std::vector<float> BattleState(GameManager& gm) {
    std::vector<float> state;
    for (Node* node : gm.Nodes()) {
        state.insert(state.end(), {float(node->UnitCount()), float(node->Fraction())});
    }
    PoolUnits* pool = PoolUnits::Instance();
    for (int i = 0; pool && i < pool->Size(); ++i) {
        Unit* unit = pool->UnitAt(i);
        state.insert(state.end(), {unit->IsActive() ? 1.0f : 0.0f, unit->Position().x, unit->Position().y});
    }
    return state;
}

// A pause holds the battle still however long it lasts, and a drag on the map while paused sends
// nothing; resuming lets it go on.
TEST_F(GameplaySceneTest, PausingStopsTheBattleAndTheMapInput) {
    World& w = engine.GetWorld();
    Node* west = test::NodeNamed(*gm, "West");
    Node* middle = test::NodeNamed(*gm, "Middle");
    west->SendUnitsTo(*middle);
    engine.RunSeconds(0.5);
    auto* pause = w.FindObjectsOfType<BattlePause>().front();
    w.FindObject("PauseButton")->GetComponent<Button>()->Click();
    ASSERT_TRUE(pause->IsPaused());
    EXPECT_NE(w.FindObject("PauseScreen"), nullptr);
    std::vector<float> before = BattleState(*gm);
    auto screen = [](Node* n) { return Camera::Main()->WorldToScreen(Vec3{n->WorldPosition(), 0}).XY(); };
    Input::InjectPointerDown(screen(west));
    engine.RunFrames(2);
    Input::InjectPointerMove(screen(middle));
    engine.RunFrames(2);
    Input::InjectPointerUp(screen(middle));
    // Five seconds of frames (game time stands still, so they are counted).
    engine.RunFrames(300);
    EXPECT_EQ(BattleState(*gm), before);
    EXPECT_FALSE(TutorialArrow::IsFinished());

    Input::InjectKey(Key::Escape);
    engine.RunFrames(1);
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(w.FindObject("PauseScreen"), nullptr);
    engine.RunSeconds(0.5);
    EXPECT_NE(BattleState(*gm), before);
}

struct EndCase {
    bool Win;
    const char* Screen;
    const char* Button;
    const char* Scene;
};

TEST_F(GameplaySceneTest, EndScreensOpenOnTheOutcomeAndTheirButtonsLeave) {
    const EndCase cases[] = {
        {true, "WinScreen", "NextButton", "Gameplay"},
        {true, "WinScreen", "MenuButton", "Menu"},
        {false, "LoseScreen", "RetryButton", "Gameplay"},
        {false, "LoseScreen", "MenuButton", "Menu"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(std::string(c.Screen) + " " + c.Button);
        World& w = engine.GetWorld();
        w.LoadSceneNow("Battle");
        engine.RunFrames(1);
        EXPECT_EQ(w.FindObject("WinScreen"), nullptr);
        EXPECT_EQ(w.FindObject("LoseScreen"), nullptr);
        if (c.Win) {
            gm->OnWinEvent.Raise();
            // A win holds the won map a moment before its panel comes up.
            EXPECT_EQ(w.FindObject(c.Screen), nullptr);
            engine.RunSeconds(look.WinMomentSeconds + 0.05);
        } else {
            gm->OnLoseEvent.Raise();
        }
        SceneObject* screen = w.FindObject(c.Screen);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(w.FindObject(c.Win ? "LoseScreen" : "WinScreen"), nullptr);
        SceneObject* button = screen->FindChild(c.Button);
        ASSERT_NE(button, nullptr);
        button->GetComponent<Button>()->Click();
        engine.RunFrames(1);
        EXPECT_EQ(w.ActiveScene(), c.Scene);
    }
}

// The end screens' portrait leaves room over the ball for the tallest hat (a hat's whole canvas), under
// the subtitle: on the win screen through the ball's hop too.
TEST_F(GameplaySceneTest, EndScreensKeepTheTallestHatUnderTheSubtitle) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "lose");
        World& w = engine.GetWorld();
        w.LoadSceneNow("Battle");
        engine.RunFrames(1);
        win ? gm->OnWinEvent.Raise() : gm->OnLoseEvent.Raise();
        engine.RunSeconds(look.WinMomentSeconds + look.ScreenPopSeconds + 0.1);
        SceneObject* screen = w.FindObject(win ? "WinScreen" : "LoseScreen");
        ASSERT_NE(screen, nullptr);
        Canvas* canvas = screen->GetComponentInParent<Canvas>();
        RectTransform* hat = screen->FindChild("Portrait")->FindChild("Hat")->GetComponent<RectTransform>();
        RectTransform* subtitle = screen->FindChild("Subtitle")->GetComponent<RectTransform>();
        float highest = -1e9f;
        for (int frame = 0; frame < 90; ++frame) {
            engine.RunFrames(1);
            canvas->UpdateLayout();
            const Rect r = hat->CanvasRect();
            highest = std::max(highest, r.y + r.height);
        }
        EXPECT_LT(highest, subtitle->CanvasRect().y);
    }
}

// What the player wears changes how many draws the dressing makes (a computer look that clashes with
// the player's is drawn again), yet the battle plays the same: the dressing draws from a stream of its
// own. A seeded battle also dresses its computers the same way whatever ran before it.
TEST(GameplayDressing, TheSavedLookChangesNoBattleDraw) {
    struct Run {
        std::uint64_t Hash;
        std::vector<std::string> Computers;
    };
    auto play = [](int savedBody, int drawsBefore) {
        test::TempDir dir;
        Engine engine({.DataDir = dir.Path(), .Seed = 5});
        for (int i = 0; i < drawsBefore; ++i) {
            Random::Value();
        }
        SkinSaver::SetSavedBodyId(savedBody);
        BattleRequest request = test::FixtureRequest(3);
        request.Seed = 41;
        GameManager* gm = nullptr;
        engine.GetWorld().RegisterScene(
            "Battle", [&](World& w) { gm = BuildGameplayScene(w, {}, request, SceneLook{}); });
        engine.GetWorld().LoadSceneNow("Battle");
        engine.RunSeconds(30);
        Run run{BattleStateHash(*gm), {}};
        for (int f = 1; f < 3; ++f) {
            run.Computers.push_back(SkinSystem::GetSkin(f)->FractionSkin()->AssetPath());
        }
        SkinSaver::Unload();
        return run;
    };
    const Run first = play(0, 0);
    for (int body = 1; body < 6; ++body) {
        EXPECT_EQ(play(body, 0).Hash, first.Hash) << "body " << body;
    }
    EXPECT_EQ(play(0, 3).Computers, first.Computers);
}

} // namespace
} // namespace fb
