#include "game/scenes/AdScenery.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdLoadingStatus.hpp"
#include "game/ads/AdsLoadedObserver.hpp"
#include "game/ads/ControlBannerAdScreenSize.hpp"
#include "game/ads/DebugMenu.hpp"
#include "game/ads/EnableBannerAd.hpp"
#include "game/ads/RewardButtonStatus.hpp"
#include "game/battle/GameManager.hpp"
#include "game/frontend/ButtonCaller.hpp"
#include "game/frontend/CanvasFitter.hpp"
#include "game/scenes/UiKit.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

namespace {
// Above the menu and its pop-ups, under the ads themselves.
constexpr int DebugOrder = 800;
// A region's ball reaches this far (in viewport height) below its centre on the usual stage sizes.
constexpr float BallClearance = 0.035f;

// Builds a captioned light in a 120 by 90 cell at the panel's left edge, with the dot 22 below the
// cell's top and the caption 22 above its bottom. Callers space x by 120 (70, 190, 310, 430, 550),
// one cell width, so neighbours touch without overlapping.
Handle<Image> Light(World& world, SceneObject* panel, const char* name, const char* caption, float x) {
    SceneObject* cell = ui::Anchored(world, name, panel, {0, 0.5f}, {x, 0}, {120, 90});
    SceneObject* dot = ui::Anchored(world, "Light", cell, {0.5f, 1}, {0, -22}, {36, 36});
    Image* light = ui::AddImage(dot, AdLoadingStatus::NotAvailable);
    light->SetIgnoreTaps(true);
    SceneObject* label = ui::Anchored(world, "Label", cell, {0.5f, 0}, {0, 22}, {120, 40});
    ui::Label(world, "Text", label, caption, 28, Color::White(), false);
    return light->GetHandle<Image>();
}
} // namespace

void AddMenuAdParts(World& world, const AdLinks& ads) {
    world.CreateObject("EnableBannerAd")->AddComponent<EnableBannerAd>()->SetAds(ads);

    SceneObject* canvas = ui::Canvas(world, "AdDebugCanvas", DebugOrder);
    // On every aspect the strip stays on screen, where the menu's own top rows are.
    canvas->AddComponent<CanvasFitter>();
    auto* debug = canvas->AddComponent<DebugMenu>();
    debug->SetAds(ads);
    SceneObject* panel = ui::Anchored(world, "AdDebugPanel", canvas, {0, 1}, {420, -260}, {800, 120});
    ui::AddImage(panel, {0, 0, 0, 0.7f});
    auto* status = panel->AddComponent<AdLoadingStatus>();
    status->SetAds(ads);
    status->SetDisplays(Light(world, panel, "Rewarded", "reward", 70),
                        Light(world, panel, "Interstitial", "inter", 190),
                        Light(world, panel, "Banner", "banner", 310));
    auto* interObserver = ui::Anchored(world, "InterObserver", panel, {0, 0.5f}, {430, 0}, {10, 10})
                              ->AddComponent<AdsLoadedObserver>();
    interObserver->SetAds(ads);
    interObserver->SetIcon(Light(world, panel, "InterLoaded", "inter?", 430));
    interObserver->SetType(AdsLoadedObserver::ADTYPE::Inter);
    auto* rewardObserver = ui::Anchored(world, "RewardObserver", panel, {0, 0.5f}, {550, 0}, {10, 10})
                               ->AddComponent<AdsLoadedObserver>();
    rewardObserver->SetAds(ads);
    rewardObserver->SetIcon(Light(world, panel, "RewardLoaded", "reward?", 550));
    rewardObserver->SetType(AdsLoadedObserver::ADTYPE::Rewarded);
    Button* open = ui::MakeButton(world, "AdDebuggerButton", panel, "SDK", {0.2f, 0.4f, 0.8f, 1}, {1, 0.5f},
                                  {-80, 0}, {130, 90}, 40);
    Handle<DebugMenu> handle = debug->GetHandle<DebugMenu>();
    open->AddSceneListener(
        [handle] {
            if (DebugMenu* d = handle.Get()) {
                d->OpenDebug();
            }
        },
        debug);
    debug->SetPanel(panel->GetHandle());
    // The lights are a developer's: out of sight whenever the menu opens, until F2 shows them. The
    // hider's object is switched on once its panel is set, which is when it hides the panel.
    SceneObject* hider = world.CreateObject("DebugOnly", canvas);
    hider->SetActive(false);
    hider->AddComponent<ShowOnlyInDebugMode>()->SetObserved(panel->GetHandle());
    hider->SetActive(true);
}

void AddBattleBannerFit(World& world, GameManager& stage, Camera& camera, const AdLinks& ads) {
    const MaxSdk* sdk = ads.Sdk.Get();
    auto* fit = world.CreateObject("BannerFit")->AddComponent<ControlBannerAdScreenSize>();
    fit->SetAds(ads);
    fit->ScreenHeightPercent = (sdk ? sdk->BannerTopFraction() : 0.0f) + BallClearance;
    fit->SetMainCamera(camera.GetHandle<Camera>());
    // Each region carries its node at its centre: the node objects stand for the regions.
    std::vector<Handle<SceneObject>> regions;
    for (Node* node : stage.Nodes()) {
        regions.push_back(node->Object().GetHandle());
    }
    fit->SetRegions(std::move(regions));
}

RewardButtonStatus* AddRewardStatus(Button& button, const AdLinks& ads, Text* caption,
                                    std::vector<Handle<SceneObject>> hiddenWhileUnavailable) {
    if (!caption) {
        SceneObject* face = button.Object().FindChild("Face");
        SceneObject* label = face ? face->FindChild("Caption") : nullptr;
        caption = label ? label->GetComponent<Text>() : nullptr;
    }
    auto* status = button.Object().AddComponent<RewardButtonStatus>();
    status->SetAds(ads);
    if (caption) {
        status->SetCaption(caption->GetHandle<Text>());
    }
    status->SetHiddenWhileUnavailable(std::move(hiddenWhileUnavailable));
    return status;
}

} // namespace fb
