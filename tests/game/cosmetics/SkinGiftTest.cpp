#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "game/cosmetics/CosmeticsFixture.hpp"
#include "game/cosmetics/SkinGift.hpp"
#include "game/cosmetics/SkinUnlocker.hpp"
#include "game/economy/CoinsGift.hpp"
#include "game/economy/IncomeUpgrade.hpp"
#include "game/frontend/GiftMenu.hpp"
#include "game/frontend/PopUpsManager.hpp"
#include "game/progress/Level.hpp"
#include "game/progress/Money.hpp"

namespace fb {
namespace {

struct RecordingTrack : Component, IAnalyticSkinTrack {
    std::vector<SkinType> Reported;
    void UnlockNewSkin(SkinType type) override { Reported.push_back(type); }
};

// The gift strip's group as the menu builds it, over the fixture catalogue (three bodies, two hats, one
// face; only the first of each owned): a flag, a hat and a face gift in turn, and coins once all is owned.
class SkinGiftTest : public test::CosmeticsTest {
protected:
    // One menu visit on a level: the gift strip runs and the player claims whatever opened ("flag",
    // "hat", "face", "coins" or "" when nothing did).
    std::string VisitAndClaim(int level) {
        Settings::SetInt(Level::Key, level);
        World& w = engine().GetWorld();
        // The last visit's menu goes.
        for (SceneObject* old : lastVisit) {
            w.Destroy(old);
        }
        engine().RunFrames(1);
        std::vector<SkinGift*> gifts;
        SceneObject* o = w.CreateObject("SkinUnlocker");
        track = o->AddComponent<RecordingTrack>();
        auto* unlocker = o->AddComponent<SkinUnlocker>();
        unlocker->SetCatalogue(catalogue());
        unlocker->ShowMenu = false;
        std::vector<Handle<PopUpWindow>> skins;
        for (SkinType kind : {SkinType::flag, SkinType::hat, SkinType::face}) {
            auto* gift = w.CreateObject("Gift")->AddComponent<SkinGift>();
            gift->SetCatalogue(catalogue());
            gift->Object().SetActive(false);
            gift->SetKind(kind);
            gift->SetParts(unlocker->GetHandle<SkinUnlocker>(), {}, {});
            gifts.push_back(gift);
            skins.push_back(gift->GetHandle<PopUpWindow>());
        }
        SceneObject* coinsObject = w.CreateObject("CoinsGift");
        coinsObject->SetActive(false);
        coins = coinsObject->AddComponent<CoinsGift>();
        coins->SetIncome(coinsObject->AddComponent<IncomeUpgrade>()->GetHandle<IncomeUpgrade>());
        auto* manager = w.CreateObject("Manager")->AddComponent<PopUpsManager>();
        manager->SetGroups(
            {PopUpsManager::PopUpsGroup("GiftSkins", skins, coins->GetHandle<PopUpWindow>(), false)});
        auto* strip = w.CreateObject("GiftStrip")->AddComponent<GiftMenu>();
        strip->SetPopUpsManager(manager->GetHandle<PopUpsManager>());
        engine().RunFrames(2);

        std::string opened;
        for (SkinGift* gift : gifts) {
            if (gift->Object().ActiveSelf()) {
                opened = ToString(gift->Kind());
                gift->Claim();
            }
        }
        if (coins->Object().ActiveSelf()) {
            opened = "coins";
            coins->Claim();
        }
        lastVisit = {o, &manager->Object(), &strip->Object(), coinsObject};
        for (SkinGift* gift : gifts) {
            lastVisit.push_back(&gift->Object());
        }
        return opened;
    }

    std::vector<SceneObject*> lastVisit;
    CoinsGift* coins = nullptr;
    RecordingTrack* track = nullptr;
};

TEST_F(SkinGiftTest, GiftsTakeTurnsGiveLockedSkinsAndTurnToCoinsOnceAllIsOwned) {
    const int startCoins = Money::MoneyCount();
    // Level 3: the first gift is the hat (the rotation starts after position 0).
    EXPECT_EQ(VisitAndClaim(3), "hat");
    EXPECT_TRUE(SkinSaver::IsUnlockedHat(1));
    EXPECT_EQ(SkinSaver::SavedHatId(), 1) << "the gift is put on";
    EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::HatsKey, {}), (std::vector<int>{0, 1})) << "saved at once";
    EXPECT_EQ(track->Reported, (std::vector<SkinType>{SkinType::hat}));
    // Claimed: not again on that level.
    EXPECT_EQ(VisitAndClaim(3), "");
    // Level 6: the face gift has nothing to give (the only face is owned), so a flag comes.
    EXPECT_EQ(VisitAndClaim(6), "flag");
    const int firstFlag = SkinSaver::SavedBodyId();
    EXPECT_TRUE(firstFlag == 1 || firstFlag == 2) << firstFlag;
    EXPECT_TRUE(SkinSaver::IsUnlockedFlag(firstFlag));
    EXPECT_EQ(track->Reported, (std::vector<SkinType>{SkinType::flag}));
    // Level 9: hats and faces are all owned; the last body.
    EXPECT_EQ(VisitAndClaim(9), "flag");
    EXPECT_TRUE(SkinSaver::IsUnlockedFlag(1) && SkinSaver::IsUnlockedFlag(2));
    EXPECT_EQ(Money::MoneyCount(), startCoins);
    // Level 12: every skin is owned; the coins of a won level instead (300 + 100 x 12).
    EXPECT_EQ(VisitAndClaim(12), "coins");
    EXPECT_EQ(Money::MoneyCount(), startCoins + 1500);
    EXPECT_TRUE(track->Reported.empty());
}

TEST_F(SkinGiftTest, TheGiftShownIsTheGiftGivenAndStaysUntilDealtWith) {
    World& w = engine().GetWorld();
    SceneObject* o = w.CreateObject("SkinUnlocker");
    auto* unlocker = o->AddComponent<SkinUnlocker>();
    unlocker->SetCatalogue(catalogue());
    auto* gift = w.CreateObject("FlagGift")->AddComponent<SkinGift>();
    gift->SetCatalogue(catalogue());
    gift->SetKind(SkinType::flag);
    gift->SetParts(unlocker->GetHandle<SkinUnlocker>(), {}, {});
    ASSERT_TRUE(gift->TryOpen());
    const int shown = gift->GiftId();
    // Leaving without dealing with it keeps the same offer on the next visit.
    gift->Object().SetActive(false);
    ASSERT_TRUE(gift->TryOpen());
    EXPECT_EQ(gift->GiftId(), shown);
    gift->Claim();
    EXPECT_EQ(SkinSaver::SavedBodyId(), shown);
    EXPECT_FALSE(gift->Object().ActiveSelf());
}

} // namespace
} // namespace fb
