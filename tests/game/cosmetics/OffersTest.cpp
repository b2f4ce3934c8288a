/*
 * Runs the two skin offers, the pack shop and the flag set panel, against the fixture catalogue
 * and real saves. SetUp places an unlocker and a flag container on one object and links them; a
 * test then hands their handles to the offer, opens it, takes the reward and reads the result back
 * from the saves. Both tests end by checking that an offer with nothing left to give refuses to
 * open.
 */
#include <array>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Image.hpp"
#include "game/cosmetics/CosmeticsFixture.hpp"
#include "game/cosmetics/FlagComplectPanel.hpp"
#include "game/cosmetics/FlagContainer.hpp"
#include "game/cosmetics/SkinPackShop.hpp"
#include "game/cosmetics/SkinUnlocker.hpp"

namespace fb {
namespace {

class OffersTest : public test::CosmeticsTest {
protected:
    void SetUp() override {
        CosmeticsTest::SetUp();
        World& world = engine().GetWorld();
        SceneObject* o = world.CreateObject("Unlocker");
        unlocker = o->AddComponent<SkinUnlocker>();
        unlocker->SetCatalogue(catalogue());
        unlocker->ShowMenu = false;
        flags = o->AddComponent<FlagContainer>();
        flags->SetCatalogue(catalogue());
        flags->SetUnlocker(unlocker);
    }
    SkinUnlocker* unlocker = nullptr;
    FlagContainer* flags = nullptr;
};

TEST_F(OffersTest, PackOfferDrawsALockedPackTheSameUntilTheSeedChangesAndGivesAllOfIt) {
    // Four packs, of which 1 and 3 are owned.
    auto& packs = catalogue().AllPacks;
    // The copies share the first pack's skins, so the reward checks below hold whether pack 0 or
    // pack 2 is drawn.
    for (int i = 0; i < 3; ++i) {
        packs.push_back(std::make_shared<SkinPack>(*packs[0]));
    }
    SaveStore::SaveIntList("UnlockedPacks", {1, 3});
    auto* shop = engine().GetWorld().CreateObject("PackOffer")->AddComponent<SkinPackShop>();
    shop->SetCatalogue(catalogue());
    shop->SetParts({}, unlocker->GetHandle<SkinUnlocker>(), {});
    ASSERT_TRUE(shop->TryOpen());
    const int offered = shop->CurrentPackId();
    EXPECT_TRUE(offered == 0 || offered == 2) << offered;
    // Reopening must not draw again: with two candidates, a fresh draw each time would probably
    // differ within three tries.
    for (int i = 0; i < 3; ++i) {
        shop->TryOpen();
        EXPECT_EQ(shop->CurrentPackId(), offered);
    }
    // The reward: the blue body and the cap, both put on, and the pack recorded beside the others.
    shop->GrantPack();
    // The new id is appended after 1 and 3, not sorted in, so an offered 0 gives 1, 3, 0.
    EXPECT_EQ(SaveStore::LoadIntList("UnlockedPacks", {}), (std::vector<int>{1, 3, offered}));
    EXPECT_EQ(SkinSaver::SavedBodyId(), 1);
    EXPECT_EQ(SkinSaver::SavedHatId(), 1);
    EXPECT_TRUE(SkinSaver::IsUnlockedFlag(1));
    EXPECT_FALSE(shop->Object().ActiveSelf());

    // With the four ids owned there is no candidate, so TryOpen returns false and the object stays
    // hidden.
    SaveStore::SaveIntList("UnlockedPacks", {0, 1, 2, 3});
    EXPECT_FALSE(shop->TryOpen());
    EXPECT_FALSE(shop->Object().ActiveSelf());
}

TEST_F(OffersTest, FlagSetWithTwoLockedBodiesShowsBothAndBodyZeroAndGivesTheTwo) {
    World& world = engine().GetWorld();
    std::vector<Handle<Image>> balls;
    for (int i = 0; i < 3; ++i) {
        balls.push_back(world.CreateObject("Ball")->AddComponent<Image>()->GetHandle<Image>());
    }
    auto* panel = world.CreateObject("FlagSet")->AddComponent<FlagComplectPanel>();
    panel->SetParts(balls, unlocker->GetHandle<SkinUnlocker>(), flags->GetHandle<FlagContainer>());
    ASSERT_TRUE(panel->TryOpen());
    std::array<int, 3> offered = panel->BallsId();
    EXPECT_EQ(offered[2], 0);
    // The fixture has three bodies and body 0 is owned from the start, so the locked ones are 1
    // and 2. Their order is random, hence both orders pass.
    EXPECT_TRUE((offered[0] == 1 && offered[1] == 2) || (offered[0] == 2 && offered[1] == 1));
    EXPECT_EQ(balls[2]->GetSprite(), catalogue().AllFlags[0]->Flag());
    panel->OpenSkins();
    EXPECT_TRUE(SkinSaver::IsUnlockedFlag(1));
    EXPECT_TRUE(SkinSaver::IsUnlockedFlag(2));
    // Both bodies are unlocked, but the second one offered is the one left put on.
    EXPECT_EQ(SkinSaver::SavedBodyId(), offered[1]);
    // No locked body remains, so the panel has no set to show.
    EXPECT_FALSE(panel->TryOpen());
}

} // namespace
} // namespace fb
