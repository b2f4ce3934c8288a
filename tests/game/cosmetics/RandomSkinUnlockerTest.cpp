#include <memory>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/cosmetics/CosmeticsFixture.hpp"
#include "game/cosmetics/RandomSkinUnlocker.hpp"
#include "game/cosmetics/SkinPack.hpp"
#include "game/progress/Money.hpp"

namespace fb {
namespace {

// The fixture catalogue: bodies red, blue, green; hats none, cap; face plain. Here a second and third
// face are added and the reserved pack holds the blue body, the cap and the third face.
class RandomSkinUnlockerTest : public test::CosmeticsTest {
protected:
    void SetUp() override {
        CosmeticsTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            catalogue().AllFaces.push_back(std::make_shared<FaceSkin>(
                std::vector<SpritePtr>{MakeSprite("e")}, std::vector<SpritePtr>{MakeSprite("m")}));
        }
        auto pack = std::make_shared<SkinPack>();
        pack->BodyPackSkin = catalogue().AllFlags[1];
        pack->HatPackSkin = catalogue().AllHats[1];
        pack->FacePackSkin = catalogue().AllFaces[2];
        World& world = engine().GetWorld();
        SceneObject* o = world.CreateObject("Random");
        price = world.CreateObject("Price", o)->AddComponent<Text>();
        buy = world.CreateObject("Buy", o)->AddComponent<Button>();
        notEnough = world.CreateObject("NotEnough", o);
        unlocker = o->AddComponent<RandomSkinUnlocker>();
        unlocker->SetCatalogue(catalogue());
        unlocker->SetPremialPack(pack);
        unlocker->SetParts(price->GetHandle<Text>(), buy->GetHandle<Button>(), notEnough->GetHandle());
        engine().RunFrames(1);
    }

    Text* price = nullptr;
    Button* buy = nullptr;
    SceneObject* notEnough = nullptr;
    RandomSkinUnlocker* unlocker = nullptr;
};

TEST_F(RandomSkinUnlockerTest, PriceRisesWithEveryPurchaseAndGreysOverWhenShort) {
    const int prices[] = {1000, 1200, 1400, 1600, 1800};
    for (int n = 0; n < 5; ++n) {
        SaveStore::SaveInt("RandomSkinPurchasesCount", n);
        EXPECT_EQ(unlocker->CalculatePrice(), prices[n]);
    }
    SaveStore::SaveInt("RandomSkinPurchasesCount", 2);
    Money::SetMoneyCount(1399);
    EXPECT_EQ(price->GetText(), "1400 <sprite name=coin>");
    EXPECT_TRUE(notEnough->ActiveSelf());
    Money::SetMoneyCount(1400);
    EXPECT_FALSE(notEnough->ActiveSelf());
}

TEST_F(RandomSkinUnlockerTest, DrawsFacesAndHatsFirstThenBodiesAndNeverTheReservedItems) {
    Money::SetMoneyCount(100000);
    // Face 1 is the only face to win; hats have none left but the reserved cap.
    ASSERT_TRUE(unlocker->UnlockRandomSkin());
    EXPECT_EQ(SkinSaver::SavedBodyFaces(), (std::vector<int>{0, 1}));
    EXPECT_EQ(SkinSaver::SavedFaceId(), 1);
    EXPECT_EQ(Money::MoneyCount(), 99000);
    EXPECT_EQ(SaveStore::LoadIntList("SavedBodyFacesArray", {}), (std::vector<int>{0, 1}));
    // Then the green body, and nothing after it: the blue one is the pack's.
    ASSERT_TRUE(unlocker->UnlockRandomSkin());
    EXPECT_EQ(SkinSaver::SavedBodyFlags(), (std::vector<int>{0, 2}));
    EXPECT_EQ(Money::MoneyCount(), 97800);
    EXPECT_FALSE(buy->Object().ActiveSelf());
    EXPECT_FALSE(unlocker->UnlockRandomSkin());
    EXPECT_EQ(Money::MoneyCount(), 97800);
    EXPECT_EQ(RandomSkinUnlocker::PurchasesCount(), 2);
}

} // namespace
} // namespace fb
