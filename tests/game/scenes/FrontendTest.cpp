#include <gtest/gtest.h>

#include "engine/animation/Animator.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiPointer.hpp"
#include "game/ads/RewardButtonStatus.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinSaver.hpp"
#include "game/cosmetics/SkinsListLoader.hpp"
#include "game/frontend/ScalePanelForBanner.hpp"
#include "game/frontend/vantor/TermsAndATT.hpp"
#include "game/progress/Level.hpp"
#include "game/progress/Money.hpp"
#include "game/scenes/GameScenes.hpp"
#include "platform/ads/MaxSdk.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

class MenuTest : public ::testing::Test {
protected:
    void Open() {
        RegisterGameScenes(engine.GetWorld());
        engine.GetWorld().LoadSceneNow("Menu");
        engine.RunFrames(1);
    }
    static std::string TextUnder(const std::string& name) {
        SceneObject* o = World::Current().FindObject(name);
        return o ? o->GetComponentInChildren<Text>()->GetText() : "";
    }
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 3}};
};

TEST_F(MenuTest, ShowsTheNextLevelAndFollowsTheBalance) {
    Settings::SetInt(Level::Key, 2);
    Open();
    EXPECT_EQ(TextUnder("LevelLabel"), "LEVEL 3");
    EXPECT_EQ(TextUnder("CoinAmount"), "100");
    Money::SetMoneyCount(340);
    EXPECT_EQ(TextUnder("CoinAmount"), "340");
}

TEST_F(MenuTest, PlayFadesOutAndLoadsTheBattleHalfASecondLater) {
    Open();
    World& w = engine.GetWorld();
    EXPECT_EQ(w.FindObject("Fader"), nullptr);
    w.FindObject("PlayButton")->GetComponent<Button>()->Click();
    engine.RunFrames(1);
    SceneObject* fader = w.FindObject("Fader");
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->GetComponent<Animator>()->CurrentState(), "Fade");
    engine.RunSeconds(0.4);
    EXPECT_EQ(w.ActiveScene(), "Menu");
    engine.RunSeconds(0.2);
    EXPECT_EQ(w.ActiveScene(), "Gameplay");
}

