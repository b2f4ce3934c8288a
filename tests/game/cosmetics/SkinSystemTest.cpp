/*
 * Checks how SkinSystem gives each fraction a set of body, hat and face and paints the nodes with
 * it. Nodes are added first and StartSystem is called after; it makes the sets up to the highest
 * fraction present, with the fraction as the index, and hands each node its set as painter. From
 * then on a node that changes hands is repainted through its event. The fakes hold just the
 * sprites and tints that painting writes, so the tests read the result from them.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "game/battle/IUnit.hpp"
#include "game/cosmetics/ColorChecker.hpp"
#include "game/cosmetics/CosmeticsFixture.hpp"
#include "game/cosmetics/SkinSystem.hpp"

namespace fb::test {
namespace {

// A node that keeps only what painting touches; it changes hands by raising its event.
class FakeNode : public Component, public INode {
public:
    // The qualifier is needed: a plain Object() here would call this override again without end.
    SceneObject& Object() const override { return Component::Object(); }
    int Fraction() const override { return _fraction; }
    void SetFraction(int fraction) override { _fraction = fraction; }
    SpriteLayer& SkinSprite() override { return _skin; }
    SpriteLayer* Region() const override { return _region; }
    void SetRegion(SpriteLayer* region) override { _region = region; }
    SpritePtr Hat() const override { return _hat; }
    void SetHat(const SpritePtr& sprite) override { _hat = sprite; }
    SpritePtr Eye() const override { return _eye; }
    void SetEye(const SpritePtr& sprite) override { _eye = sprite; }
    SpritePtr Mouth() const override { return _mouth; }
    void SetMouth(const SpritePtr& sprite) override { _mouth = sprite; }
    BattleAnimator& NodeAnimator() override { return _animator; }
    void SetNodeAnimator(BattleAnimator animator) override { _animator = std::move(animator); }
    int UnitCount() const override { return 0; }
    Vec2 WorldPosition() const override { return {}; }
    IPainter* Painter() const override { return _painter.get(); }
    // Paints at once, so handing over a painter is enough to change the look. The painter must not
    // be null, since it is used straight away; the shared pointer keeps it alive while the node
    // wears it.
    void SetPainter(const std::shared_ptr<IPainter>& painter) override {
        _painter = painter;
        _painter->PaintNode(*this);
    }
    int MaxUnit() const override { return 10; }
    void SetMaxUnit(int) override {}
    void TakeUnit(IUnit&) override {}
    void SendUnitsTo(INode&) override {}
    // The fraction is stored before the event is raised, so a handler that asks the node sees the
    // new owner. SetFraction changes the value silently, which suits the setup before the system
    // starts.
    void FractionChange(int fraction) override {
        _fraction = fraction;
        _changed.Raise(fraction);
    }
    Event<int>& FractionChanged() override { return _changed; }

    // Public so that tests can read the tint painted on it; the node's region points here unless
    // it is replaced.
    SpriteLayer OwnRegion;

private:
    int _fraction = -1;
    SpriteLayer _skin;
    SpriteLayer* _region = &OwnRegion;
    SpritePtr _hat, _eye, _mouth;
    BattleAnimator _animator;
    std::shared_ptr<IPainter> _painter;
    Event<int> _changed;
};

class FakeUnit : public IUnit {
public:
    // The object is borrowed and must outlive the unit.
    explicit FakeUnit(SceneObject& object) : _object(&object) {}
    int Fraction() const override { return 0; }
    void SetFraction(int) override {}
    SpriteLayer& SkinSprite() override { return Skin; }
    bool IsActive() const override { return true; }
    float Speed() const override { return 1; }
    void SetSpeed(float) override {}
    Vec2 Position() const override { return {}; }
    void SetPosition(Vec2) override {}
    SceneObject& Object() const override { return *_object; }
    void MoveTo(INode&) override {}
    void OnMoveEnd(INode&) override {}
    void Activate() override {}
    void Disable() override {}
    void SetHardPosition(const Vec3&) override {}
    SpriteLayer Skin;

private:
    SceneObject* _object;
};

TEST(ColorChecker, ComparesSquaredRgbDistanceStrictlyInFloats) {
    struct Case {
        Color a, b;
        bool clash;
    };
    // The squared distance is compared with 0.2 squared, 0.04. A step of 0.125 on one channel
    // gives 0.0156 and clashes; the same step on three channels gives 0.0469 and does not,
    // although no single channel is past 0.2.
    for (const Case& c : {
             Case{{0.5f, 0.5f, 0.5f, 1}, {0.625f, 0.5f, 0.5f, 1}, true}, // 0.125 apart
             Case{{0.5f, 0.5f, 0.5f, 1}, {0.75f, 0.5f, 0.5f, 1}, false}, // 0.25 apart
             Case{{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0}, true},   // alpha is ignored
             // Within 0.2 on every channel, yet 0.2165 apart.
             Case{{0.5f, 0.5f, 0.5f, 1}, {0.625f, 0.625f, 0.625f, 1}, false},
         }) {
        BodySkin a(c.a, {}), b(c.b, {});
        EXPECT_EQ(ColorChecker::Compare2ColorsSkin(&a, &b, 0.2f), c.clash) << c.b.r << " " << c.b.a;
    }
    BodySkin grey({0.5f, 0.5f, 0.5f, 1}, {}), quarter({0.75f, 0.5f, 0.5f, 1}, {});
    // Exactly on the threshold (all values exact in binary): strictly less, so no clash.
    EXPECT_FALSE(ColorChecker::Compare2ColorsSkin(&grey, &quarter, 0.25f));
    // A missing body clashes with nothing.
    EXPECT_FALSE(ColorChecker::Compare2ColorsSkin(&grey, nullptr, 0.2f));
}

class SkinSystemTest : public CosmeticsTest {
protected:
    // StartSystem is left to each test, because the nodes and the catalogue have to be in place
    // before it runs.
    void SetUp() override {
        CosmeticsTest::SetUp();
        neutral = std::make_shared<FractionComplect>(MakeBody({0.5f, 0.5f, 0.5f, 1}), nullptr, nullptr);
        system = engine().GetWorld().CreateObject("Skins")->AddComponent<SkinSystem>();
        system->SetCatalogue(catalogue());
        // One empty set, at index 0, stands for the player; sets for higher fractions are left for
        // the system to make.
        system->SetFractionsSkins({std::make_shared<FractionComplect>()});
        system->SetNeutralSkin(neutral);
    }
    FakeNode* AddNode(int fraction) {
        auto* node = engine().GetWorld().CreateObject("Node")->AddComponent<FakeNode>();
        node->SetFraction(fraction);
        return node;
    }
    // Bodies far apart in colour, so generation never needs a replacement.
    void DistinctBodies(int count) {
        catalogue().AllFlags.clear();
        for (int i = 0; i < count; ++i) {
            // Neighbouring reds are 0.3 apart, past the 0.2 limit. With more than four bodies the
            // red would go above 1.
            catalogue().AllFlags.push_back(MakeBody({0.3f * float(i), 0, 0, 1}));
        }
    }
    std::shared_ptr<FractionComplect> neutral;
    SkinSystem* system = nullptr;
};

TEST_F(SkinSystemTest, SetsAreMadeForMissingFractionsInRisingOrder) {
    DistinctBodies(4);
    FakeNode* player = AddNode(0);
    FakeNode* first = AddNode(1);
    FakeNode* third = AddNode(3);
    FakeNode* free = AddNode(-1);
    system->StartSystem();

    const auto& sets = system->FractionsSkins();
    // The highest fraction is 3, so there are four sets. Fraction 2 gets one although no node has
    // it, which keeps the index equal to the fraction.
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(player->Painter(), sets[0].get());
    EXPECT_EQ(first->Painter(), sets[1].get());
    EXPECT_EQ(third->Painter(), sets[3].get());
    EXPECT_EQ(free->Painter(), neutral.get());
    EXPECT_EQ(player->SkinSprite().Sprite, catalogue().AllFlags[0]->Flag());
    // Every set wears its own body: the pool was wide enough.
    for (std::size_t i = 0; i < sets.size(); ++i) {
        for (std::size_t j = i + 1; j < sets.size(); ++j) {
            EXPECT_NE(sets[i]->FractionSkin(), sets[j]->FractionSkin());
        }
    }
    // Fractions without a set, below zero or past the end, fall back to the neutral one.
    EXPECT_EQ(SkinSystem::GetSkin(-1), neutral);
    EXPECT_EQ(SkinSystem::GetSkin(7), neutral);
    EXPECT_EQ(SkinSystem::GetSkin(2), sets[2]);
}

TEST_F(SkinSystemTest, NeutralNodesGenerateNothing) {
    AddNode(-1);
    AddNode(-1);
    system->StartSystem();
    // Just the player's set from SetUp: a fraction of -1 asks for none.
    EXPECT_EQ(system->FractionsSkins().size(), 1u);
}

TEST_F(SkinSystemTest, ClashesThatOutlastTheReplacementsAreAccepted) {
    catalogue().AllFlags.clear();
    // The reds lie between 0.4 and 0.6, so each body is within 0.1 of the first and no replacement
    // can end the clash. The search has to give up and keep a body instead of looping on.
    for (float r : {0.5f, 0.55f, 0.6f, 0.45f, 0.4f}) {
        catalogue().AllFlags.push_back(MakeBody({r, 0.5f, 0.5f, 1}));
    }
    AddNode(0);
    AddNode(1);
    system->StartSystem();
    ASSERT_EQ(system->FractionsSkins().size(), 2u);
    EXPECT_NE(system->FractionsSkins()[1]->FractionSkin(), nullptr);
}

TEST_F(SkinSystemTest, NoComputerBodyLooksLikeThePlayersWhateverItsRgbDistance) {
    // A navy worn by the player and a royal blue 0.24 apart in RGB (past the 0.2 test) but alike at a
    // glance; the only other body is a red.
    const Color navy{0, 0.14f, 0.58f, 1}, royal{0, 0.22f, 0.8f, 1};
    // Confirms the premise: the channels differ by 0.08 and 0.22, a squared distance of 0.0548
    // against the limit of 0.04, so the RGB test alone would let the royal blue through.
    ASSERT_FALSE(ColorChecker::Compare2ColorsSkin(MakeBody(navy).get(), MakeBody(royal).get(), 0.2f));
    // The draw is random, so a single round could pick the red by luck; twenty make that unlikely.
    for (int round = 0; round < 20; ++round) {
        catalogue().AllFlags = {MakeBody(navy), MakeBody(royal), MakeBody({0.85f, 0.1f, 0.1f, 1})};
        system->SetFractionsSkins(
            {std::make_shared<FractionComplect>(catalogue().AllFlags[0], nullptr, nullptr)});
        // This distance is on another scale than the RGB one, which cannot pass about 1.73 for
        // channels from 0 to 1.
        system->SetPlayerClashDistance(20);
        EXPECT_EQ(system->GenerateRandomComplect()->FractionSkin(), catalogue().AllFlags[2]) << round;
    }
}

TEST_F(SkinSystemTest, ComputerBodiesComeFromTheCurrentVariant) {
    SpritePtr variantFlag = MakeSprite("v2");
    // A body's sprites are indexed by variant. Just the third has one at index 2, so the pool for
    // variant 2 holds a single body and the random draw has one outcome.
    catalogue().AllFlags = {MakeBody({0, 0, 0, 1}), MakeBody({0.5f, 0, 0, 1}),
                            MakeBody({1, 1, 1, 1}, {MakeSprite("default"), nullptr, variantFlag})};
    Settings::SetInt(SkinSaver::SkinsVariantKey, 2);
    AddNode(0);
    FakeNode* enemy = AddNode(1);
    system->StartSystem();

    EXPECT_EQ(system->BodySkinsOfCurrentFlagVariant(), (std::vector{catalogue().AllFlags[2]}));
    EXPECT_EQ(system->FractionsSkins()[1]->FractionSkin(), catalogue().AllFlags[2]);
    // The node must get the sprite of variant 2 and not the body's default one.
    EXPECT_EQ(enemy->SkinSprite().Sprite, variantFlag);
}

TEST_F(SkinSystemTest, AnEmptyPoolStillGivesASet) {
    DistinctBodies(2);
    // No body has a sprite for variant 5, so the pool is empty while the catalogue still has two
    // bodies; the set must get a body all the same.
    Settings::SetInt(SkinSaver::SkinsVariantKey, 5);
    AddNode(1);
    system->StartSystem();
    EXPECT_TRUE(system->BodySkinsOfCurrentFlagVariant().empty());
    EXPECT_NE(system->FractionsSkins()[1]->FractionSkin(), nullptr);

    // Nothing at all to draw from: a set without a body, and no failure.
    catalogue().AllFlags.clear();
    catalogue().AllHats.clear();
    catalogue().AllFaces.clear();
    auto bare = system->GenerateRandomComplect();
    EXPECT_EQ(bare->FractionSkin(), nullptr);
    EXPECT_EQ(bare->FractionHat(), nullptr);
}

TEST_F(SkinSystemTest, ACapturedNodeIsRepaintedAndSendsTheNewFlag) {
    DistinctBodies(3);
    catalogue().AllHats = {std::make_shared<HatSkin>(std::vector{MakeSprite("hat0")})};
    catalogue().AllFaces = {
        std::make_shared<FaceSkin>(std::vector{MakeSprite("eye")}, std::vector{MakeSprite("mouth")})};
    AddNode(0);
    AddNode(2);
    FakeNode* node = AddNode(1);
    system->StartSystem();
    // A reference into the system's own list, so it holds as long as that list is not replaced or
    // grown. The capture below goes to fraction 2, which already has its set.
    const auto& capturer = system->FractionsSkins()[2];
    // Set by hand so that the hat check below does not depend on what was drawn.
    capturer->SetFractionHat(catalogue().AllHats[0]);

    // Raising the event is all that happens here: the system is not started again, so the repaint
    // has to come from its subscription.
    node->FractionChange(2);
    EXPECT_EQ(node->Painter(), capturer.get());
    EXPECT_EQ(node->SkinSprite().Sprite, capturer->FractionSkin()->Flag());
    EXPECT_EQ(node->OwnRegion.Tint, capturer->FractionSkin()->FractionColor);
    EXPECT_EQ(node->Hat(), catalogue().AllHats[0]->Hat());
    EXPECT_EQ(node->Eye(), capturer->FractionFace()->Eye());
    EXPECT_EQ(node->Mouth(), capturer->FractionFace()->Mouth());

    FakeUnit unit(node->Object());
    node->Painter()->PaintUnit(unit);
    EXPECT_EQ(unit.Skin.Sprite, capturer->FractionSkin()->Flag());

    // A part changed later repaints the node painted last.
    auto body = MakeBody({0.1f, 0.2f, 0.3f, 1});
    // No paint call follows, so the set itself must remember the node it painted last and pass the
    // new tint on.
    capturer->SetFractionSkin(body);
    EXPECT_EQ(node->OwnRegion.Tint, body->FractionColor);
}

} // namespace
} // namespace fb::test
