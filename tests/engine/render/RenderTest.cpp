#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/Resources.hpp"
#include "engine/core/Services.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/RegionRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Triangulation.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

const Color Sky{0.2f, 0.4f, 0.8f, 1};
const Color Red{1, 0, 0, 1};
const Color Green{0, 1, 0, 1};
const Color Yellow{1, 1, 0, 1};
const Color Blue{0, 0, 1, 1};

// A sprite whose left half is green and right half yellow, one world unit square.
SpritePtr HalfAndHalf() {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            px.insert(px.end(), {std::uint8_t(x < 2 ? 0 : 255), 255, 0, 255});
        }
    }
    auto sprite = Sprite::FromRgba("half", 4, 4, px);
    sprite->SetPixelsPerUnit(4);
    return sprite;
}

// A small sprite whose every texel differs, its colour given per texel (x, y from the top left).
template <class Texel>
SpritePtr Pattern(const char* name, int width, int height, float pixelsPerUnit, Texel texel) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::array<std::uint8_t, 4> c = texel(x, y);
            px.insert(px.end(), c.begin(), c.end());
        }
    }
    auto sprite = Sprite::FromRgba(name, width, height, px);
    sprite->SetPixelsPerUnit(pixelsPerUnit);
    return sprite;
}

::testing::AssertionResult Near(Color got, Color want) {
    float d = std::fabs(got.r - want.r) + std::fabs(got.g - want.g) + std::fabs(got.b - want.b);
    if (d < 0.08f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ")";
}

class SmallScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Screen().Width = 108;
        engine.Screen().Height = 192;
        World& w = engine.GetWorld();
        SceneObject* cam = w.CreateObject("Camera");
        cam->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(5); // 19.2 px a unit
        camera->SetBackground(Sky);

        // The sprite is made first but sorts above the region.
        SceneObject* node = w.CreateObject("Node");
        node->SetPosition({1, 1, 0});
        node->SetLocalScale({-2, 2, 1});
        sprite = node->AddComponent<SpriteRenderer>();
        sprite->SetSprite(HalfAndHalf());
        sprite->SetSortingOrder(1);

        SceneObject* region = w.CreateObject("Region");
        auto* r = region->AddComponent<RegionRenderer>();
        r->SetRings({{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}});
        r->SetFillColor(Red);
        r->SetBorderWidth(0);

        SceneObject* canvasObject = w.CreateObject("Canvas");
        canvasObject->AddComponent<Canvas>();
        SceneObject* box = w.CreateObject("Box", canvasObject);
        auto* rt = RectTransform::Ensure(*box);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({200, 200}); // 20 x 20 px at a scale of 0.1
        box->AddComponent<Image>()->SetColor(Blue);
    }
    // The pixel under a world point.
    Color At(Renderer& r, Vec3 world) {
        Vec3 s = camera->WorldToScreen(world, 108, 192);
        return r.PixelAt(int(s.x), int(s.y));
    }
    Engine engine;
    Camera* camera = nullptr;
    SpriteRenderer* sprite = nullptr;
};

TEST_F(SmallScene, DrawsWorldBySortingOrderThenTheCanvasOnTop) {
    auto renderer = Renderer::Offscreen(108, 192);
    ASSERT_TRUE(renderer);
    renderer->DrawFrame(engine.GetWorld());
    EXPECT_TRUE(Near(At(*renderer, {-1.5f, -1.5f, 0}), Red));
    EXPECT_TRUE(Near(At(*renderer, {2.5f, 4.5f, 0}), Sky));
    // Mirrored by its negative x scale: the yellow half shows on the left.
    EXPECT_TRUE(Near(At(*renderer, {0.5f, 1, 0}), Yellow));
    EXPECT_TRUE(Near(At(*renderer, {1.5f, 1, 0}), Green));
    EXPECT_TRUE(Near(renderer->PixelAt(5, 5), Blue));
    EXPECT_TRUE(Near(renderer->PixelAt(25, 5), Sky));

    // Hidden drawables and a faded tint.
    sprite->SetEnabled(false);
    renderer->DrawFrame(engine.GetWorld());
    EXPECT_TRUE(Near(At(*renderer, {0.5f, 1, 0}), Red));
    sprite->SetEnabled(true);
    sprite->SetColor({1, 1, 1, 0.5f});
    renderer->DrawFrame(engine.GetWorld());
    EXPECT_TRUE(Near(At(*renderer, {1.5f, 1, 0}), {0.5f, 0.5f, 0, 1}));
}

TEST_F(SmallScene, LineIsDrawnOnlyWhileEnabled) {
    SceneObject* o = engine.GetWorld().CreateObject("Arrow");
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 3, 0}, {2, 3, 0}});
    line->SetWidth(0.5f);
    line->SetColor(Yellow);
    auto renderer = Renderer::Offscreen(108, 192);
    renderer->DrawFrame(engine.GetWorld());
    EXPECT_TRUE(Near(At(*renderer, {0, 3, 0}), Yellow));
    EXPECT_TRUE(Near(At(*renderer, {0, 4, 0}), Sky));
    line->SetEnabled(false);
    renderer->DrawFrame(engine.GetWorld());
    EXPECT_TRUE(Near(At(*renderer, {0, 3, 0}), Sky));
}

