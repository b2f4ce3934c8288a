#include "game/scenes/StartupScene.hpp"

#include <memory>
#include <optional>

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdsWork.hpp"
#include "game/analytics/DayEventHelper.hpp"
#include "game/frontend/CanvasFitter.hpp"
#include "game/frontend/HideUnderPanels.hpp"
#include "game/frontend/LoadScreenDisplayer.hpp"
#include "game/frontend/MoveToMenu.hpp"
#include "game/frontend/PinToSafeArea.hpp"
#include "game/frontend/ServiceLinks.hpp"
#include "game/frontend/SmoothAppearance.hpp"
#include "game/frontend/vantor/TermsAndATT.hpp"
#include "game/frontend/vantor/UITermsPanel.hpp"
#include "game/scenes/PopUpFrame.hpp"
#include "game/scenes/ProcessObject.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/UiKit.hpp"
#include "platform/ads/MaxSdk.hpp"
#include "platform/ads/PublisherSdk.hpp"

namespace fb {

namespace {
constexpr int StartupOrder = 0;
constexpr int TermsOrder = 10;

void AddLoadBar(World& world, SceneObject* parent, LoadScreenDisplayer& display, const SceneLook& look) {
    SceneObject* bar = ui::Anchored(world, "LoadSlider", parent, {0.5f, 0}, {0, 520}, {760, 56});
    ui::AddImage(bar, {0.08f, 0.1f, 0.16f, 0.85f})->SetIgnoreTaps(true);
    SceneObject* fill = ui::Object(world, "Fill", bar);
    RectTransform* fillRect = ui::Rect(fill);
    fillRect->SetAnchors({0, 0}, {1, 1});
    ui::AddImage(fill, Color::White(), Sprite::Load(look.ProgressFillSprite))->SetIgnoreTaps(true);
    auto* slider = bar->AddComponent<Slider>();
    slider->SetFillRect(fillRect);
    slider->SetValue(0);
    SceneObject* percent = ui::Anchored(world, "LoadPercent", parent, {0.5f, 0}, {0, 620}, {400, 90});
    Text* text = ui::Label(world, "Text", percent, "0%", 64, look.TextColor);
    // A quick start never flashes a percentage: it fades in only once the load has taken a while. The
    // fade starts when its object is switched on, once it knows its text.
    percent->SetActive(false);
    auto* appear = percent->AddComponent<SmoothAppearance>();
    appear->SetGraphic(text->GetHandle<Graphic>());
    percent->SetActive(true);
    display.SetPercentText(text->GetHandle<Text>());
    display.SetLoadSlider(slider->GetHandle<Slider>());
}
// The terms-of-use card, the look of the menu's pop-ups: what the player agrees to, a link to the
// privacy policy and the one answer. Made by the terms condition when it has to ask.
VantorAds::UITermsPanel* BuildTermsPanel(World& world, SceneObject* parent, const SceneLook& look) {
    PopUpFrame frame = BuildPopUpFrame(world, parent, "TermsPanel", "TERMS OF USE", look, 1000);
    // The terms are agreed to, not dismissed: the card has no close button.
    frame.Close->Object().SetActive(false);
    SceneObject* note = ui::Anchored(world, "TermsNote", frame.Content, {0.5f, 1}, {0, -160}, {780, 320});
    ui::Label(world, "Text", note,
              "Welcome to Flagball!\nTo play, please accept our\nterms of use. Our privacy policy\nsays what "
              "we do with your data.",
              46, look.TextColor, false);
    Button* privacy = ui::MakeButton(world, "TermsPrivacyButton", frame.Content, "PRIVACY POLICY",
                                     look.ButtonBlue, {0.5f, 0}, {0, 300}, {560, 120}, 50);
    Button* accept = ui::MakeButton(world, "TermsAcceptButton", frame.Content, "ACCEPT", look.ButtonGreen,
                                    {0.5f, 0}, {0, 110}, {520, 170}, 80);
    auto* panel = frame.Root->AddComponent<VantorAds::UITermsPanel>();
    panel->SetAcceptButton(accept->GetHandle<Button>());
    panel->SetPrivacyButton(privacy->GetHandle<Button>());
    panel->SetPrivacyLink(ServiceLinks::PrivacyPolicy);
    frame.Root->SetActive(true);
    return panel;
}

// The terms condition of the start-up, asking on a canvas of its own over the loading screen. Its
// acceptance is the publisher SDK's too, whose notice the loader listens to.
VantorAds::TermsAndATT* AddTerms(World& world, const SceneLook& look) {
    SceneObject* canvas = ui::Canvas(world, "TermsCanvas", TermsOrder);
    canvas->AddComponent<CanvasFitter>();
    SceneObject* layer = ui::Object(world, "TermsLayer", canvas);
    ui::Rect(layer)->Stretch();
    layer->AddComponent<PinToSafeArea>();
    auto* terms = world.CreateObject("Terms")->AddComponent<VantorAds::TermsAndATT>();
    terms->SetPanelParentCanvas(layer->GetHandle());
    terms->SetPanelTemplate(
        [look](World& w, SceneObject* parent) { return BuildTermsPanel(w, parent, look); });
    terms->EventOnTermsAccepted.Subscribe(
        [] {
            AdSdkSlots* slots = AdSdkSlots::Current();
            if (PublisherTerms* publisher = slots ? slots->Terms.Get() : nullptr) {
                publisher->AcceptTerms();
            }
        },
        terms);
    return terms;
}
} // namespace

void BuildStartupScene(World& world, const SceneLook& look) {
    EnsureProcessObject(world);
    SceneObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(6);
    camera->SetBackground(look.MenuBackground);

    SceneObject* canvas = ui::Canvas(world, "StartupCanvas", StartupOrder);
    canvas->AddComponent<CanvasFitter>();
    // The title and the progress, one screen that stands back as a whole while the terms are asked.
    SceneObject* screen = ui::Object(world, "LoadingScreen", canvas);
    ui::Rect(screen)->Stretch();
    SceneObject* title = ui::Anchored(world, "Title", screen, {0.5f, 0.5f}, {0, 180}, {1000, 240});
    ui::Label(world, "Text", title, look.Title, 150, look.TitleColor);
    auto* display = canvas->AddComponent<LoadScreenDisplayer>();
    AddLoadBar(world, screen, *display, look);

    SceneObject* dayObject = world.CreateObject("DayEvent");
    auto* dayEvent = dayObject->AddComponent<DayEventHelper>();

    SceneObject* loaderObject = world.CreateObject("MoveToMenu");
    auto* loader = loaderObject->AddComponent<MoveToMenu>();
    AdLayerLinks links;
    // The process object built the ad layer: the mediation SDK is starting, the broker registers at its
    // first frame.
    MaxSdk* sdk = MaxSdk::Instance();
    links.SdkInitialised = sdk ? &sdk->OnSdkInitialized : nullptr;
    AdSdkSlots* slots = AdSdkSlots::Current();
    PublisherTerms* publisherTerms = slots ? slots->Terms.Get() : nullptr;
    links.TermsAccepted = publisherTerms ? &publisherTerms->OnTermsAccepted : nullptr;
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
    VantorAds::TermsAndATT* terms = AddTerms(world, look);
    loader->SetTerms(terms->GetHandle<VantorAds::PreGameCondition>());
    // While the terms are asked, the loading screen stands back behind their card (all of it: the
    // screen's rectangle is the whole canvas).
    canvas->AddComponent<HideUnderPanels>()->SetPanelLayer(terms->PanelParentCanvas);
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
