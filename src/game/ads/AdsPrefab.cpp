#include "game/ads/AdsPrefab.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdLoadingScreen.hpp"
#include "game/ads/AdsWork.hpp"
#include "game/ads/AppLovinAdapter.hpp"
#include "game/ads/OrvellSDKAdapter.hpp"
#include "platform/ads/MaxSdk.hpp"
#include "platform/ads/PublisherSdk.hpp"

namespace fb {

namespace {
// Over the game, under the SDK's own screens.
constexpr int BrokerCanvasOrder = 900;

SceneObject* UiChild(SceneObject* parent, const std::string& name) {
    SceneObject* o = parent->GetWorld().CreateObject(name, parent);
    RectTransform::Ensure(*o);
    return o;
}

// The line that says no video can be had, under the overlay's place; shown when a wait is given up.
SceneObject* NoVideoMessage(SceneObject* root) {
    SceneObject* message = UiChild(root, "AdNoVideoMessage");
    auto* rect = message->GetComponent<RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({760, 170});
    message->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.12f, 0.92f});
    SceneObject* label = UiChild(message, "Text");
    label->GetComponent<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>();
    text->SetText(NoVideoText);
    text->SetFontSize(46);
    text->SetIgnoreTaps(true);
    message->SetActive(false);
    return message;
}

// A dim cover with a line of text and a button that gives up waiting.
SceneObject* LoadingScreen(SceneObject* root, AdsWork& broker, Handle<MaxSdk> sdk, double giveUpSeconds) {
    SceneObject* screen = UiChild(root, "AdLoadingScreen");
    screen->GetComponent<RectTransform>()->Stretch();
    screen->AddComponent<Image>()->SetColor({0, 0, 0, 0.75f});
    SceneObject* label = UiChild(screen, "Text");
    auto* labelRect = label->GetComponent<RectTransform>();
    labelRect->SetAnchors({0, 0.5f}, {1, 0.6f});
    labelRect->SetOffsetMin({0, 0});
    labelRect->SetOffsetMax({0, 0});
    auto* text = label->AddComponent<Text>();
    text->SetMessage("Loading ad...");
    text->SetFontSize(80);
    text->SetBold(true);
    text->SetIgnoreTaps(true);
    SceneObject* close = UiChild(screen, "AdLoadingCloseButton");
    auto* closeRect = close->GetComponent<RectTransform>();
    closeRect->SetAnchors({0.5f, 0.4f}, {0.5f, 0.4f});
    closeRect->SetSizeDelta({460, 150});
    auto* face = close->AddComponent<Image>();
    face->SetColor({0.35f, 0.35f, 0.4f, 1});
    SceneObject* caption = UiChild(close, "Caption");
    caption->GetComponent<RectTransform>()->Stretch();
    auto* captionText = caption->AddComponent<Text>();
    captionText->SetMessage("No thanks");
    captionText->SetFontSize(60);
    captionText->SetIgnoreTaps(true);
    auto* button = close->AddComponent<Button>();
    button->SetTargetGraphic(face);
    Handle<AdsWork> handle = broker.GetHandle<AdsWork>();
    button->AddSceneListener(
        [handle] {
            if (AdsWork* b = handle.Get()) {
                b->CloseLoading();
            }
        },
        &broker);
    screen->AddComponent<AdLoadingScreen>(AdLinks{handle, sdk})
        ->SetParts(NoVideoMessage(root)->GetHandle(), giveUpSeconds);
    screen->SetActive(false);
    return screen;
}

template <class T> void Read(const nlohmann::json& j, const char* key, T& out) {
    if (j.is_object() && j.contains(key)) {
        try {
            out = j[key].get<T>();
        } catch (const nlohmann::json::exception&) {
            Log::Warning(std::string("ads settings: '") + key + "' has the wrong type");
        }
    }
}
} // namespace

AdsBrokerSettings AdsBrokerSettings::Load(const std::string& assetPath) {
    AdsBrokerSettings s;
    std::string text;
    if (!Resources::ReadText(assetPath, text)) {
        Log::Warning("ads settings: " + assetPath + " not found, using defaults");
        return s;
    }
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warning("ads settings: " + assetPath + " is not valid JSON, using defaults");
        return s;
    }
    const nlohmann::json broker = root.value("broker", nlohmann::json::object());
    Read(broker, "adapter", s.Adapter);
    Read(broker, "lateInit", s.LateInit);
    Read(broker, "useInterstitial", s.UseInterstitial);
    Read(broker, "useRewarded", s.UseRewarded);
    Read(broker, "useBanner", s.UseBanner);
    Read(broker, "allowCrossAd", s.AllowCrossAd);
    Read(broker, "allowInterstitialLongLoad", s.AllowInterstitialLongLoad);
    Read(broker, "allowRewardedLongLoad", s.AllowRewardedLongLoad);
    Read(broker, "allowAutoInit", s.AllowAutoInit);
    Read(broker, "loadingGiveUpSeconds", s.LoadingGiveUpSeconds);
    return s;
}

AdsWork* EnsureAdsManager(World& world) {
    if (AdsWork* live = AdsWork::Manager()) {
        return live;
    }
    if (auto* built = world.FindObjectOfType<AdsWork>(true)) {
        return built;
    }
    return EnsureAdsManager(world, AdsBrokerSettings::Load());
}

AdsWork* EnsureAdsManager(World& world, const AdsBrokerSettings& s) {
    if (AdsWork* live = AdsWork::Manager()) {
        return live;
    }
    if (auto* built = world.FindObjectOfType<AdsWork>(true)) {
        return built;
    }
    const bool publisher = s.Adapter == "orvell";
    if (!publisher && s.Adapter != "applovin") {
        Log::Warning("ads settings: unknown adapter '" + s.Adapter + "', using applovin");
    }
    MaxSdk* sdk = MaxSdk::Start(world, publisher);
    SceneObject* object = world.CreateObject("AdsWork");
    RectTransform::Ensure(*object);
    object->AddComponent<Canvas>()->SetSortingOrder(BrokerCanvasOrder);
    // Kept from the start: a scene change before the broker's first frame must not take it along.
    world.KeepAcrossLoads(object);
    const AdSdkSettings& ids = sdk->Settings();
    // The adapter reaches the SDKs through the handles it is given here, never by looking them up.
    AdSdkSlots sdks;
    sdks.Max = sdk->GetHandle<MaxSdk>();
    if (auto* over = sdk->Object().GetComponent<PublisherSdk>()) {
        sdks.Publisher = over->GetHandle<PublisherSdk>();
    }
    if (publisher) {
        object->AddComponent<OrvellSDKAdapter>(ids.Publisher, sdks);
    } else {
        object->AddComponent<AppLovinAdapter>(
            AppLovinAdapter::Units{ids.InterstitialUnit, ids.RewardedUnit, ids.BannerUnit}, sdks);
    }
    auto* broker = object->AddComponent<AdsWork>();
    broker->LateInit = s.LateInit;
    broker->UseInterstitial = s.UseInterstitial;
    broker->UseRewarded = s.UseRewarded;
    broker->UseBanner = s.UseBanner;
    broker->AllowCrossAd = s.AllowCrossAd;
    broker->AllowInterstitialLongLoad = s.AllowInterstitialLongLoad;
    broker->AllowRewardedLongLoad = s.AllowRewardedLongLoad;
    broker->SetAllowAutoInit(s.AllowAutoInit);
    broker->SetLoadingScreen(LoadingScreen(object, *broker, sdks.Max, s.LoadingGiveUpSeconds)->GetHandle());
    return broker;
}

} // namespace fb