TEST_F(SmallScene, ScreenshotWritesAPngOfTheGameArea) {
    test::TempDir dir;
    std::string error;
    // A screenshot is an output: its folder is not made for it.
    EXPECT_FALSE(Renderer::Screenshot((dir / "shots/frame.png").string(), &error));
    EXPECT_FALSE(std::filesystem::exists(dir / "shots"));
    std::filesystem::create_directory(dir / "shots");
    ASSERT_TRUE(Renderer::Screenshot((dir / "shots/frame.png").string(), &error)) << error;
    std::filesystem::path previous = Resources::Root();
    Resources::SetRoot(dir.Path());
    SpritePtr shot = Sprite::Load("shots/frame.png");
    Resources::SetRoot(previous);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 108);
    EXPECT_EQ(shot->Height(), 192);
    // Read for its size only; its pixels come in when it is first drawn: here over the whole view,
    // where it shows the frame it was taken of.
    EXPECT_FALSE(shot->IsDecoded());
    auto before = Renderer::Offscreen(108, 192);
    before->DrawFrame(engine.GetWorld());
    shot->SetPixelsPerUnit(19.2f);
    SceneObject* picture = engine.GetWorld().CreateObject("Picture");
    auto* shown = picture->AddComponent<SpriteRenderer>();
    shown->SetSprite(shot);
    shown->SetSortingOrder(100);
    auto after = Renderer::Offscreen(108, 192);
    after->DrawFrame(engine.GetWorld());
    EXPECT_TRUE(shot->IsDecoded());
    for (Vec3 at : {Vec3{1.2f, 1.3f, 0}, Vec3{-1.5f, -1.5f, 0}, Vec3{0, 4, 0}}) {
        EXPECT_TRUE(Near(At(*after, at), At(*before, at)));
    }
}