// A shop cell offers the use button for an owned hat and only says WORN for the worn one: a tap where
// the use button sits reaches the button on the first and not on the second.
TEST_F(MenuTest, TheWornShopCellOffersNoUseButton) {
    Open();
    World& w = engine.GetWorld();
    w.FindObject("ConsentAcceptButton")->GetComponent<Button>()->Click();
    Money::SetMoneyCount(5000);
    w.FindObject("ShopButton")->GetComponent<Button>()->Click();
    engine.RunSeconds(1);
    auto* list = w.FindObject("HatList")->GetComponent<SkinsListLoader>();
    ASSERT_GE(list->Items().size(), 2u);
    SkinBuyElement* bare = list->Items()[0].Get();
    SkinBuyElement* crown = list->Items()[1].Get();
    crown->UnlockButton()->Click();
    engine.RunFrames(1);
    ASSERT_EQ(SkinSaver::SavedHatId(), 1);
    // Laid out as the next drawn frame will be (a headless run lays out only when it draws).
    w.FindObject("PopUpCanvas")->GetComponent<Canvas>()->UpdateLayout();
    auto tapReaches = [](SkinBuyElement* cell) {
        SceneObject* use = cell->Object().FindChild("UseButton");
        Graphic* hit = UiPointer::Raycast(use->GetComponent<RectTransform>()->ScreenRect().Center());
        for (SceneObject* o = hit ? &hit->Object() : nullptr; o; o = o->Parent()) {
            if (o == use) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(bare->IsPurchased() && !bare->IsInUseByPlayer());
    EXPECT_TRUE(tapReaches(bare));
    EXPECT_TRUE(crown->IsInUseByPlayer());
    EXPECT_FALSE(tapReaches(crown));
    EXPECT_EQ(TextUnder("WornMarker"), "\u2713 WORN");
}

// A locked item's unlock button offers the ad only while a video can be had, and says why not; once the
// coins cover the price it buys with them whatever the ads do, and short of them again it says why again.
TEST(ShopUnlock, TheAdOfferIsUnusableWithoutAVideoAndSaysWhy) {
    using Why = RewardButtonStatus::Unavailable;
    struct Case {
        const char* Profile;
        bool Offline;
        Why First;
        bool LoadsLater;
    };
    for (const Case& c : {Case{"no-fill", false, Why::NoVideo, false}, Case{"", true, Why::Offline, false},
                          Case{"slow", false, Why::Loading, true}}) {
        SCOPED_TRACE(c.Profile);
        test::TempDir dir;
        Engine engine{{.DataDir = dir.Path(), .Seed = 3, .Offline = c.Offline, .AdProfile = c.Profile}};
        RegisterGameScenes(engine.GetWorld());
        engine.GetWorld().LoadSceneNow("Menu");
        engine.RunFrames(1);
        World& w = engine.GetWorld();
        w.FindObject("ConsentAcceptButton")->GetComponent<Button>()->Click();
        w.FindObject("ShopButton")->GetComponent<Button>()->Click();
        // Past the first load's answer (a failure comes within a few seconds).
        engine.RunSeconds(3);
        auto* list = w.FindObject("HatList")->GetComponent<SkinsListLoader>();
        ASSERT_GE(list->Items().size(), 3u);
        SkinBuyElement* crown = list->Items()[1].Get();
        Button* unlock = crown->UnlockButton();
        Text* caption = crown->UnlockableByAdsMarker()->FindChild("Free")->GetComponentInChildren<Text>();
        ASSERT_TRUE(crown->UnlockableByAdsMarker()->ActiveInHierarchy()) << "the coins do not cover it";
        EXPECT_FALSE(unlock->IsInteractable());
        EXPECT_EQ(caption->GetText(), RewardButtonStatus::ReasonText(c.First));

        Money::SetMoneyCount(5000);
        engine.RunFrames(1);
        EXPECT_TRUE(unlock->IsInteractable()) << "the coins buy it";
        Money::SetMoneyCount(100);
        engine.RunFrames(2);
        EXPECT_FALSE(unlock->IsInteractable());
        EXPECT_EQ(caption->GetText(), RewardButtonStatus::ReasonText(c.First));

        engine.RunSeconds(MaxSdk::Instance()->Settings().SlowLoadSeconds + 1);
        EXPECT_EQ(unlock->IsInteractable(), c.LoadsLater);
        if (c.LoadsLater) {
            EXPECT_EQ(caption->GetText(), "FREE <sprite name=ad>");
            unlock->Click();
            engine.RunFrames(1);
            EXPECT_TRUE(MaxSdk::Instance()->ShowingAd()) << "a tap shows the video";
        }
    }
}

// The menu's ball wearing a hat as tall as a hat can be (its whole canvas: no hat draws above it), in
// every pose of its idle, stays under the LEVEL label at phone and tablet sizes, with the banner shown,
// and its shadow stays over the gift strip.
TEST(MenuBall, ATallHatStaysUnderTheLevelLabel) {
    struct Size {
        int Width, Height;
    };
    const Size sizes[] = {{1080, 1920}, {540, 960}, {1080, 2400}, {1536, 2048}};
    for (const Size& size : sizes) {
        test::TempDir dir;
        Engine engine{{.DataDir = dir.Path(), .Seed = 3}};
        ScreenState& screen = engine.Screen();
        screen.Width = size.Width;
        screen.Height = size.Height;
        screen.Dpi = 440.0f * float(std::min(size.Width, size.Height)) / 1080.0f;
        screen.SafeArea = {0, 0, float(size.Width), float(size.Height)};
        Settings::SetInt("HatId", SkinArray::Instance().HatCount() - 1);
        // The terms were accepted on an earlier start: nothing holds the loader back.
        Settings::SetInt(VantorAds::TermsAndATT::TermsAcceptedKey, 1);
        RegisterGameScenes(engine.GetWorld());
        engine.GetWorld().LoadSceneNow(StartScene());
        // Through the loader to the menu; the banner comes in and the menu shrinks above it.
        engine.RunSeconds(6);
        World& w = engine.GetWorld();
        ASSERT_EQ(w.ActiveScene(), "Menu");
        const std::string at = std::to_string(size.Width) + "x" + std::to_string(size.Height);
        ASSERT_NE(w.FindObject("AdBanner"), nullptr) << at;
        SceneObject* ball = w.FindObject("MenuBall");
        SpriteRenderer* hat = ball->FindChild("Hat")->GetComponent<SpriteRenderer>();
        SpriteRenderer* shadow = ball->FindChild("Shadow")->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(hat->GetSprite() && shadow->GetSprite()) << at;
        // Screen heights, origin at the bottom: the hat's highest, the shadow's lowest.
        auto extent = [](const SpriteRenderer* r, bool top) {
            Vec3 corners[4];
            r->WorldCorners(corners);
            float y = top ? -1e9f : 1e9f;
            for (const Vec3& c : corners) {
                float s = Camera::Main()->WorldToScreen(c).y;
                y = top ? std::max(y, s) : std::min(y, s);
            }
            return y;
        };
        float hatTop = -1e9f;
        float shadowBottom = 1e9f;
        for (int frame = 0; frame < 240; ++frame) {
            engine.RunFrames(1);
            hatTop = std::max(hatTop, extent(hat, true));
            shadowBottom = std::min(shadowBottom, extent(shadow, false));
        }
        w.FindObject("MenuCanvas")->GetComponent<Canvas>()->UpdateLayout();
        const float label = w.FindObject("LevelLabel")->GetComponent<RectTransform>()->ScreenRect().y;
        const Rect strip = w.FindObject("GiftStrip")->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_LT(hatTop, label) << at << ": the hat reaches " << hatTop << " px, the label starts at "
                                 << label;
        EXPECT_GT(shadowBottom, strip.y + strip.height) << at << ": the shadow over the gift strip";
    }
}

// A phone of this size (440 dpi on a 1080-pixel short side), its whole screen safe.
void PhoneScreen(Engine& engine, int width, int height) {
    ScreenState& screen = engine.Screen();
    screen.Width = width;
    screen.Height = height;
    screen.Dpi = 440.0f * float(std::min(width, height)) / 1080.0f;
    screen.SafeArea = {0, 0, float(width), float(height)};
}

// Through the loader to the menu, the terms accepted on an earlier start, until the banner shows.
void OpenMenu(Engine& engine) {
    Settings::SetInt(VantorAds::TermsAndATT::TermsAcceptedKey, 1);
    RegisterGameScenes(engine.GetWorld());
    engine.GetWorld().LoadSceneNow(StartScene());
    engine.RunSeconds(6);
    ASSERT_EQ(engine.GetWorld().ActiveScene(), "Menu");
    ASSERT_NE(engine.GetWorld().FindObject("AdBanner"), nullptr);
}

// What a portrait phone shows a card's smallest texts at (a shop item's "need 2000": 24 canvas units,
// 8.7 dp), less a little.
constexpr float SmallestTextDp = 8.5f;

// Every drawn text of the card reads at SmallestTextDp or more, and the card lies on the screen above the
// banner; the answer is how many texts were looked at.
int ExpectReadableAboveBanner(World& world, SceneObject& card) {
    world.FindObject("PopUpCanvas")->GetComponent<Canvas>()->UpdateLayout();
    const float scale = card.GetComponentInParent<Canvas>()->ScaleFactor();
    int texts = 0;
    for (Text* text : card.GetComponentsInChildren<Text>()) {
        if (text->IsActive() && !text->GetText().empty()) {
            ++texts;
            EXPECT_GE(float(text->PixelSize(scale)) / Screen::Density(), SmallestTextDp)
                << text->Object().Name() << " " << text->GetText();
        }
    }
    const Rect drawn = card.GetComponent<RectTransform>()->ScreenRect();
    const float banner = ScalePanelForBanner::DefaultBannerHeight * Screen::Density();
    EXPECT_GE(drawn.x, 0);
    EXPECT_LE(drawn.x + drawn.width, float(Screen::Width()) + 0.5f);
    EXPECT_GE(drawn.y, banner - 0.5f);
    EXPECT_LE(drawn.y + drawn.height, float(Screen::Height()) + 0.5f);
    return texts;
}

// The shop reads on every screen at the sizes its texts were written for on a portrait phone: on the
// short landscape strips the card is laid out anew rather than squeezed to a fifth of that. The card
// stays on the screen above the banner through turns of the screen while it is open; back on a portrait
// screen it is as authored.
TEST(ShopLayout, EveryTextReadsAtAPhoneSizeAndTheCardStaysAboveTheBanner) {
    struct Size {
        int Width, Height;
        bool Landscape;
    };
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 3}};
    PhoneScreen(engine, 390, 844);
    OpenMenu(engine);
    World& w = engine.GetWorld();
    w.FindObject("ShopButton")->GetComponent<Button>()->Click();
    engine.RunSeconds(1);
    SceneObject* card = w.FindObject("ShopPanelCard");
    RectTransform* hats = w.FindObject("HatsTab")->GetComponent<RectTransform>();
    const Vec2 hatsInPortrait = hats->AnchoredPosition();
    const Size sizes[] = {{844, 390, true},   {2000, 400, true},   {1080, 1080, true},
                          {1920, 1080, true}, {1080, 1920, false}, {390, 844, false}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.Width) + "x" + std::to_string(size.Height));
        PhoneScreen(engine, size.Width, size.Height);
        engine.RunFrames(2);
        EXPECT_GT(ExpectReadableAboveBanner(w, *card), 20);
        EXPECT_EQ(hats->AnchoredPosition() == hatsInPortrait, !size.Landscape) << "the tabs' row or column";
        if (!size.Landscape) {
            EXPECT_EQ(card->GetComponent<RectTransform>()->SizeDelta().x, 900);
            EXPECT_EQ(card->GetComponent<RectTransform>()->SizeDelta().y, 1560);
        }
    }
}

