/*
 * Checks the arithmetic that turns anchors, pivot, size and offsets into rectangles, with expected
 * numbers worked out by hand. Coordinates start at the bottom left and y grows upwards. LayoutRect
 * gives canvas units before object scale, CanvasRect includes the scale of parents, and ScreenRect
 * is in pixels. Results are read straight after the setters, without running a frame.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/GridLayout.hpp"
#include "engine/ui/RectTransform.hpp"

namespace fb {
namespace {

// Allows a thousandth of a unit for float rounding.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

class RectLayout : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Screen().Width = 540;
        engine.Screen().Height = 1110; // a tall phone: the canvas is 1080 x 2220 units
        SceneObject* root = engine.GetWorld().CreateObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        canvasRect = root->GetComponent<RectTransform>();
    }
    RectTransform* Child(RectTransform* parent, const char* name) {
        return RectTransform::Ensure(*engine.GetWorld().CreateObject(name, &parent->Object()));
    }
    Engine engine;
    Canvas* canvas = nullptr;
    RectTransform* canvasRect = nullptr;
};

TEST_F(RectLayout, CanvasMatchesTheWidthByDefault) {
    // 540 pixels over 1080 units give 0.5, and 1110 pixels at that scale make a canvas 2220 units
    // high.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    ExpectRect(canvasRect->LayoutRect(), 0, 0, 1080, 2220);
    canvas->SetMatch(1);
    // A match of 1 scales by height instead, against a reference of 1920 units.
    EXPECT_NEAR(canvas->ScaleFactor(), 1110.0f / 1920.0f, 1e-5f);
}

TEST_F(RectLayout, AnchorsPivotAndOffsetsPlaceTheRect) {
    RectTransform* panel = Child(canvasRect, "Panel");
    panel->SetAnchors({0, 1}, {1, 1}); // a bar along the top edge
    panel->SetPivot({0.5f, 1});
    panel->SetSizeDelta({-100, 200});
    panel->SetAnchoredPosition({0, -20});
    // The anchors span the full 1080, so the width is 1080 - 100 = 980. The pivot, at the middle
    // of the top edge, sits at (540, 2220 - 20), which puts the left side at 540 - 490 = 50 and
    // the bottom at 2200 - 200 = 2000.
    ExpectRect(panel->LayoutRect(), 50, 2000, 980, 200);
    EXPECT_EQ(panel->OffsetMin(), (Vec2{50, -220}));
    EXPECT_EQ(panel->OffsetMax(), (Vec2{-50, -20}));

    // Moving one corner leaves the other where it was.
    panel->SetOffsetMin({0, -300});
    // The top right corner stays at (1030, 2200) while the bottom left moves to (0, 2220 - 300),
    // leaving 1030 by 280.
    ExpectRect(panel->LayoutRect(), 0, 1920, 1030, 280);

    RectTransform* icon = Child(panel, "Icon");
    icon->SetAnchors({1, 0}, {1, 0});
    icon->SetPivot({1, 0});
    icon->SetSizeDelta({64, 64});
    icon->SetAnchoredPosition({-10, 10});
    // The panel's bottom right corner is (1030, 1920). Moved by (-10, 10) it gives (1020, 1930)
    // for the icon's own bottom right corner, so its left side is 1020 - 64 = 956.
    ExpectRect(icon->LayoutRect(), 956, 1930, 64, 64);
    // Screen pixels are canvas units times the scale factor.
    ExpectRect(icon->ScreenRect(), 478, 965, 32, 32);
}

TEST_F(RectLayout, ScaleOfAParentScalesItsChildrenAboutItsPivot) {
    RectTransform* panel = Child(canvasRect, "Panel");
    panel->SetSizeDelta({400, 400}); // centred at (540, 1110)
    RectTransform* inner = Child(panel, "Inner");
    inner->Stretch();
    inner->SetOffsetMin({100, 100});
    panel->Object().SetLocalScale({0.5f, 0.5f, 1});
    // Unscaled, the inner rect runs from (440, 1010) to (740, 1310), which is -100 to +200 from
    // the panel's pivot on both axes. Half of that is -50 to +100, so it starts at (490, 1060) and
    // measures 150.
    ExpectRect(inner->CanvasRect(), 490, 1060, 150, 150);
    Vec2 back = inner->FromCanvas(inner->ToCanvas({500, 1000}));
    EXPECT_NEAR(back.x, 500, 1e-3f);
    EXPECT_NEAR(back.y, 1000, 1e-3f);
}

TEST_F(RectLayout, BannerInsetLiftsTheBottomEdgeOfAStretchedPanel) {
    RectTransform* panel = Child(canvasRect, "Panel");
    panel->Stretch();
    const float h = 120;
    panel->SetAnchoredPosition({0, h * 0.5f});
    panel->SetSizeDelta({0, -h});
    // The height shrinks by 120 to 2100 and the centre rises by 60 to 1170, so the bottom is at
    // 120 and the top stays at 2220. Shifting by half the inset is right only for a pivot in the
    // middle.
    ExpectRect(panel->LayoutRect(), 0, h, 1080, 2220 - h);
}

TEST_F(RectLayout, SafeAreaOffsetsMoveEachEdgeInByItsInset) {
    // A 1080 x 2220 screen with 50 px cut at the bottom and 100 px at the top, at k = 1.
    engine.Screen().Width = 1080;
    engine.Screen().Height = 2220;
    Rect safe{0, 50, 1080, 2070};
    RectTransform* panel = Child(canvasRect, "Safe");
    panel->Stretch();
    float k = canvasRect->Width() / 1080.0f;
    panel->SetOffsetMin({k * safe.x, k * safe.y});
    // The upper offsets point inwards when negative: the safe area ends at 50 + 2070 = 2120, which
    // is 100 below the top.
    panel->SetOffsetMax({-k * (1080 - (safe.x + safe.width)), -k * (2220 - (safe.y + safe.height))});
    EXPECT_EQ(panel->OffsetMin(), (Vec2{0, 50}));
    EXPECT_EQ(panel->OffsetMax(), (Vec2{0, -100}));
    ExpectRect(panel->ScreenRect(), 0, 50, 1080, 2070);
}

TEST_F(RectLayout, GridPlacesActiveChildrenRowByRowFromTheTopLeft) {
    RectTransform* content = Child(canvasRect, "Content");
    content->SetAnchors({0, 1}, {0, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta({1000, 1000});
    auto* grid = content->Object().AddComponent<GridLayout>();
    grid->SetCellSize({300, 200});
    grid->SetSpacing({20, 10});
    grid->SetPadding({10, 10, 30, 0});
    RectTransform* cells[5];
    for (auto*& c : cells) {
        c = Child(content, "Cell");
    }
    // An inactive child takes no slot, so cells 0, 2 and 3 fill the first row and cell 4 opens the
    // second.
    cells[1]->Object().SetActive(false);
    grid->Apply();
    // Three cells with two gaps need 940 units and fit, a fourth would need 1260.
    EXPECT_EQ(grid->EffectiveColumns(), 3);
    Rect box = content->LayoutRect();
    ExpectRect(cells[0]->LayoutRect(), box.x + 10, box.y + 1000 - 30 - 200, 300, 200);
    ExpectRect(cells[2]->LayoutRect(), box.x + 330, box.y + 1000 - 30 - 200, 300, 200);
    // One row further down: two cell heights of 200 and one gap of 10 make the 410, below the top
    // padding of 30.
    ExpectRect(cells[4]->LayoutRect(), box.x + 10, box.y + 1000 - 30 - 410, 300, 200);
}

} // namespace
} // namespace fb