// The frame timing F3 shows is part of what a screenshot shows, as it is of the window.
TEST_F(SmallScene, ScreenshotsShowTheScreenOverlay) {
    test::TempDir dir;
    auto topLeft = [&](const std::string& name) {
        std::string error;
        EXPECT_TRUE(Renderer::Screenshot((dir / name).string(), &error)) << error;
        SDL_Surface* shot = IMG_Load((dir / name).string().c_str());
        EXPECT_NE(shot, nullptr);
        if (!shot) {
            return Color::Clear();
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + 10 * rgba->pitch + 6 * 4;
        Color c{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(shot);
        return c;
    };
    EXPECT_TRUE(Near(topLeft("plain.png"), Sky));
    engine.GetServices().Get<ScreenOverlay>().Text = "frame 16.7 ms";
    Color shown = topLeft("overlay.png");
    EXPECT_LT(shown.r + shown.g + shown.b, (Sky.r + Sky.g + Sky.b) * 0.6f);
    engine.GetServices().Get<ScreenOverlay>().Text.clear();
    EXPECT_TRUE(Near(topLeft("cleared.png"), Sky));
}

TEST_F(SmallScene, MapLayerFollowsRegionAndCameraChanges) {
    auto* region = engine.GetWorld().FindObjectsOfType<RegionRenderer>().front();
    auto renderer = Renderer::Offscreen(108, 192);
    for (int i = 0; i < 3; ++i) {
        renderer->DrawFrame(engine.GetWorld());
    }
    EXPECT_TRUE(Near(At(*renderer, {-1.5f, -1.5f, 0}), Red));
    region->SetFillColor(Green);
    renderer->DrawFrame(engine.GetWorld());
    EXPECT_TRUE(Near(At(*renderer, {-1.5f, -1.5f, 0}), Green));
    renderer->DrawFrame(engine.GetWorld());
    renderer->DrawFrame(engine.GetWorld());
    // The pixel that now shows the sky beside the region showed the region before the move.
    camera->Object().SetPosition({3, 0, -10});
    renderer->DrawFrame(engine.GetWorld());
    EXPECT_TRUE(Near(At(*renderer, {1.5f, -1.5f, 0}), Green));
    EXPECT_TRUE(Near(At(*renderer, {2.5f, -1.5f, 0}), Sky));
    camera->SetBackground(Blue);
    renderer->DrawFrame(engine.GetWorld());
    EXPECT_TRUE(Near(At(*renderer, {2.5f, -1.5f, 0}), Blue));
    // The region moved with a parent of its own (as the whole map moves).
    SceneObject* map = engine.GetWorld().CreateObject("Map");
    region->Object().SetParent(map, true);
    renderer->DrawFrame(engine.GetWorld());
    map->SetPosition({1, 0, 0});
    renderer->DrawFrame(engine.GetWorld());
    EXPECT_TRUE(Near(At(*renderer, {2.5f, -1.5f, 0}), Green));
}

// A spreading colour fills the region inside its circle and nothing outside the region.
TEST_F(SmallScene, RegionSpreadFillsItsDiscClippedToTheRegion) {
    auto* region = engine.GetWorld().FindObjectsOfType<RegionRenderer>().front();
    sprite->SetEnabled(false);
    auto renderer = Renderer::Offscreen(108, 192);
    region->SetSpread(RegionRenderer::Spread{{-1, -1}, 1.5f, Green});
    renderer->DrawFrame(engine.GetWorld());
    EXPECT_TRUE(Near(At(*renderer, {-1.5f, -1.5f, 0}), Green));
    EXPECT_TRUE(Near(At(*renderer, {0.9f, 0.9f, 0}), Red));
    region->SetSpread(RegionRenderer::Spread{{-1, -1}, 20, Green});
    renderer->DrawFrame(engine.GetWorld());
    EXPECT_TRUE(Near(At(*renderer, {1.8f, 1.8f, 0}), Green));
    EXPECT_TRUE(Near(At(*renderer, {2.5f, 0, 0}), Sky));
    EXPECT_TRUE(Near(At(*renderer, {-2.5f, -2.5f, 0}), Sky));
}

// A pattern's marks lie on a world grid, inside the region only, and stay on that grid when the
// region moves (they are cut again for the new place).
TEST_F(SmallScene, RegionPatternsAreCutToTheRegionOnAWorldGrid) {
    auto* region = engine.GetWorld().FindObjectsOfType<RegionRenderer>().front();
    sprite->SetEnabled(false);
    engine.GetWorld().FindObject("Box")->SetActive(false);
    FillPattern checks;
    checks.Kind = FillPattern::Shape::Checks;
    checks.Ink = Color::Black();
    checks.Spacing = 1;
    region->SetPattern(checks);
    auto renderer = Renderer::Offscreen(108, 192);
    renderer->DrawFrame(engine.GetWorld());
    // Cells (0, 0) and (1, 1) are inked, (1, 0) and (0, 1) are not; outside the region nothing is.
    EXPECT_TRUE(Near(At(*renderer, {0.5f, 0.5f, 0}), Color::Black()));
    EXPECT_TRUE(Near(At(*renderer, {1.5f, 1.5f, 0}), Color::Black()));
    EXPECT_TRUE(Near(At(*renderer, {1.5f, 0.5f, 0}), Red));
    EXPECT_TRUE(Near(At(*renderer, {-0.5f, 0.5f, 0}), Red));
    EXPECT_TRUE(Near(At(*renderer, {2.5f, 0.5f, 0}), Sky));
    EXPECT_TRUE(Near(At(*renderer, {2.5f, 2.5f, 0}), Sky));

    region->Object().SetPosition({1, 0, 0});
    renderer->DrawFrame(engine.GetWorld());
    EXPECT_TRUE(Near(At(*renderer, {2.5f, 0.5f, 0}), Color::Black()));
    EXPECT_TRUE(Near(At(*renderer, {0.5f, 0.5f, 0}), Color::Black()));
    EXPECT_TRUE(Near(At(*renderer, {1.5f, 0.5f, 0}), Red));
    EXPECT_TRUE(Near(At(*renderer, {-0.5f, 0.5f, 0}), Red));
    EXPECT_TRUE(Near(At(*renderer, {-1.5f, 0.5f, 0}), Sky));

    region->SetPattern({});
    renderer->DrawFrame(engine.GetWorld());
    EXPECT_TRUE(Near(At(*renderer, {2.5f, 0.5f, 0}), Red));
}

// A panel that pops in scales its texts with it; a text that kept its size would spill out of it.
TEST_F(SmallScene, TextsScaleWithTheRectanglesAboveThem) {
    World& w = engine.GetWorld();
    SceneObject* canvas = w.FindObject("Canvas");
    SceneObject* panel = w.CreateObject("Panel", canvas);
    RectTransform::Ensure(*panel)->SetSizeDelta({900, 400});
    SceneObject* label = w.CreateObject("Label", panel);
    RectTransform::Ensure(*label)->Stretch();
    auto* text = label->AddComponent<Text>();
    text->SetText("MENU");
    text->SetFontSize(400);
    text->SetColor(Color::White());
    auto renderer = Renderer::Offscreen(108, 192);
    auto whitePixels = [&] {
        renderer->DrawFrame(w);
        int n = 0;
        for (int y = 0; y < 192; ++y) {
            for (int x = 0; x < 108; ++x) {
                n += Near(renderer->PixelAt(x, y), Color::White()) ? 1 : 0;
            }
        }
        return n;
    };
    int full = whitePixels();
    ASSERT_GT(full, 40);
    panel->SetLocalScale({0.5f, 0.5f, 1});
    int half = whitePixels();
    EXPECT_GT(half, full / 10);
    EXPECT_LT(half, full / 2);
}

// The player's larger text grows a text as far as its rectangle allows and no further: a short word
// grows the whole way, a long one only until it meets the sides, and nothing is drawn outside.
TEST_F(SmallScene, LargerTextGrowsWithinItsRectangle) {
    World& w = engine.GetWorld();
    SceneObject* canvas = w.FindObject("Canvas");
    w.FindObject("Box")->SetActive(false);
    SceneObject* label = w.CreateObject("Label", canvas);
    RectTransform* rt = RectTransform::Ensure(*label);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({100, 800});
    rt->SetSizeDelta({880, 300}); // 88 x 30 px
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(120);
    text->SetColor(Color::White());
    auto renderer = Renderer::Offscreen(108, 192);
    struct Count {
        int inside = 0, outside = 0;
    };
    auto count = [&] {
        renderer->DrawFrame(w);
        Count c;
        for (int y = 0; y < 192; ++y) {
            for (int x = 0; x < 108; ++x) {
                if (Near(renderer->PixelAt(x, y), Color::White())) {
                    // Screen rows run down; the box spans canvas y 800 to 1100, rows 82 to 112.
                    bool in = x >= 10 && x < 98 && y >= 192 - 110 - 1 && y <= 192 - 80 + 1;
                    (in ? c.inside : c.outside) += 1;
                }
            }
        }
        return c;
    };
    text->SetText("OK");
    Count small = count();
    Text::SetSizeScale(2);
    Count large = count();
    EXPECT_GT(large.inside, small.inside * 3) << "a short word grows by the whole factor";
    EXPECT_EQ(large.outside, 0);

    text->SetText("PROGRESS");
    Text::SetSizeScale(1);
    Count wide = count();
    Text::SetSizeScale(2);
    Count wideLarge = count();
    ASSERT_EQ(wide.outside, 0);
    EXPECT_EQ(wideLarge.outside, 0);
    EXPECT_GE(wideLarge.inside, wide.inside);
    EXPECT_LT(wideLarge.inside, wide.inside * 3) << "a long line stops at the sides";

    // A text told not to follow keeps its size.
    text->SetFollowsSizeScale(false);
    EXPECT_EQ(count().inside, wide.inside);
}

TEST_F(SmallScene, BackgroundBlendsFromTheTopColourToTheBottomOne) {
    const Color bottom{0.1f, 0.2f, 0.5f, 1};
    camera->SetBackgroundBottom(bottom);
    auto r = Renderer::Offscreen(108, 192);
    r->DrawFrame(engine.GetWorld());
    EXPECT_TRUE(Near(r->PixelAt(107, 191), Sky));
    EXPECT_TRUE(Near(r->PixelAt(107, 0), bottom));
    Color middle = r->PixelAt(107, 96);
    EXPECT_TRUE(Near(middle, {(Sky.r + bottom.r) / 2, (Sky.g + bottom.g) / 2, (Sky.b + bottom.b) / 2, 1}));
}

// Once the map layer is cached, a frame puts back only the parts of it the last frame drew over, and a
// region that changes is filled again within its own area: as sprites, lines and texts move, appear
// and go, and a region changes colour and spreads a capture, every frame must still equal one drawn
// from scratch.
TEST_F(SmallScene, FramesOverTheCachedMapEqualFramesDrawnFromScratch) {
    World& w = engine.GetWorld();
    // A steep backdrop gradient, so a clipped refill that lined its rows up differently would show, and
    // land kept in the backdrop image under the map, which a camera move has to draw again.
    camera->SetBackgroundBottom(Color{0.05f, 0.1f, 0.35f, 1});
    auto* land = w.CreateObject("Land")->AddComponent<RegionRenderer>();
    land->SetRings({{{-6, -6}, {1, -7}, {4, 0}, {-5, 3}}, {{2.5f, 1}, {6, 2}, {5, 6}}});
    land->SetFillColor({0.6f, 0.7f, 0.6f, 1});
    land->SetSortingOrder(-2);
    land->SetBackdrop(true);
    SceneObject* small = w.CreateObject("Small");
    auto* region = small->AddComponent<RegionRenderer>();
    region->SetRings({{{2.1f, 3}, {4.3f, 2.6f}, {3.7f, 4.9f}, {2.4f, 4.4f}}});
    region->SetFillColor(Green);
    SceneObject* label = w.CreateObject("Label");
    auto* text = label->AddComponent<WorldText>();
    text->SetFontSize(1.1f);
    text->SetSortingOrder(3);
    SceneObject* lineObject = w.CreateObject("Line");
    auto* line = lineObject->AddComponent<LineRenderer>();
    line->SetWidth(0.3f);
    line->SetSortingOrder(2);
    // From frame 13 on the land and the map are covered in fine checks: rows too busy to keep as runs of
    // one colour, which the snapshots then hold as they are.
    FillPattern fine;
    fine.Kind = FillPattern::Shape::Checks;
    fine.Ink = Color::Black();
    fine.Spacing = 0.12f;
    auto cached = Renderer::Offscreen(108, 192);
    for (int frame = 0; frame < 20; ++frame) {
        float t = float(frame);
        if (frame == 13) {
            land->SetPattern(fine);
            region->SetPattern(fine);
        }
        sprite->Object().SetPosition({-3.5f + 0.7f * t, 2.5f - 0.6f * t, 0});
        sprite->Object().SetLocalScale({frame % 2 ? -2.0f : 1.5f, 1.5f, 1});
        label->SetPosition({2.0f - 0.5f * t, -3.0f + 0.4f * t, 0});
        text->SetText(std::to_string(frame * 7));
        line->SetPositions({{-4 + t * 0.3f, -5, 0}, {3 - t * 0.5f, 4, 0}});
        lineObject->SetActive(frame % 4 != 3);
        if ((frame >= 4 && frame < 8) || (frame >= 15 && frame < 18)) {
            region->SetFillColor({0.1f * t, 0.5f, 1 - 0.1f * t, 1});
            region->SetSpread(RegionRenderer::Spread{{3, 3.5f}, 0.4f * (t - 3), Yellow});
        } else if (frame == 8) {
            region->SetSpread(std::nullopt);
        }
        camera->Object().SetPosition({frame == 10 ? 0.3f : 0.0f, 0, -10});
        cached->DrawFrame(w);
        auto fresh = Renderer::Offscreen(108, 192);
        fresh->DrawFrame(w);
        int differ = 0;
        for (int y = 0; y < 192; ++y) {
            for (int x = 0; x < 108; ++x) {
                Color a = cached->PixelAt(x, y), b = fresh->PixelAt(x, y);
                differ += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a ? 1 : 0;
            }
        }
        EXPECT_EQ(differ, 0) << "frame " << frame;
    }
}

// A window without a GPU is drawn in its own byte order (BGRA). Every way a frame is drawn (the map
// layer and its cache, pattern and spread fills, straight, mirrored, rotated and tilted quads, tinted
// and faded, text, lines, the UI, the overlay) shows the same colours in either order, and its PNG is the
// same file.
TEST_F(SmallScene, FramesInWindowOrderShowTheSameColours) {
    World& w = engine.GetWorld();
    camera->SetBackgroundBottom(Color{0.05f, 0.1f, 0.35f, 1});
    auto* region = w.FindObjectsOfType<RegionRenderer>().front();
    region->SetBorderWidth(0.2f);
    region->SetBorderColor(Color{0.9f, 0.8f, 0.1f, 0.7f});
    FillPattern stripes;
    stripes.Kind = FillPattern::Shape::Checks;
    stripes.Ink = {0.1f, 0.2f, 0.9f, 0.6f};
    stripes.Spacing = 1;
    region->SetPattern(stripes);
    auto* land = w.CreateObject("Land")->AddComponent<RegionRenderer>();
    land->SetRings({{{-6, -6}, {1, -7}, {4, 0}, {-5, 3}}});
    land->SetFillColor({0.6f, 0.7f, 0.3f, 1});
    land->SetSortingOrder(-2);
    land->SetBackdrop(true);
    auto odd = Pattern("odd", 70, 90, 30, [](int x, int y) {
        return std::array<std::uint8_t, 4>{std::uint8_t(x * 3), std::uint8_t(y * 2), 90,
                                           std::uint8_t(x < 5 ? 0 : 40 + x * 3)};
    });
    std::vector<SceneObject*> pieces;
    for (int i = 0; i < 6; ++i) {
        SceneObject* o = w.CreateObject("Piece");
        pieces.push_back(o);
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->SetSprite(i % 2 ? odd : HalfAndHalf());
        sr->SetColor({1, 0.3f + 0.1f * float(i), 0.8f, i % 3 == 0 ? 1.0f : 0.6f});
        sr->SetSortingOrder(2);
    }
    auto* text = w.CreateObject("Label")->AddComponent<WorldText>();
    text->SetFontSize(1.1f);
    text->SetSortingOrder(3);
    auto* line = w.CreateObject("Line")->AddComponent<LineRenderer>();
    line->SetWidth(0.3f);
    line->SetColor({1, 1, 1, 0.5f});
    line->SetSortingOrder(2);
    auto rgba = Renderer::Offscreen(108, 192);
    auto bgra = Renderer::Offscreen(108, 192, PixelOrder::Bgra);
    ASSERT_TRUE(rgba && bgra);
    rgba->SetOverlay("12 ms\nframe");
    bgra->SetOverlay("12 ms\nframe");
    for (int frame = 0; frame < 8; ++frame) {
        float t = float(frame);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            float k = float(i);
            pieces[i]->SetPosition({-3 + 1.1f * k + 0.2f * t, -4 + 1.4f * k, 0});
            pieces[i]->SetEulerAngles({0, 0, frame % 3 == 0 ? 0 : 25 * k + 10 * t});
            pieces[i]->SetLocalScale({i % 2 ? -1.3f : 1.2f, 0.9f + 0.1f * k, 1});
        }
        text->Object().SetPosition({2 - 0.5f * t, -3 + 0.4f * t, 0});
        text->SetText(std::to_string(frame * 7));
        line->SetPositions({{-4 + t * 0.3f, -5, 0}, {3 - t * 0.5f, 4, 0}});
        region->SetFillColor({0.1f * t, 0.5f, 1 - 0.1f * t, 1});
        region->SetSpread(frame % 2 ? std::optional<RegionRenderer::Spread>{{{1, 1}, 0.5f * t, Yellow}}
                                    : std::nullopt);
        // A tilted camera turns quads into shapes only the rasteriser draws.
        camera->Object().SetEulerAngles({frame >= 6 ? -17.0f : 0.0f, 0, 0});
        rgba->DrawFrame(w);
        bgra->DrawFrame(w);
        int differ = 0;
        for (int y = 0; y < 192; ++y) {
            for (int x = 0; x < 108; ++x) {
                Color a = rgba->PixelAt(x, y), b = bgra->PixelAt(x, y);
                differ += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a ? 1 : 0;
            }
        }
        EXPECT_EQ(differ, 0) << "frame " << frame;
    }
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(rgba->SavePng((dir.Path() / "rgba.png").string(), &error)) << error;
    ASSERT_TRUE(bgra->SavePng((dir.Path() / "bgra.png").string(), &error)) << error;
    auto bytes = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(dir.Path() / "rgba.png"), bytes(dir.Path() / "bgra.png"));
}

