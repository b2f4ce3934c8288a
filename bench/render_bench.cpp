// A battle-sized frame drawn by the software renderer at 1080 x 1920: 25 regions, 25 nodes with a
// face and a hat, 500 units, 25 count labels and a small UI canvas.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RegionRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace {

using namespace fb;

SpritePtr Disc(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px;
    float c = float(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
            px.insert(px.end(), {r, g, b, std::uint8_t(d < c ? 255 : 0)});
        }
    }
    auto s = Sprite::FromRgba("disc", size, size, px);
    s->SetPixelsPerUnit(float(size));
    return s;
}

void BuildBattle(World& w) {
    SceneObject* cam = w.CreateObject("Camera");
    cam->SetPosition({0, -3, -10});
    cam->SetEulerAngles({-15, 0, 0});
    cam->AddComponent<Camera>()->SetOrthographicSize(9);

    SpritePtr body = Disc(128, 220, 60, 60), face = Disc(64, 250, 250, 250), hat = Disc(64, 40, 40, 40),
              unit = Disc(32, 60, 90, 220);
    for (int i = 0; i < 25; ++i) {
        float cx = float(i % 5 - 2) * 3.2f, cy = float(i / 5 - 2) * 5.0f;
        SceneObject* region = w.CreateObject("Region");
        region->SetPosition({cx, cy, 0});
        std::vector<Vec2> ring;
        for (int k = 0; k < 24; ++k) {
            float a = float(k) / 24 * 2 * Pi;
            float rad = 1.5f + 0.15f * std::sin(float(k * 5 + i));
            ring.push_back({std::cos(a) * rad, std::sin(a) * rad * 1.6f});
        }
        auto* r = region->AddComponent<RegionRenderer>();
        r->SetRings({ring});
        r->SetFillColor({0.3f + 0.02f * float(i), 0.6f, 0.4f, 1});

        SceneObject* node = w.CreateObject("Node", region);
        auto* sr = node->AddComponent<SpriteRenderer>();
        sr->SetSprite(body);
        sr->SetSortingOrder(2);
        SceneObject* f = w.CreateObject("Face", node);
        f->SetLocalScale({0.6f, 0.6f, 1});
        auto* fr = f->AddComponent<SpriteRenderer>();
        fr->SetSprite(face);
        fr->SetSortingOrder(3);
        SceneObject* h = w.CreateObject("Hat", node);
        h->SetLocalPosition({0, 0.5f, 0});
        auto* hr = h->AddComponent<SpriteRenderer>();
        hr->SetSprite(hat);
        hr->SetSortingOrder(4);
        SceneObject* label = w.CreateObject("Label", node);
        label->SetLocalPosition({0, 0.9f, 0});
        auto* t = label->AddComponent<WorldText>();
        t->SetText(std::to_string(10 + i));
        t->SetFontSize(0.5f);
        t->SetSortingOrder(5);
    }
    for (int i = 0; i < 500; ++i) {
        SceneObject* u = w.CreateObject("Unit");
        u->SetPosition({std::sin(float(i) * 1.7f) * 7, std::cos(float(i) * 0.9f) * 11, 0});
        u->SetLocalScale({0.3f, 0.3f, 1});
        auto* sr = u->AddComponent<SpriteRenderer>();
        sr->SetSprite(unit);
        sr->SetSortingOrder(1);
    }

    SceneObject* canvasObject = w.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    for (int i = 0; i < 4; ++i) {
        SceneObject* o = w.CreateObject("Panel", canvasObject);
        auto* rt = RectTransform::Ensure(*o);
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetAnchoredPosition({0, -float(i) * 60});
        rt->SetSizeDelta({-200, 50});
        auto* img = o->AddComponent<Image>();
        img->SetColor({0.1f * float(i), 0.5f, 0.8f, 0.9f});
        img->SetFilled(true);
        img->SetFillAmount(0.25f * float(i + 1));
    }
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = w.CreateObject("Label", canvasObject);
        auto* rt = RectTransform::Ensure(*o);
        rt->SetAnchoredPosition({0, 600 - float(i) * 120});
        rt->SetSizeDelta({800, 100});
        auto* t = o->AddComponent<Text>();
        t->SetText(i == 0 ? "Level 12" : (i == 1 ? "1250 <sprite name=coin>" : "Tap to play"));
        t->SetFontSize(70);
        t->SetBold(i == 0);
    }
    Text::SetInlineSprite("coin", Disc(64, 250, 200, 40));
}

void BM_BattleFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    engine.Screen().Width = 1080;
    engine.Screen().Height = 1920;
    BuildBattle(engine.GetWorld());
    auto renderer = Renderer::Offscreen(1080, 1920);
    renderer->DrawFrame(engine.GetWorld()); // warm the texture and text caches
    for (auto _ : state) {
        renderer->DrawFrame(engine.GetWorld());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
