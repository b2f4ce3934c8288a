/*
 * Fills a scene with sample drawables at fixed positions: three coloured regions with sprites and
 * labels, a line, and a canvas with a bar, a button and a slider. The shapes come from formulas
 * and constants, so the picture is the same each time the scene is built. World objects come first
 * and are layered by sorting order; the canvas objects follow, placed by anchors.
 */
#include "app/RenderCheckScene.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/RegionRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace fb {

namespace {
// Makes sure the object has a RectTransform, which the callers below fetch and use without a null
// check.
SceneObject* UiObject(World& world, const char* name, SceneObject* parent) {
    SceneObject* o = world.CreateObject(name, parent);
    RectTransform::Ensure(*o);
    return o;
}

void Build(World& world) {
    SceneObject* cam = world.CreateObject("Main Camera");
    cam->SetPosition({0, 0, -10});
    // The tilt shows the flat shapes at an angle, so orientation mistakes in the world drawing
    // become visible.
    cam->SetEulerAngles({-20, 0, 0});
    cam->AddComponent<Camera>()->SetOrthographicSize(6);

    const Color owners[3] = {{0.85f, 0.3f, 0.3f, 1}, {0.3f, 0.5f, 0.9f, 1}, {0.8f, 0.8f, 0.8f, 1}};
    for (int i = 0; i < 3; ++i) {
        SceneObject* region = world.CreateObject("Region");
        // The three regions stand at x = -3, 0 and 3.
        region->SetPosition({float(i - 1) * 3.0f, 0, 0});
        auto* r = region->AddComponent<RegionRenderer>();
        std::vector<Vec2> ring;
        for (int k = 0; k < 7; ++k) {
            float a = float(k) / 7 * 2 * Pi;
            // The radius swings between 1.1 and 1.7, and adding i shifts the pattern so that the
            // three outlines differ. For i = 0 and k = 0 the radius is 1.4 and the point is (1.4,
            // 0). The height is then stretched by 1.6.
            float radius = 1.4f + 0.3f * std::sin(float(k * 3 + i));
            ring.push_back({std::cos(a) * radius, std::sin(a) * radius * 1.6f});
        }
        r->SetRings({ring});
        r->SetFillColor(owners[i]);

        SceneObject* node = world.CreateObject("Node", region);
        node->SetLocalPosition({0, 0, 0});
        if (i == 2) {
            node->SetLocalScale({-1, 1, 1}); // a mirrored node: its label must still read
        }
        auto* sprite = node->AddComponent<SpriteRenderer>();
        sprite->SetSprite(Sprite::Load("UI/button_round.png"));
        sprite->SetSortingOrder(1);
        SceneObject* label = world.CreateObject("Label", node);
        label->SetLocalPosition({0, 0.9f, 0});
        // The label is a child of the node, so its own -1 cancels the node's -1 and the resulting
        // x scale is 1.
        label->SetLocalScale({i == 2 ? -1.0f : 1.0f, 1, 1});
        auto* text = label->AddComponent<WorldText>();
        // The labels read 10, 17 and 24.
        text->SetText(std::to_string(10 + i * 7));
        text->SetFontSize(0.6f);
        text->SetSortingOrder(2);
    }
    SceneObject* arrow = world.CreateObject("Arrow");
    auto* line = arrow->AddComponent<LineRenderer>();
    line->SetPositions({{-3, 0, 0}, {0, 2, 0}, {3, 0, 0}});
    line->SetWidth(0.15f);
    line->SetColor({1, 1, 1, 0.8f});
    // The line sorts above the sprites at 1 and the labels at 2.
    line->SetSortingOrder(3);

    // The name given here is the one that the sprite tag in the coin text refers to.
    Text::SetInlineSprite("coin", Sprite::Load("UI/coin.png"));
    SceneObject* canvasObject = UiObject(world, "Canvas", nullptr);
    canvasObject->AddComponent<Canvas>();
    SceneObject* bar = UiObject(world, "Top", canvasObject);
    auto* barRect = bar->GetComponent<RectTransform>();
    // Anchored along the whole top edge with the pivot at its top, the bar is as wide as the
    // canvas and extends 200 units downwards.
    barRect->SetAnchors({0, 1}, {1, 1});
    barRect->SetPivot({0.5f, 1});
    barRect->SetSizeDelta({0, 200});
    bar->AddComponent<Image>()->SetColor({0, 0, 0, 0.4f});
    SceneObject* coins = UiObject(world, "Coins", bar);
    coins->GetComponent<RectTransform>()->Stretch();
    auto* coinText = coins->AddComponent<Text>();
    coinText->SetText("1250 <sprite name=coin>");
    coinText->SetFontSize(80);
    coinText->SetBold(true);

    SceneObject* play = UiObject(world, "PlayButton", canvasObject);
    auto* playRect = play->GetComponent<RectTransform>();
    playRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    playRect->SetAnchoredPosition({0, 300});
    playRect->SetSizeDelta({600, 180});
    play->AddComponent<Image>()->SetColor({0.2f, 0.75f, 0.3f, 1});
    play->AddComponent<Button>()->AddListener([] { Log::Info("Play tapped"); });
    SceneObject* playLabel = UiObject(world, "PlayLabel", play);
    playLabel->GetComponent<RectTransform>()->Stretch();
    auto* playText = playLabel->AddComponent<Text>();
    playText->SetMessage("PLAY");
    playText->SetFontSize(90);
    playText->SetBold(true);
    // The label covers the whole button, so it has to let taps through to it.
    playText->SetIgnoreTaps(true);

    SceneObject* progress = UiObject(world, "Progress", canvasObject);
    auto* progressRect = progress->GetComponent<RectTransform>();
    progressRect->SetAnchors({0.1f, 0}, {0.9f, 0});
    progressRect->SetAnchoredPosition({0, 550});
    // The width comes from the anchors alone, 0.1 to 0.9, so the bar takes 80 percent of the
    // canvas width.
    progressRect->SetSizeDelta({0, 40});
    progress->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.6f});
    SceneObject* fill = UiObject(world, "Fill", progress);
    fill->GetComponent<RectTransform>()->Stretch();
    fill->AddComponent<Image>()->SetColor({1, 0.8f, 0.2f, 1});
    auto* slider = progress->AddComponent<Slider>();
    slider->SetFillRect(fill->GetComponent<RectTransform>());
    // Set after the fill rect is assigned, so the slider already has the bar it is to show 65
    // percent of.
    slider->SetValue(0.65f);
}
} // namespace

void RegisterRenderCheckScene(World& world) {
    world.RegisterScene("__render_check", Build);
}

} // namespace fb