// Off-screen frames copy unrotated quads straight into the image; a software renderer the engine does
// not own draws everything as triangles. Both must give the same pixels.
TEST_F(SmallScene, RectangleCopiesMatchTheTriangleRasteriser) {
    World& w = engine.GetWorld();
    camera->Object().SetEulerAngles({-17, 0, 0});
    // Upright quads only: the rasteriser draws mirrored ones its own way (see the next test).
    sprite->Object().SetLocalScale({2, 2, 1});
    auto odd = Pattern("odd", 5, 7, 3.3f, [](int x, int y) {
        return std::array<std::uint8_t, 4>{std::uint8_t(x * 50), std::uint8_t(y * 36), 90,
                                           std::uint8_t(40 + x * 50)};
    });
    // Clear margins of different widths on each side of its rows, and a wholly clear row, as a round
    // sprite has: the copy skips them.
    auto margins = Pattern("margins", 6, 5, 2.9f, [](int x, int y) {
        bool clear = y == 2 || x < y % 3 || x >= 6 - (y + 1) % 3;
        return std::array<std::uint8_t, 4>{std::uint8_t(30 + x * 40), std::uint8_t(200 - y * 30), 120,
                                           std::uint8_t(clear ? 0 : 120 + x * 20)};
    });
    const SpritePtr patterns[3] = {HalfAndHalf(), odd, margins};
    for (int i = 0; i < 12; ++i) {
        SceneObject* o = w.CreateObject("Piece");
        o->SetPosition({-2.7f + 0.61f * float(i), -4.9f + 0.93f * float(i), 0});
        o->SetLocalScale({0.4f + 0.13f * float(i), 0.7f + 0.05f * float(i), 1});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->SetSprite(patterns[i % 3]);
        sr->SetFlipY(i % 4 == 1);
        sr->SetColor({1, 0.3f + 0.05f * float(i), 0.8f, i % 5 == 0 ? 1.0f : 0.6f});
        sr->SetSortingOrder(2);
    }
    SceneObject* label = w.CreateObject("Label");
    label->SetPosition({-2.9f, 3.3f, 0});
    auto* text = label->AddComponent<WorldText>();
    text->SetText("42");
    text->SetFontSize(1.3f);
    text->SetSortingOrder(3);

    auto offscreen = Renderer::Offscreen(108, 192);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 108, 192, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* plain = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(offscreen && plain);
    {
        auto triangles = Renderer::ForWindow(plain, 108, 192);
        offscreen->DrawFrame(w);
        triangles->DrawFrame(w);
        SDL_RenderFlush(plain);
    }
    int differ = 0;
    for (int y = 0; y < 192; ++y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + (191 - y) * surface->pitch;
        for (int x = 0; x < 108; ++x) {
            Color c = offscreen->PixelAt(x, y);
            const Uint8* p = row + x * 4;
            if (std::lround(c.r * 255) != p[0] || std::lround(c.g * 255) != p[1] ||
                std::lround(c.b * 255) != p[2] || std::lround(c.a * 255) != p[3]) {
                ++differ;
            }
        }
    }
    EXPECT_EQ(differ, 0);
    SDL_DestroyRenderer(plain);
    SDL_FreeSurface(surface);
}