// The other cards on the landscape strips: the settings (two columns of rows there) read at a phone's
// size, and a plain pop-up (the data consent, which fits the gap) is drawn as large as on a portrait phone
// instead of at the strip's smaller canvas units.
TEST(LandscapeCards, SettingsAndAPopUpReadAtAPhoneSizeOnTheStrips) {
    auto smallestDp = [](SceneObject& card) {
        const float scale = card.GetComponentInParent<Canvas>()->ScaleFactor();
        float smallest = 1e9f;
        for (Text* text : card.GetComponentsInChildren<Text>()) {
            if (text->IsActive() && !text->GetText().empty()) {
                smallest = std::min(smallest, float(text->PixelSize(scale)) / Screen::Density());
            }
        }
        return smallest;
    };
    for (auto [width, height] : {std::pair{844, 390}, std::pair{2000, 400}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        test::TempDir dir;
        Engine engine{{.DataDir = dir.Path(), .Seed = 3}};
        PhoneScreen(engine, height, width);
        OpenMenu(engine);
        World& w = engine.GetWorld();
        SceneObject* consent = w.FindObject("ConsentPanelCard");
        ASSERT_TRUE(consent && consent->ActiveInHierarchy());
        const float portrait = smallestDp(*consent);
        PhoneScreen(engine, width, height);
        engine.RunFrames(2);
        EXPECT_GT(ExpectReadableAboveBanner(w, *consent), 2);
        EXPECT_GE(smallestDp(*consent), portrait * 0.95f) << "as on the phone held upright";
        w.FindObject("ConsentAcceptButton")->GetComponent<Button>()->Click();
        w.FindObject("SettingsButton")->GetComponent<Button>()->Click();
        engine.RunFrames(3);
        EXPECT_GT(ExpectReadableAboveBanner(w, *w.FindObject("SettingsCard")), 10);
    }
}

TEST_F(MenuTest, FirstMenuMovesTheOlderReleasesOwnershipOnce) {
    Settings::SetInt("HatsCount", 2);
    Settings::SetInt("UnlockedBodes_0", 0);
    Settings::SetInt("UnlockedBodes_1", 5);
    SkinSaver::Unload();
    Open();
    EXPECT_TRUE(Settings::HasKey("CONVERT_SKIN"));
    EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::BodiesKey, {}), (std::vector<int>{0, 5}));
    EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::HatsKey, {}), (std::vector<int>{0, 1}));
    // A later visit to the menu converts nothing again.
    engine.GetWorld().LoadSceneNow("Menu");
    engine.RunFrames(2);
    EXPECT_EQ(SaveStore::LoadIntList(SkinSaver::BodiesKey, {}), (std::vector<int>{0, 5}));
}

} // namespace
} // namespace fb
