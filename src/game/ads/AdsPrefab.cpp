/*
 * Builds the ad layer in code, from the settings file to a hidden loading overlay. The settings
 * pick the adapter, the SDK is started, and then one object kept across scene loads receives the
 * canvas, the adapter, the broker and the overlay, in that order. Both entry points first look for
 * a broker that already exists, so calling them again builds nothing. The broker reads its
 * switches and searches its own object for the adapter only from its first frame on, which leaves
 * time to set everything here after it has been added.
 */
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

// Gives every child a RectTransform, which is why the builders below use the result of
// GetComponent<RectTransform>() without a null check.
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
    // Built hidden; the loading screen gets a handle to it through SetParts.
    message->SetActive(false);
    return message;
}

// A dim cover with a card like the game's other pop-ups: what is happening, a word on it, and the button
// that gives up waiting, inside the card.
SceneObject* LoadingScreen(SceneObject* root, AdsWork& broker, Handle<MaxSdk> sdk, double giveUpSeconds) {
    const Color panel{0.13f, 0.16f, 0.25f, 1}, gold{1, 0.84f, 0.25f, 1}, grey{0.42f, 0.46f, 0.55f, 1};
    SceneObject* screen = UiChild(root, "AdLoadingScreen");
    screen->GetComponent<RectTransform>()->Stretch();
    screen->AddComponent<Image>()->SetColor({0, 0, 0, 0.6f});
    SceneObject* card = UiChild(screen, "AdLoadingCard");
    auto* cardRect = card->GetComponent<RectTransform>();
    cardRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    cardRect->SetSizeDelta({820, 560});
    card->AddComponent<Image>()->SetColor(panel);
    // Both anchors sit on one point of the parent, so size is the full size of the box and
    // position its offset from that point. The title, anchored at {0.5, 1} with position {0,
    // -105}, sits 105 units below the middle of the card's top edge.
    auto place = [](SceneObject* o, Vec2 anchor, Vec2 position, Vec2 size) {
        auto* r = o->GetComponent<RectTransform>();
        r->SetAnchors(anchor, anchor);
        r->SetAnchoredPosition(position);
        r->SetSizeDelta(size);
    };
    auto label = [](SceneObject* o, const char* message, float size, Color color, bool bold) {
        auto* t = o->AddComponent<Text>();
        t->SetMessage(message);
        t->SetFontSize(size);
        t->SetColor(color);
        t->SetBold(bold);
        // Labels lie over other graphics, and a tap on the caption has to reach the button beneath
        // it.
        t->SetIgnoreTaps(true);
        return t;
    };
    SceneObject* title = UiChild(card, "Text");
    place(title, {0.5f, 1}, {0, -105}, {740, 110});
    label(title, "Loading ad...", 70, gold, true);
    SceneObject* note = UiChild(card, "Note");
    place(note, {0.5f, 1}, {0, -215}, {740, 90});
    label(note, "The video is on its way.", 44, Color::White(), false);
    SceneObject* close = UiChild(card, "AdLoadingCloseButton");
    place(close, {0.5f, 0}, {0, 110}, {440, 140});
    // The game's buttons: a darker lip under the face.
    close->AddComponent<Image>()->SetColor({grey.r * 0.7f, grey.g * 0.7f, grey.b * 0.7f, 1});
    SceneObject* faceObject = UiChild(close, "Face");
    auto* faceRect = faceObject->GetComponent<RectTransform>();
    faceRect->Stretch();
    // Lifts only the bottom edge of the stretched face: of the button's 140 units the face covers
    // the upper 126, and the lower 14 show the darker lip.
    faceRect->SetOffsetMin({0, 14});
    auto* face = faceObject->AddComponent<Image>();
    face->SetColor(grey);
    SceneObject* caption = UiChild(faceObject, "Caption");
    caption->GetComponent<RectTransform>()->Stretch();
    label(caption, "No thanks", 60, Color::White(), true);
    auto* button = close->AddComponent<Button>();
    button->SetTargetGraphic(face);
    // The listener keeps a handle instead of the reference, so a tap that comes after the broker
    // is gone does nothing.
    Handle<AdsWork> handle = broker.GetHandle<AdsWork>();
    button->AddSceneListener(
        [handle] {
            if (AdsWork* b = handle.Get()) {
                b->CloseLoading();
            }
        },
        &broker);
    // The no-video message is a child of root, not of the screen, so it can stay visible once the
    // screen has been hidden.
    screen->AddComponent<AdLoadingScreen>(AdLinks{handle, sdk})
        ->SetParts(NoVideoMessage(root)->GetHandle(), giveUpSeconds);
    // Stays hidden until the broker puts a request on hold for a load and switches it on.
    screen->SetActive(false);
    return screen;
}

// Overwrites out only when the key exists and converts to T. A missing key leaves the default
// silently, and a wrong type leaves it with a warning: "useBanner": "yes" keeps UseBanner at true.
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

// Starts from the defaults in the struct, so a file that is missing, broken or only partly filled
// still gives a complete set of settings.
AdsBrokerSettings AdsBrokerSettings::Load(const std::string& assetPath) {
    AdsBrokerSettings s;
    std::string text;
    if (!Resources::ReadText(assetPath, text)) {
        Log::Warning("ads settings: " + assetPath + " not found, using defaults");
        return s;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // catches together with a root that is not an object.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warning("ads settings: " + assetPath + " is not valid JSON, using defaults");
        return s;
    }
    // A missing section becomes an empty object. A section of another type passes through here,
    // but Read ignores anything that is not an object, so the defaults hold in both cases.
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

// Looks for an existing broker before loading the settings, so repeated calls do not read the file
// again.
AdsWork* EnsureAdsManager(World& world) {
    if (AdsWork* live = AdsWork::Manager()) {
        return live;
    }
    // Manager() gives nullptr when no engine is running, so the world itself is searched as well
    // before a broker is built.
    if (auto* built = world.FindObjectOfType<AdsWork>(true)) {
        return built;
    }
    return EnsureAdsManager(world, AdsBrokerSettings::Load());
}

// Repeats both searches because callers with their own settings come here directly; the settings
// passed in are ignored when a broker already exists.
AdsWork* EnsureAdsManager(World& world, const AdsBrokerSettings& s) {
    if (AdsWork* live = AdsWork::Manager()) {
        return live;
    }
    if (auto* built = world.FindObjectOfType<AdsWork>(true)) {
        return built;
    }
    // Only "orvell" selects the publisher's adapter. Any other name ends up with applovin, and a
    // name that is neither of the two is logged.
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
    // The publisher slot stays empty when the SDK's object carries no such component.
    if (auto* over = sdk->Object().GetComponent<PublisherSdk>()) {
        sdks.Publisher = over->GetHandle<PublisherSdk>();
    }
    // The adapter must be on the same object as the broker, because Init looks for it only there.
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
    // Comes last because the close button needs the broker's handle. The overlay is a child of the
    // broker's object, so it shares its canvas and is kept across scene loads with it.
    broker->SetLoadingScreen(LoadingScreen(object, *broker, sdks.Max, s.LoadingGiveUpSeconds)->GetHandle());
    return broker;
}

} // namespace fb