// A mirrored sprite (a negative x scale, as units and nodes facing left have) is copied as the exact
// mirror image of the upright one, tinted and faded alike; mirrored back by its flip it is the upright
// one again.
TEST_F(SmallScene, MirroredSpritesAreExactMirrorImages) {
    World& w = engine.GetWorld();
    sprite->Object().SetActive(false);
    // Clear texels at the ends of the top rows (the other rows are whole, so the sprite still covers
    // its rectangle).
    auto odd = Pattern("odd", 5, 7, 3.3f, [](int x, int y) {
        bool clear = (y == 0 && x < 2) || (y == 1 && x == 4);
        return std::array<std::uint8_t, 4>{std::uint8_t(x * 60), std::uint8_t(y * 36),
                                           std::uint8_t(200 - x * 30), std::uint8_t(clear ? 0 : 255)};
    });
    SceneObject* piece = w.CreateObject("Piece");
    piece->SetPosition({-0.37f, 0.53f, 0});
    auto* sr = piece->AddComponent<SpriteRenderer>();
    sr->SetSprite(odd);
    sr->SetSortingOrder(2);
    auto renderer = Renderer::Offscreen(108, 192);
    auto capture = [&] {
        renderer->DrawFrame(w);
        std::vector<std::uint32_t> out;
        for (int y = 0; y < 192; ++y) {
            for (int x = 0; x < 108; ++x) {
                Color c = renderer->PixelAt(x, y);
                out.push_back(std::uint32_t(std::lround(c.r * 255)) << 16 |
                              std::uint32_t(std::lround(c.g * 255)) << 8 |
                              std::uint32_t(std::lround(c.b * 255)));
            }
        }
        return out;
    };
    piece->SetActive(false);
    const auto background = capture();
    piece->SetActive(true);
    struct Case {
        Color Tint;
        float Scale;
    };
    for (const Case& c : {Case{Color::White(), 2.3f}, Case{{1, 0.5f, 0.8f, 0.6f}, 1.7f}}) {
        sr->SetColor(c.Tint);
        sr->SetFlipX(false);
        piece->SetLocalScale({c.Scale, c.Scale * 1.3f, 1});
        const auto upright = capture();
        piece->SetLocalScale({-c.Scale, c.Scale * 1.3f, 1});
        const auto mirrored = capture();
        sr->SetFlipX(true);
        const auto back = capture();
        // The rectangle the upright sprite covers.
        int left = 108, right = 0, bottom = 192, top = 0;
        for (int i = 0; i < 108 * 192; ++i) {
            if (upright[std::size_t(i)] != background[std::size_t(i)]) {
                left = std::min(left, i % 108);
                right = std::max(right, i % 108 + 1);
                bottom = std::min(bottom, i / 108);
                top = std::max(top, i / 108 + 1);
            }
        }
        ASSERT_GT(right - left, 8);
        int differ = 0, unlike = 0;
        for (int y = 0; y < 192; ++y) {
            for (int x = 0; x < 108; ++x) {
                std::size_t at = std::size_t(y * 108 + x);
                bool inside = x >= left && x < right && y >= bottom && y < top;
                int from = inside ? left + right - 1 - x : x;
                differ += mirrored[at] != upright[std::size_t(y * 108 + from)] ? 1 : 0;
                differ += back[at] != upright[at] ? 1 : 0;
                unlike += mirrored[at] != upright[at] ? 1 : 0;
            }
        }
        EXPECT_EQ(differ, 0) << "scale " << c.Scale;
        EXPECT_GT(unlike, 50); // the sprite is not its own mirror image
    }
}

