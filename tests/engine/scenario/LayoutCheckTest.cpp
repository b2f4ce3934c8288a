#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/scenario/LayoutCheck.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace fb {
namespace {

// A 1080 x 1920 canvas on a screen of the same size: one canvas unit is one pixel.
class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Screen().Width = 1080;
        engine.Screen().Height = 1920;
        canvas = engine.GetWorld().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        RectTransform::Ensure(*canvas)->Stretch();
    }
    SceneObject* Box(const std::string& name, SceneObject* parent, Vec2 centre, Vec2 size) {
        SceneObject* o = engine.GetWorld().CreateObject(name, parent);
        RectTransform* rt = RectTransform::Ensure(*o);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(centre);
        rt->SetSizeDelta(size);
        return o;
    }
    Text* Label(SceneObject* parent, const std::string& text, float size) {
        SceneObject* o = engine.GetWorld().CreateObject("Text", parent);
        RectTransform::Ensure(*o)->Stretch();
        auto* t = o->AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(size);
        return t;
    }
    SceneObject* ButtonAt(const std::string& name, SceneObject* parent, Vec2 centre, Vec2 size) {
        SceneObject* o = Box(name, parent, centre, size);
        o->AddComponent<Image>();
        o->AddComponent<Button>();
        return o;
    }
    Engine engine;
    SceneObject* canvas = nullptr;
};

TEST_F(LayoutCheckTest, TextsThatOverflowOrLeaveTheScreenAreNamedAndOthersPass) {
    World& w = engine.GetWorld();
    Label(Box("Fits", canvas, {540, 1500}, {600, 120}), "PLAY", 80);
    Label(Box("TooWide", canvas, {540, 1200}, {200, 120}), "RESET PROGRESS", 60);
    Label(Box("TooTall", canvas, {540, 900}, {900, 100}), "one\ntwo", 60);
    Label(Box("OffScreen", canvas, {1060, 600}, {300, 120}), "COINS", 60);
    // A count that shrinks to fit is drawn smaller in its box, on one line or on two.
    Label(Box("Coins", canvas, {540, 450}, {150, 100}), "9100200", 64)->SetShrinkToFit(true);
    Label(Box("Name", canvas, {540, 600}, {120, 60}), "Saint Helena\nand Tristan", 40)->SetShrinkToFit(true);
    SceneObject* faded = Box("Faded", canvas, {540, 300}, {100, 100});
    Label(faded, "HIDDEN BY ITS GROUP", 60);
    faded->AddComponent<CanvasGroup>()->SetAlpha(0);

    std::vector<std::string> faults = LayoutCheck::TextOverflows(w);
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_NE(faults[0].find("Canvas/TooWide/Text \"RESET PROGRESS\" needs "), std::string::npos)
        << faults[0];
    EXPECT_NE(faults[1].find("Canvas/TooTall/Text \"one\\ntwo\""), std::string::npos) << faults[1];
    EXPECT_NE(faults[2].find("Canvas/OffScreen/Text \"COINS\" runs off the 1080x1920 screen"),
              std::string::npos)
        << faults[2];
}

TEST_F(LayoutCheckTest, APanelNamesTheButtonsBelowItThatItPartlyCovers) {
    World& w = engine.GetWorld();
    SceneObject* shop = ButtonAt("ShopButton", canvas, {150, 1000}, {240, 130});
    ButtonAt("PlayButton", canvas, {540, 200}, {600, 190});
    SceneObject* panel = Box("Panel", canvas, {540, 1000}, {1080, 1920});
    ButtonAt("Shade", panel, {540, 960}, {1080, 1920}); // the panel's own backdrop
    SceneObject* card = Box("Card", panel, {540, 1000}, {900, 700});
    ButtonAt("Close", card, {850, 300}, {110, 110});
    std::vector<std::string> faults = LayoutCheck::CoveredButtons(w, *card);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "Canvas/ShopButton: 180x130 px of it under the panel");
    // The play button is clear of the card and the panel's own shade and close button are its own; a
    // button faded out is not seen at all.
    shop->AddComponent<CanvasGroup>()->SetAlpha(0);
    EXPECT_TRUE(LayoutCheck::CoveredButtons(w, *card).empty());
}

TEST_F(LayoutCheckTest, ButtonsThatPartlyOverlapAndTextsThatRunIntoButtonsAreNamed) {
    World& w = engine.GetWorld();
    ButtonAt("Shop", canvas, {150, 1400}, {240, 130});
    ButtonAt("Arrow", canvas, {100, 1300}, {75, 110});
    // A shade under a whole button (a backdrop) and a button inside another are no overlaps; nor is a
    // button's own caption, or a text the shade lies under.
    SceneObject* shade = ButtonAt("Shade", canvas, {540, 960}, {1080, 1920});
    shade->GetComponent<Image>()->SetColor({0, 0, 0, 0.6f});
    SceneObject* inside = ButtonAt("Inside", shade, {540, 300}, {200, 100});
    Label(inside, "OK", 40);
    ButtonAt("Close", canvas, {1000, 800}, {110, 110});
    Label(Box("Title", canvas, {700, 800}, {700, 100}), "WELCOME BACK!", 68);
    std::vector<std::string> faults = LayoutCheck::OverlappingButtons(w);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "Canvas/Shop and Canvas/Arrow overlap by 75x20 px");
    EXPECT_EQ(faults[1], "Canvas/Title/Text \"WELCOME BACK!\" runs into Canvas/Close");
    // An opaque cover over the whole screen (a full-screen ad) hides all of that; what lies on it counts.
    SceneObject* cover = Box("Cover", canvas, {540, 960}, {1080, 1920});
    cover->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.97f});
    ButtonAt("AdClose", cover, {900, 1700}, {140, 140});
    Label(Box("AdTitle", cover, {700, 1700}, {400, 100}), "TURBO KARTS", 60);
    faults = LayoutCheck::OverlappingButtons(w);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "Canvas/Cover/AdTitle/Text \"TURBO KARTS\" runs into Canvas/Cover/AdClose");
}

} // namespace
} // namespace fb
