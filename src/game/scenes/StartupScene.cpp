/*
 * Builds the first scene: a camera, a canvas with the title and load bar, and the objects that
 * report the day and move on to the menu. The load bar's text and slider are handed to the
 * LoadScreenDisplayer, while MoveToMenu gets the ad layer as a set of links plus the day event's
 * handle. RegisterStartupScene wraps this in a builder that the world can run by name.
 */
#include "game/scenes/StartupScene.hpp"

#include <memory>
#include <optional>

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdsWork.hpp"
#include "game/analytics/DayEventHelper.hpp"
#include "game/frontend/CanvasFitter.hpp"
#include "game/frontend/LoadScreenDisplayer.hpp"
#include "game/frontend/MoveToMenu.hpp"
#include "game/scenes/ProcessObject.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/UiKit.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

namespace {
constexpr int StartupOrder = 0;

void AddLoadBar(World& world, SceneObject* canvas, LoadScreenDisplayer& display, const SceneLook& look) {
    SceneObject* bar = ui::Anchored(world, "LoadSlider", canvas, {0.5f, 0}, {0, 520}, {760, 56});
    ui::AddImage(bar, {0.08f, 0.1f, 0.16f, 0.85f})->SetIgnoreTaps(true);
    SceneObject* fill = ui::Object(world, "Fill", bar);
    RectTransform* fillRect = ui::Rect(fill);
    fillRect->SetAnchors({0, 0}, {1, 1});
    ui::AddImage(fill, Color::White(), Sprite::Load(look.ProgressFillSprite))->SetIgnoreTaps(true);
    auto* slider = bar->AddComponent<Slider>();
    slider->SetFillRect(fillRect);
    slider->SetValue(0);
    SceneObject* percent = ui::Anchored(world, "LoadPercent", canvas, {0.5f, 0}, {0, 620}, {400, 90});
    Text* text = ui::Label(world, "Text", percent, "0%", 64, look.TextColor);
    // The displayer gets handles to both parts, which start out agreeing at 0% and 0.
    display.SetPercentText(text->GetHandle<Text>());
    display.SetLoadSlider(slider->GetHandle<Slider>());
}
} // namespace

void BuildStartupScene(World& world, const SceneLook& look) {
    // Has to come first: the ad links below look up the SDK instance that this object sets up.
    EnsureProcessObject(world);
    SceneObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(6);
    camera->SetBackground(look.MenuBackground);

    SceneObject* canvas = ui::Canvas(world, "StartupCanvas", StartupOrder);
    canvas->AddComponent<CanvasFitter>();
    SceneObject* title = ui::Anchored(world, "Title", canvas, {0.5f, 0.5f}, {0, 180}, {1000, 240});
    ui::Label(world, "Text", title, look.Title, 150, look.TitleColor);
    auto* display = canvas->AddComponent<LoadScreenDisplayer>();
    AddLoadBar(world, canvas, *display, look);

    SceneObject* dayObject = world.CreateObject("DayEvent");
    auto* dayEvent = dayObject->AddComponent<DayEventHelper>();

    SceneObject* loaderObject = world.CreateObject("MoveToMenu");
    auto* loader = loaderObject->AddComponent<MoveToMenu>();
    AdLayerLinks links;
    // The process object built the ad layer: the mediation SDK is starting, the broker registers at its
    // first frame.
    MaxSdk* sdk = MaxSdk::Instance();
    // Points at the SDK's own event, or is null when there is no SDK.
    links.SdkInitialised = sdk ? &sdk->OnSdkInitialized : nullptr;
    // These callbacks look the SDK and broker up at each call instead of keeping a pointer, so
    // they also work for a broker that registers after this scene is built; a missing one reads as
    // false or is skipped.
    links.SdkAlreadyInitialised = [] {
        MaxSdk* live = MaxSdk::Instance();
        return live && live->IsInitialized();
    };
    links.BrokerExists = [] { return AdsWork::Manager() != nullptr; };
    links.InitBroker = [] {
        if (AdsWork* broker = AdsWork::Manager()) {
            broker->Init();
        }
    };
    loader->SetAdLayer(std::move(links));
    loader->SetDayEvent(dayEvent->GetHandle<DayEventHelper>());
    loader->SetScene("Menu");
}

void RegisterStartupScene(World& world) {
    // Shared by every copy of the builder and filled at the first build, not at registration.
    // Later builds reuse that look without reading the file again.
    auto look = std::make_shared<std::optional<SceneLook>>();
    world.RegisterScene(StartupSceneName, [look](World& w) {
        if (!*look) {
            look->emplace(SceneLook::Load());
        }
        BuildStartupScene(w, **look);
    });
}

} // namespace fb