// Rotated sprites are drawn straight into the off-screen image too. Against the triangle rasteriser
// they may differ only along their edges and texel boundaries (each rounds its own way), never in what
// they show: positions, orientation, tint and fade.
TEST_F(SmallScene, RotatedSpritesMatchTheTriangleRasteriserUpToRounding) {
    World& w = engine.GetWorld();
    sprite->Object().SetActive(false);
    auto grid = Pattern("grid", 4, 4, 1.5f, [](int x, int y) {
        return std::array<std::uint8_t, 4>{std::uint8_t(x * 80), std::uint8_t(y * 80), 120, 255};
    });
    struct Piece {
        Vec3 At;
        float Angle, ScaleX;
        Color Tint;
    };
    const Piece pieces[] = {{{-2.5f, 3, 0}, 17, 1, Color::White()},
                            {{2, 3.5f, 0}, -63, -1, {1, 0.6f, 0.4f, 1}},
                            {{-2, -3, 0}, 135, 1.3f, {1, 1, 1, 0.5f}},
                            {{2.3f, -2.5f, 0}, 200, -0.8f, {0.5f, 1, 1, 0.8f}}};
    std::vector<SceneObject*> objects;
    for (const Piece& p : pieces) {
        SceneObject* o = w.CreateObject("Piece");
        objects.push_back(o);
        o->SetPosition(p.At);
        o->SetEulerAngles({0, 0, p.Angle});
        o->SetLocalScale({p.ScaleX, 1, 1});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->SetSprite(grid);
        sr->SetColor(p.Tint);
        sr->SetSortingOrder(2);
    }
    auto offscreen = Renderer::Offscreen(108, 192);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 108, 192, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* plain = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(offscreen && plain);
    auto empty = Renderer::Offscreen(108, 192);
    for (SceneObject* o : objects) {
        o->SetActive(false);
    }
    empty->DrawFrame(w);
    for (SceneObject* o : objects) {
        o->SetActive(true);
    }
    {
        auto triangles = Renderer::ForWindow(plain, 108, 192);
        offscreen->DrawFrame(w);
        triangles->DrawFrame(w);
        SDL_RenderFlush(plain);
    }
    int covered = 0, differ = 0;
    for (int y = 0; y < 192; ++y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + (191 - y) * surface->pitch;
        for (int x = 0; x < 108; ++x) {
            Color c = offscreen->PixelAt(x, y), bg = empty->PixelAt(x, y);
            const Uint8* p = row + x * 4;
            covered += c.r != bg.r || c.g != bg.g || c.b != bg.b ? 1 : 0;
            int d = std::abs(int(std::lround(c.r * 255)) - p[0]) +
                    std::abs(int(std::lround(c.g * 255)) - p[1]) +
                    std::abs(int(std::lround(c.b * 255)) - p[2]);
            differ += d > 3 ? 1 : 0;
        }
    }
    EXPECT_GT(covered, 1500);
    EXPECT_LT(differ, covered / 8) << differ << " of " << covered;
    SDL_DestroyRenderer(plain);
    SDL_FreeSurface(surface);
}

