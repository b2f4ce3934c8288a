/*
 * Checks the helpers that fit the interface to a screen: safe area and banner insets, a layout
 * that scales to a short or wide panel, a grid's content height, animated scrolling and a delayed
 * fade. Tests build small trees of rect transforms, run frames or seconds, and then read the
 * resulting rectangles, positions or colours. The safe area offsets and the grid fit are called
 * directly and need no frame. Positions reached over time are compared with a tolerance, since
 * they depend on where the frames fall.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/GridLayout.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/frontend/FitContentObject.hpp"
#include "game/frontend/KeepLayoutHeight.hpp"
#include "game/frontend/LayoutRoller.hpp"
#include "game/frontend/PinToSafeArea.hpp"
#include "game/frontend/ScalePanelForBanner.hpp"
#include "game/frontend/SmoothAppearance.hpp"

namespace fb {
namespace {

class LayoutTest : public ::testing::Test {
protected:
    // Goes through Ensure because a plain scene object is not relied on to have a rect transform.
    // Without a parent the object is a root.
    RectTransform* UiObject(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject* o = engine.GetWorld().CreateObject(name, parent);
        return RectTransform::Ensure(*o);
    }
    Engine engine{{.Seed = 1}};
};

TEST_F(LayoutTest, SafeAreaInsetsEachEdgeByItsSide) {
    struct Case {
        Rect Safe;
        Vec2 Min, Max;
    };
    // Min holds the insets from the left and bottom, Max the negated insets from the right and
    // top. In the second case the area ends at 50 + 2070 = 2120 of 2220, which leaves 100 at the
    // top and 50 at the bottom.
    const Case cases[] = {{{0, 100, 1080, 2020}, {0, 100}, {0, -100}},
                          {{0, 50, 1080, 2070}, {0, 50}, {0, -100}},
                          {{40, 0, 1000, 2220}, {40, 0}, {-40, 0}}};
    for (const Case& c : cases) {
        PinToSafeArea::Offsets o = PinToSafeArea::OffsetsFor(c.Safe, 1080, 2220, 1);
        EXPECT_EQ(o.Min.x, c.Min.x);
        EXPECT_EQ(o.Min.y, c.Min.y);
        EXPECT_EQ(o.Max.x, c.Max.x);
        EXPECT_EQ(o.Max.y, c.Max.y);
    }
}

TEST_F(LayoutTest, BannerInsetLiftsTheBottomEdgeByTheBannerInCanvasUnits) {
    engine.Screen().Height = 1600;
    engine.Screen().Dpi = 320; // density 2
    // The source is a plain function giving a height of 50, so no real banner has to be loaded.
    ScalePanelForBanner::SetBannerSource({.Loaded = nullptr, .AdaptiveHeight = [] { return 50.0f; }});
    RectTransform* panel = UiObject("Panel");
    panel->Stretch();
    auto* inset = panel->Object().AddComponent<ScalePanelForBanner>();
    EXPECT_FLOAT_EQ(inset->BannerHeight(), 120) << "50 x 2 / 1600 x 1920";
    engine.RunFrames(1);
    // Losing 120 in height while the centre moves up by half of that leaves the top edge in place
    // and lifts only the bottom one.
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, 60);
    EXPECT_FLOAT_EQ(panel->SizeDelta().y, -120);
    EXPECT_FLOAT_EQ(inset->BannerHeight(25), 60) << "an override replaces the banner's own height";
}

// A panel shorter than its layout's height shows the whole layout scaled down: its corners stay on the
// panel's corners, and a row anchored to the top and one to the bottom keep their distance in layout units.
TEST_F(LayoutTest, AShortPanelShowsTheWholeLayoutScaledToItsHeight) {
    struct Case {
        float Height, Scale;
    };
    // The scale is the panel height over the design height, capped at 1: 1602 / 1780 = 0.9 and 890
    // / 1780 = 0.5. A taller panel does not enlarge the layout.
    const Case cases[] = {{2000, 1}, {1780, 1}, {1602, 0.9f}, {890, 0.5f}};
    for (const Case& c : cases) {
        RectTransform* panel = UiObject("Panel");
        panel->SetSizeDelta({1080, c.Height});
        RectTransform* layout = UiObject("Layout", &panel->Object());
        auto* keep = layout->Object().AddComponent<KeepLayoutHeight>();
        keep->SetDesignHeight(1780);
        RectTransform* top = UiObject("Top", &layout->Object());
        top->SetAnchors({0.5f, 1}, {0.5f, 1});
        top->SetAnchoredPosition({0, -100});
        RectTransform* bottom = UiObject("Bottom", &layout->Object());
        bottom->SetAnchors({0.5f, 0}, {0.5f, 0});
        bottom->SetAnchoredPosition({0, 100});
        engine.RunFrames(1);
        EXPECT_NEAR(keep->AppliedScale(), c.Scale, 1e-4) << c.Height;
        // CanvasRect includes the scale, so a match means the layout was made larger in its own
        // units to make up for it: at scale 0.5 it has to be 2160 wide to cover 1080.
        Rect seen = layout->CanvasRect();
        Rect whole = panel->CanvasRect();
        EXPECT_NEAR(seen.x, whole.x, 0.01) << c.Height;
        EXPECT_NEAR(seen.width, whole.width, 0.01) << c.Height;
        EXPECT_NEAR(seen.y, whole.y, 0.01) << c.Height;
        EXPECT_NEAR(seen.height, whole.height, 0.01) << c.Height;
        // The rows sit 100 inside each edge, so their distance is the layout height less 200,
        // times the scale: 1800 at 2000, and 1580 x 0.5 = 790 at 890.
        const float gap = top->CanvasRect().Center().y - bottom->CanvasRect().Center().y;
        EXPECT_NEAR(gap, (std::max(c.Height, 1780.0f) - 200) * c.Scale, 0.05) << c.Height;
        engine.GetWorld().Destroy(&panel->Object());
        // Gives the destroyed panel a frame to go before the next case builds objects with the
        // same names.
        engine.RunFrames(1);
    }
}

// On a wide panel the layout keeps its maximum width, centred, so rows anchored to its sides stay near the
// middle; a narrower panel is covered edge to edge as before, scaled or not.
TEST_F(LayoutTest, AWidePanelKeepsTheLayoutToItsMaximumWidthAroundTheMiddle) {
    struct Case {
        float Width, Height, SeenWidth;
    };
    // The 1600 limit is in layout units, so it shrinks with the scale: at height 890 it shows as
    // 800. A panel 1400 wide would need 2800 units and is limited, while one 700 wide needs 1400
    // and is covered in full.
    const Case cases[] = {
        {1080, 2000, 1080}, {3000, 2000, 1600}, {3000, 890, 800}, {1400, 890, 800}, {700, 890, 700}};
    for (const Case& c : cases) {
        RectTransform* panel = UiObject("Panel");
        panel->SetSizeDelta({c.Width, c.Height});
        RectTransform* layout = UiObject("Layout", &panel->Object());
        auto* keep = layout->Object().AddComponent<KeepLayoutHeight>();
        keep->SetDesignHeight(1780);
        keep->SetMaxWidth(1600);
        RectTransform* side = UiObject("Side", &layout->Object());
        side->SetAnchors({0, 1}, {0, 1});
        side->SetAnchoredPosition({150, -100});
        engine.RunFrames(1);
        Rect seen = layout->CanvasRect();
        Rect whole = panel->CanvasRect();
        EXPECT_NEAR(seen.width, c.SeenWidth, 0.01) << c.Width << "x" << c.Height;
        EXPECT_NEAR(seen.Center().x, whole.Center().x, 0.01) << c.Width << "x" << c.Height;
        // Measured from the layout's own left edge and not the panel's, so the row stays 150 units
        // in, or 75 on the canvas at half scale.
        EXPECT_NEAR(side->CanvasRect().Center().x - seen.x, 150 * keep->AppliedScale(), 0.05)
            << c.Width << "x" << c.Height;
        engine.GetWorld().Destroy(&panel->Object());
        engine.RunFrames(1);
    }
}

TEST_F(LayoutTest, GridFitCountsRowsWithSpacingAndTopPadding) {
    RectTransform* content = UiObject("Content");
    // The height of 10 is only a starting value that Fit must replace. At a width of 1000, three
    // cells take 3 x 300 + 2 x 10 = 920 and a fourth does not fit, so seven cells need three rows.
    content->SetSizeDelta({1000, 10});
    auto* grid = content->Object().AddComponent<GridLayout>();
    grid->SetCellSize({300, 200});
    grid->SetSpacing({10, 20});
    grid->SetPadding({.Top = 15});
    for (int i = 0; i < 7; ++i) {
        UiObject("Cell", &content->Object());
    }
    auto* fit = content->Object().AddComponent<FitContentObject>();
    fit->SetContent(content->GetHandle<RectTransform>());
    fit->SetGrid(grid->GetHandle<GridLayout>());
    fit->Fit();
    // Each row counts its spacing, the last one included, and the top padding is added once: 3 x
    // 220 + 15 = 675.
    EXPECT_FLOAT_EQ(content->Height(), 3 * (200 + 20) + 15);
    EXPECT_FLOAT_EQ(content->Width(), 1000);
}

TEST_F(LayoutTest, ASecondRollStartsFromWhereTheFirstHasGot) {
    RectTransform* content = UiObject("Content");
    auto* roller = content->Object().AddComponent<LayoutRoller>();
    roller->SetLayoutContent(content->GetHandle<RectTransform>());
    roller->RollTo(600);
    engine.RunSeconds(0.5);
    float halfway = content->AnchoredPosition().y;
    EXPECT_NEAR(halfway, 300, 20);
    roller->RollTo(0);
    engine.RunSeconds(0.5);
    // Halfway from about 300 to 0 is about 150. Had the second roll started from the first one's
    // target of 600, the position would be near 300 here.
    EXPECT_NEAR(content->AnchoredPosition().y, halfway / 2, 20);
    engine.RunSeconds(0.6);
    EXPECT_EQ(content->AnchoredPosition().y, 0) << "ends exactly on the target after about a second";
}

TEST_F(LayoutTest, FadeInWaitsItsTimerUntappableThenFadesOverASecond) {
    SceneObject* o = engine.GetWorld().CreateObject("Graphic");
    RectTransform::Ensure(*o);
    auto* image = o->AddComponent<Image>();
    // Kept inactive while the fade gets its graphic and timer, so that activation finds it fully
    // set up.
    o->SetActive(false);
    auto* fade = o->AddComponent<SmoothAppearance>();
    fade->SetGraphic(image->GetHandle<Graphic>());
    fade->SetTimer(0.5f);
    o->SetActive(true);
    // No frame has run yet: taps have to be blocked on activation itself, or an invisible graphic
    // could be pressed.
    EXPECT_TRUE(image->IgnoresTaps());
    engine.RunSeconds(0.4);
    EXPECT_EQ(image->GetColor().a, 0);
    engine.RunSeconds(0.6);
    // One second in, the 0.5 second wait is over and the fade is about half done. Taps stay
    // blocked until it ends at about 1.5 seconds.
    EXPECT_GT(image->GetColor().a, 0.3f);
    EXPECT_TRUE(image->IgnoresTaps());
    engine.RunSeconds(0.6);
    EXPECT_FALSE(image->IgnoresTaps());
    // The expected colour borrows the actual alpha, so this compares only red, green and blue,
    // which the fade must leave untouched.
    EXPECT_EQ(image->GetColor(), (Color{1, 1, 1, image->GetColor().a}));
}

} // namespace
} // namespace fb