// A big image drawn far smaller than it is (a ball's face at a node) shows the mean of the texels under
// each pixel, not whichever one its centre hits: a fine checker of white and clear texels reads as white
// at half strength, upright or rotated, and the colour hidden in the clear texels never shows.
TEST_F(SmallScene, SpritesDrawnFarSmallerShowTheirMeanColour) {
    World& w = engine.GetWorld();
    sprite->Object().SetActive(false);
    auto checker = Pattern("checker", 128, 128, 128, [](int x, int y) {
        bool white = (x + y) % 2 == 0;
        return std::array<std::uint8_t, 4>{std::uint8_t(white ? 255 : 0), 255, std::uint8_t(white ? 255 : 0),
                                           std::uint8_t(white ? 255 : 0)};
    });
    SceneObject* o = w.CreateObject("Checker");
    o->SetPosition({0, 3.2f, 0});
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->SetSprite(checker);
    sr->SetSortingOrder(2);
    const Color halfWhiteOverSky{0.6f, 0.7f, 0.9f, 1};
    for (float angle : {0.0f, 30.0f}) {
        o->SetEulerAngles({0, 0, angle});
        auto r = Renderer::Offscreen(108, 192);
        r->DrawFrame(w);
        for (float dx : {-0.2f, 0.0f, 0.2f}) {
            for (float dy : {-0.2f, 0.0f, 0.2f}) {
                EXPECT_TRUE(Near(At(*r, {dx, 3.2f + dy, 0}), halfWhiteOverSky))
                    << angle << " " << dx << " " << dy;
            }
        }
    }
}

TEST(Triangulation, FillsConcaveRingsOfEitherWinding) {
    const std::vector<std::vector<Vec2>> rings = {
        {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}},                 // an L
        {{0, 0}, {2, 1}, {4, 0}, {3, 2}, {4, 4}, {2, 3}, {0, 4}, {1, 2}}, // a star-like ring
        {{0, 4}, {1, 4}, {1, 1}, {4, 1}, {4, 0}, {0, 0}},                 // the L, clockwise
        {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 0}},                         // closed by a repeat
    };
    for (const auto& ring : rings) {
        auto idx = TriangulateRing(ring);
        std::size_t n = ring.front() == ring.back() ? ring.size() - 1 : ring.size();
        ASSERT_EQ(idx.size(), (n - 2) * 3);
        float sum = 0;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            float a = RingArea(
                {ring[std::size_t(idx[t])], ring[std::size_t(idx[t + 1])], ring[std::size_t(idx[t + 2])]});
            EXPECT_GT(a, 0); // every triangle keeps one winding: none folds over
            sum += a;
        }
        EXPECT_NEAR(sum, std::fabs(RingArea(ring)), 1e-4f);
    }
}

// A stage's region outline of 100,000 corners: a coastline with bays inside bays, a comb of deep narrow
// slots and a spiral strip, filled exactly (every triangle one winding, together the ring's own area).
TEST(Triangulation, FillsRingsOfAHundredThousandCorners) {
    constexpr int N = 100000;
    const double pi = std::acos(-1.0);
    std::vector<std::vector<Vec2>> rings(2);
    for (int i = 0; i < N; ++i) {
        const double t = 2 * pi * i / N;
        const double r = 10 + 2.5 * std::sin(37 * t) + 0.8 * std::sin(997 * t) + 0.2 * std::sin(9973 * t);
        rings[0].push_back({float(r * std::cos(t)), float(r * std::sin(t))});
    }
    // The comb: teeth 1 wide and 20 high on a base, clockwise.
    const int teeth = (N - 2) / 4;
    rings[1].push_back({0, -1});
    for (int k = 0; k < teeth; ++k) {
        rings[1].push_back({float(2 * k), 0});
        rings[1].push_back({float(2 * k), 20});
        rings[1].push_back({float(2 * k + 1), 20});
        rings[1].push_back({float(2 * k + 1), 0});
    }
    rings[1].push_back({float(2 * teeth), -1});
    std::reverse(rings[1].begin(), rings[1].end());
    // A strip wound twenty times round a point: out along one edge, back along the other.
    std::vector<Vec2> spiral;
    for (int i = 0; i < N / 2; ++i) {
        const double t = 40 * pi * i / (N / 2);
        spiral.push_back({float((1 + t) * std::cos(t)), float((1 + t) * std::sin(t))});
    }
    for (int i = N / 2 - 1; i >= 0; --i) {
        const double t = 40 * pi * i / (N / 2);
        spiral.push_back({float((4 + t) * std::cos(t)), float((4 + t) * std::sin(t))});
    }
    rings.push_back(std::move(spiral));
    for (const auto& ring : rings) {
        const auto idx = TriangulateRing(ring);
        ASSERT_EQ(idx.size(), (ring.size() - 2) * 3);
        double area = 0, sum = 0;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Vec2 a = ring[i], b = ring[(i + 1) % ring.size()];
            area += double(a.x) * b.y - double(b.x) * a.y;
        }
        area = std::fabs(area) / 2;
        int folded = 0;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const Vec2 a = ring[std::size_t(idx[t])], b = ring[std::size_t(idx[t + 1])],
                       c = ring[std::size_t(idx[t + 2])];
            const double twice =
                (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
            folded += twice < 0;
            sum += twice / 2;
        }
        EXPECT_EQ(folded, 0);
        EXPECT_NEAR(sum, area, area * 1e-6);
    }
}

} // namespace
} // namespace fb
