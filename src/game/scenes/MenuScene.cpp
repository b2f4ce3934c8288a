#include "game/scenes/MenuScene.hpp"

#include <memory>
#include <optional>

#include "engine/animation/Animation.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/AssetPacks.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Translation.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdConsent.hpp"
#include "game/ads/AdLinks.hpp"
#include "game/analytics/AppMetricSkinTrack.hpp"
#include "game/battle/StaticNodeSetAnimation.hpp"
#include "game/cosmetics/CurrentSkinDisplayer.hpp"
#include "game/cosmetics/MenuSkinChoose.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinUnlocker.hpp"
#include "game/economy/SkinUpgrade.hpp"
#include "game/frontend/ButtonCaller.hpp"
#include "game/frontend/CanvasFitter.hpp"
#include "game/frontend/EscapeCloser.hpp"
#include "game/frontend/FPSUnlock.hpp"
#include "game/frontend/GDPRMenu.hpp"
#include "game/frontend/GiftMenu.hpp"
#include "game/frontend/HideUnderPanels.hpp"
#include "game/frontend/KeepLayoutHeight.hpp"
#include "game/frontend/LevelShower.hpp"
#include "game/frontend/MenuUI.hpp"
#include "game/frontend/MoneyShower.hpp"
#include "game/frontend/PanelQueue.hpp"
#include "game/frontend/PinToSafeArea.hpp"
#include "game/frontend/PopUpsManager.hpp"
#include "game/frontend/ScalePanelForBanner.hpp"
#include "game/frontend/SettingToggle.hpp"
#include "game/frontend/StandOnUiPlace.hpp"
#include "game/scenes/AccessibilitySettings.hpp"
#include "game/scenes/AdScenery.hpp"
#include "game/scenes/BallCharacter.hpp"
#include "game/scenes/MenuEconomy.hpp"
#include "game/scenes/MenuGifts.hpp"
#include "game/scenes/MenuMap.hpp"
#include "game/scenes/MenuOffers.hpp"
#include "game/scenes/MenuOnline.hpp"
#include "game/scenes/MenuShop.hpp"
#include "game/scenes/PopUpFrame.hpp"
#include "game/scenes/ProcessObject.hpp"
#include "game/scenes/SceneAudio.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/SettingsPanel.hpp"
#include "game/scenes/StyleLoading.hpp"
#include "game/scenes/UiKit.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

namespace {
constexpr int MenuOrder = 0;
constexpr int PopUpOrder = 10;
constexpr int FaderOrder = 20;
// What the menu's rows need between the top of the screen and the banner.
constexpr float MenuDesignHeight = 1780;
// On a wide screen the menu keeps to a column this wide (canvas units) around the ball: the shop, the
// offers, the coins and the settings stay beside it rather than at the screen's far edges.
constexpr float MenuMaxWidth = 1600;
// The flag balls are 256 px at 100 px a unit.
constexpr float BallSpriteSize = 2.56f;
// The pop-up group of the menu's offers, which come by themselves and from the offers button.
constexpr const char* OffersGroup = "Offers";

// The player's own character, dressed in the saved selection, posing in the middle of the menu.
SceneObject* AddMenuBall(World& world, SkinArray& skins, const SceneLook& look) {
    SceneObject* stand = world.CreateObject("MenuBall");
    stand->SetPosition({0, 0.5f, 0});
    // The ball stands a little below the middle of its place: a hat reaches further above the ball than
    // the shadow below it, so this keeps the tallest hat clear of the level label over it while the
    // shadow stays clear of the gift strip under it.
    const float drop = look.MenuBallSize * 0.05f;
    // A soft shadow on the ground keeps the ball from floating in the sky colour.
    SceneObject* shadow = world.CreateObject("Shadow", stand);
    SpritePtr round = Sprite::Load("UI/button_round.png");
    if (round) {
        float w = look.MenuBallSize * 0.8f / round->WorldSize().x;
        shadow->SetLocalPosition({0, -look.MenuBallSize * 0.55f - drop, 0});
        shadow->SetLocalScale({w, w * 0.22f, 1});
        auto* r = shadow->AddComponent<SpriteRenderer>();
        r->SetSprite(round);
        r->SetColor({0, 0, 0, 0.18f});
        r->SetSortingOrder(look.BodyOrder - 1);
    }
    BallCharacter c = BuildBallCharacter(world, stand, look.MenuBallSize / BallSpriteSize, look,
                                         BallAnimatorController(look));
    c.Root->SetLocalPosition({0, -drop, 0});
    // The ball wears the selection and follows every change of it while the menu is open.
    auto* displayer = stand->AddComponent<CurrentSkinDisplayer>();
    displayer->SetCatalogue(skins);
    displayer->SetRenderers(c.Body->GetHandle<SpriteRenderer>(), c.Hat->GetHandle<SpriteRenderer>(),
                            c.Eyes->GetHandle<SpriteRenderer>(), c.Mouth->GetHandle<SpriteRenderer>());
    // A ring turns over the ball while a flag style it is to wear is on its way (the browser fetches
    // the styles not worn when one is first shown); the ball wears its default flag meanwhile.
    if (SpritePtr ringSprite = Sprite::Load(look.HighlightSprite)) {
        SceneObject* ring = world.CreateObject("StyleLoading", stand);
        float k = look.MenuBallSize * 1.2f / ringSprite->WorldSize().x;
        ring->SetLocalPosition({0, -drop, 0});
        ring->SetLocalScale({k, k, 1});
        auto* r = ring->AddComponent<SpriteRenderer>();
        r->SetSprite(ringSprite);
        r->SetSortingOrder(look.BodyOrder + 10);
        r->SetEnabled(false);
        stand->AddComponent<StyleLoading>()->SetRing(r->GetHandle<SpriteRenderer>());
    }
    auto* pose = stand->AddComponent<StaticNodeSetAnimation>();
    pose->SetAnimator(c.Anim->GetHandle<Animator>());
    return stand;
}

void OnClick(Button* button, MenuUI& menu, void (MenuUI::*action)()) {
    Handle<MenuUI> handle = menu.GetHandle<MenuUI>();
    ui::OnClick(button, &menu, [handle, action] {
        if (MenuUI* m = handle.Get()) {
            (m->*action)();
        }
    });
}

void AddCoins(World& world, SceneObject* parent, const SceneLook& look) {
    SceneObject* coins = ui::Anchored(world, "CoinDisplay", parent, {1, 1}, {-210, -100}, {340, 110});
    ui::AddImage(coins, {0, 0, 0, 0.28f})->SetIgnoreTaps(true);
    SceneObject* icon = ui::Anchored(world, "CoinIcon", coins, {0, 0.5f}, {55, 0}, {90, 90});
    ui::AddImage(icon, Color::White(), Sprite::Load("UI/coin.png"))->SetIgnoreTaps(true);
    SceneObject* amount = ui::Object(world, "CoinAmount", coins);
    RectTransform* r = ui::Rect(amount);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetOffsetMin({110, 0});
    r->SetOffsetMax({-20, 0});
    Text* text = ui::Label(world, "Text", amount, "", 64, look.TextColor);
    text->SetAlign(TextAlign::Left);
    // Ad multipliers take a balance to six digits and more: a long count is drawn smaller, not past the box.
    text->SetShrinkToFit(true);
    coins->AddComponent<MoneyShower>()->SetMoneyText(text->GetHandle<Text>());
}

// An empty, named rectangle that a later screen fills (the shop button, the upgrades, the offers, the
// skin preview's arrows).
SceneObject* Place(World& world, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 offset,
                   Vec2 size) {
    return ui::Anchored(world, name, parent, anchor, offset, size);
}

// A quick squash of the switch when it is toggled.
Animation* AddToggleAnim(SceneObject* target) {
    auto* anim = target->AddComponent<Animation>();
    AnimationClip pop;
    pop.Name = "Toggle";
    pop.Duration = 0.18f;
    pop.Tracks = {{"", AnimProperty::ScaleX, {{0, 1}, {0.08f, 1.12f}, {0.18f, 1}}},
                  {"", AnimProperty::ScaleY, {{0, 1}, {0.08f, 0.9f}, {0.18f, 1}}}};
    anim->AddClip(pop);
    return anim;
}

SceneObject* AddSettings(World& world, SceneObject* popUps, MenuUI& menu, const SceneLook& look) {
    SettingsPanel panel = BuildSettingsPanel(world, popUps, menu, look);
    AddLanguageRow(world, panel, menu, look);
    struct Row {
        const char* Name;
        const char* Caption;
        const char* Key;
        MenuUI::SwitchIndex Index;
        void (MenuUI::*Toggle)();
    };
    const Row rows[] = {
        {"MusicSwitch", TrNoop("MUSIC"), MenuUI::MusicKey, MenuUI::MusicSwitch, &MenuUI::SetMusic},
        {"VoicesSwitch", TrNoop("SOUNDS"), MenuUI::VoicesKey, MenuUI::VoicesSwitch, &MenuUI::SetVoices},
        {"VibrationSwitch", TrNoop("VIBRATION"), MenuUI::VibroKey, MenuUI::VibrationSwitch,
         &MenuUI::SetVibration},
        {"ColoredMapSwitch", TrNoop("COLOURED MAP"), MenuUI::ColoredMapKey, MenuUI::ColoredMapSwitch,
         &MenuUI::SetColoredMap},
    };
    menu.ActiveColor = {look.ButtonGrey, look.ButtonGreen};
    for (const Row& row : rows) {
        SettingsSwitch s = AddSettingsSwitch(world, panel, row.Name, row.Caption, row.Key, look);
        OnClick(s.Toggle, menu, row.Toggle);
        menu.SettingsAnim[std::size_t(row.Index)] = AddToggleAnim(&s.Pill->Object())->GetHandle<Animation>();
        if (row.Index != MenuUI::ColoredMapSwitch) {
            menu.SettingsColor[std::size_t(row.Index)] = s.Pill->GetHandle<Image>();
            continue;
        }
        // The coloured map's track shows its state by two objects, one per state; the painted image is the
        // track itself, under them. A line under the caption says what the switch changes.
        menu.SettingsColor[std::size_t(row.Index)] = s.Pill->GetHandle<Image>();
        AddSettingsNote(world, s, TrNoop("Land nobody holds in atlas colours"), look);
        SceneObject* off = ui::Object(world, "MapOff", &s.Pill->Object());
        ui::Rect(off)->Stretch();
        ui::AddImage(off, look.ButtonGrey)->SetIgnoreTaps(true);
        SceneObject* on = ui::Object(world, "MapOn", &s.Pill->Object());
        ui::Rect(on)->Stretch();
        ui::AddImage(on, look.ButtonGreen)->SetIgnoreTaps(true);
        // Drawn under the knob.
        off->SetAsFirstSibling();
        on->SetAsFirstSibling();
        bool coloured = Settings::GetInt(MenuUI::ColoredMapKey, 0) != 0;
        off->SetActive(!coloured);
        on->SetActive(coloured);
        menu.ColoredMap = {off->GetHandle(), on->GetHandle()};
    }
    // The data consent's answer, which the player can change here at any time: on, the ads may suit the
    // player; off, they are not personalised.
    SettingsSwitch ads =
        AddSettingsSwitch(world, panel, "PersonalisedAdsSwitch", TrNoop("PERSONAL ADS"), GDPRMenu::Key, look);
    auto* consent =
        ads.Row->AddComponent<SettingToggle>(GDPRMenu::Key, ads.Pill->GetHandle<Image>(),
                                             AddToggleAnim(&ads.Pill->Object())->GetHandle<Animation>(),
                                             menu.ActiveColor, [](bool on) { AdConsent::Record(on); });
    ui::CallOnClick(ads.Toggle, *consent, &SettingToggle::Toggle);
    AddAccessibilitySwitches(world, panel, menu, look, AddToggleAnim);
    LayoutSettingsPanel(panel);
    return panel.Root;
}

void AddSettingsButton(World& world, SceneObject* parent, SceneObject* panel, MenuUI& menu,
                       const SceneLook& look) {
    Button* open = ui::MakeButton(world, "SettingsButton", parent, "\u2699", look.ButtonBlue, {0, 1},
                                  {100, -100}, {130, 130}, 84);
    Handle<SceneObject> panelHandle = panel->GetHandle();
    open->AddSceneListener(
        [panelHandle] {
            if (SceneObject* p = panelHandle.Get()) {
                p->SetActive(true);
            }
        },
        &menu);
}

// The markers fill towards the gift of every third level.
GiftMenu* AddGiftStrip(World& world, SceneObject* parent, const SceneLook& look) {
    // Just above the upgrades row (its top is at 505).
    SceneObject* strip = Place(world, "GiftStrip", parent, {0.5f, 0}, {0, 560}, {560, 90});
    strip->AddComponent<BonusTape>();
    SceneObject* track = ui::Anchored(world, "Track", strip, {0.5f, 0.5f}, {0, 0}, {400, 14});
    ui::AddImage(track, {0, 0, 0, 0.25f})->SetIgnoreTaps(true);
    std::vector<Handle<Image>> markers;
    for (int i = 0; i < 3; ++i) {
        SceneObject* marker = ui::Anchored(world, "GiftMarker" + std::to_string(i + 1), strip, {0.5f, 0.5f},
                                           {-200.0f + 200.0f * float(i), 0}, {80, 80});
        Image* image = ui::AddImage(marker, {1, 1, 1, 0.55f}, Sprite::Load("UI/ring.png"));
        image->SetIgnoreTaps(true);
        markers.push_back(image->GetHandle<Image>());
    }
    SceneObject* caption = ui::Anchored(world, "GiftCaption", strip, {1, 0.5f}, {90, 0}, {140, 80});
    ui::Label(world, "Text", caption, "GIFT", 40, look.WinColor);
    auto* gift = strip->AddComponent<GiftMenu>();
    gift->SetGiftElements(std::move(markers));
    gift->SetOpenElementColor(look.WinColor);
    return gift;
}

// The data-protection consent, shown over everything until the player answers it: accepting lets the
// ads suit the player, declining keeps them plain. Either answer is final until the settings change it.
void AddConsent(World& world, SceneObject* popUps, const SceneLook& look) {
    PopUpFrame frame = BuildPopUpFrame(world, popUps, "ConsentPanel", "YOUR DATA", look, 840);
    // Consent is asked, not dismissed: the panel has no close button.
    frame.Close->Object().SetActive(false);
    SceneObject* note = ui::Anchored(world, "ConsentNote", frame.Content, {0.5f, 1}, {0, -150}, {780, 300});
    ui::Label(world, "Text", note,
              "May we use your data to show\nads that suit you? Decline and\nthe ads are not personalised.\n"
              "Change it any time in settings.",
              46, look.TextColor, false);
    auto* consent = frame.Root->AddComponent<GDPRMenu>();
    consent->SetPanel(frame.Root->GetHandle());
    // The two answers side by side, the same size: neither is the easier tap.
    Button* decline = ui::MakeButton(world, "ConsentDeclineButton", frame.Content, "DECLINE", look.ButtonGrey,
                                     {0.5f, 0}, {-200, 110}, {360, 170}, 64);
    Button* accept = ui::MakeButton(world, "ConsentAcceptButton", frame.Content, "ACCEPT", look.ButtonGreen,
                                    {0.5f, 0}, {200, 110}, {360, 170}, 64);
    ui::CallOnClick(accept, *consent, &GDPRMenu::Accept);
    ui::CallOnClick(decline, *consent, &GDPRMenu::Decline);
    // The panel decides on its own first frame whether it shows, so it starts switched on.
    frame.Root->SetActive(true);
}

struct MenuPopUps {
    MenuGifts Gifts;
    PopUpsManager* Manager = nullptr;
};

MenuPopUps AddPopUps(World& world, SceneObject* popUps, GiftMenu& gift,
                     std::vector<Handle<PopUpWindow>> offers, SceneObject* skinUnlocker,
                     SceneObject* previewPlace, SkinArray& skins, const SceneLook& look) {
    MenuGifts gifts =
        AddGiftPopUps(world, popUps, skinUnlocker, previewPlace->GetComponent<MenuSkinChoose>(), skins, look);
    SceneObject* managerObject = world.CreateObject("PopUpsManager");
    auto* manager = managerObject->AddComponent<PopUpsManager>();
    // The gift group is opened by the gift strip only. The offers come by themselves on levels 1, 4,
    // 7, ... (never on the first start, level 0), between the gifts of levels 3, 6, 9, ...
    manager->SetGroups({PopUpsManager::PopUpsGroup("GiftSkins", gifts.Skins, gifts.Coins, false),
                        PopUpsManager::PopUpsGroup(OffersGroup, std::move(offers), {}, true, 1, 3)});
    gift.SetPopUpsManager(manager->GetHandle<PopUpsManager>());
    AddConsent(world, popUps, look);
    return {std::move(gifts), manager};
}
// The menu's unlocker of single hats, faces and bodies, with its analytics beside it.
SceneObject* AddSkinUnlocker(World& world, SkinArray& skins) {
    SceneObject* o = world.CreateObject("SkinUnlocker");
    o->AddComponent<AppMetricSkinTrack>();
    auto* unlocker = o->AddComponent<SkinUnlocker>();
    unlocker->SetCatalogue(skins);
    unlocker->ShowMenu = false;
    // The skin upgrade can be bought while more than one hat and more than one face are still locked.
    SkinUpgrade::SkinsLeft() = [catalogue = skins.GetHandle<SkinArray>(),
                                handle = unlocker->GetHandle<SkinUnlocker>()] {
        const SkinArray* skins = catalogue.Get();
        const SkinUnlocker* u = handle.Get();
        return skins && u && u->UnlockedHats() < skins->HatCount() - 1 &&
               u->UnlockedFaces() < skins->FaceCount() - 1;
    };
    return o;
}
} // namespace

void BuildMenuScene(World& world, const SceneLook& look) {
    EnsureProcessObject(world);
    // The one catalogue of the run, handed to every part of the menu that shows or unlocks skins.
    SkinArray& skins = SkinArray::Instance();
    // The run's ad broker and SDK, handed to the menu's ad-driven parts.
    const AdLinks ads = AdLinks::Current();
    ui::RegisterTextIcons();
    AddMenuAdParts(world, ads);
    SceneObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(6);
    camera->SetBackground(look.MenuBackground);
    camera->SetBackgroundBottom(look.MenuBackgroundBottom);
    AddMenuMap(world, *camera, MenuMapShape::Load(look.MenuMap), look);
    AudioSource* music = AddMusic(cameraObject);
    SceneObject* ball = AddMenuBall(world, skins, look);

    SceneObject* canvas = ui::Canvas(world, "MenuCanvas", MenuOrder);
    canvas->AddComponent<CanvasFitter>();
    SceneObject* safe = ui::Object(world, "SafeArea", canvas);
    ui::Rect(safe)->Stretch();
    safe->AddComponent<PinToSafeArea>();
    // Everything of the menu sits above the bottom banner.
    SceneObject* content = ui::Object(world, "MenuContent", safe);
    ui::Rect(content)->Stretch();
    ScalePanelForBanner::SetBannerSource({.Loaded = nullptr, .AdaptiveHeight = [sdkHandle = ads.Sdk] {
                                              const MaxSdk* sdk = sdkHandle.Get();
                                              return sdk ? sdk->BannerHeightPixels() / Screen::Density()
                                                         : ScalePanelForBanner::DefaultBannerHeight;
                                          }});
    content->AddComponent<ScalePanelForBanner>()->SetCanvasTransform(
        ui::Rect(canvas)->GetHandle<RectTransform>());

    // On a small phone the banner takes more of the height: the menu then shrinks as a whole.
    SceneObject* layout = ui::Object(world, "MenuLayout", content);
    auto* keep = layout->AddComponent<KeepLayoutHeight>();
    keep->SetDesignHeight(MenuDesignHeight);
    keep->SetMaxWidth(MenuMaxWidth);
    content = layout;

    SceneObject* title = ui::Anchored(world, "Title", content, {0.5f, 1}, {0, -290}, {1000, 200});
    ui::Label(world, "Text", title, look.Title, 150, look.TitleColor);
    SceneObject* level = ui::Anchored(world, "LevelLabel", content, {0.5f, 1}, {0, -430}, {800, 100});
    Text* levelText = ui::Label(world, "Text", level, "", 72, look.TextColor);
    level->AddComponent<LevelShower>()->SetLevelText(levelText->GetHandle<Text>());
    AddCoins(world, content, look);
    SceneObject* shopPlace = Place(world, "ShopPlace", content, {0, 1}, {150, -565}, {240, 130});
    SceneObject* offersPlace = Place(world, "OffersPlace", content, {1, 1}, {-150, -565}, {240, 130});
    SceneObject* previewPlace = Place(world, "SkinPreviewPlace", content, {0.5f, 0.5f}, {0, 0}, {1080, 560});
    // The ball stands between its arrows however the menu is fitted to the screen.
    ball->AddComponent<StandOnUiPlace>()->SetPlace(ui::Rect(previewPlace)->GetHandle<RectTransform>(),
                                                   camera->GetHandle<Camera>());
    SceneObject* upgrades = Place(world, "UpgradesPlace", content, {0.5f, 0}, {0, 420}, {1000, 170});
    GiftMenu* gift = AddGiftStrip(world, content, look);

    SceneObject* fadeCanvas = ui::Canvas(world, "FadeCanvas", FaderOrder);
    Animator* fader = ui::Fader(world, fadeCanvas, look);
    // The menu's overlay stays off until the battle is started.
    fader->Object().SetActive(false);

    SceneObject* controller = world.CreateObject("MenuUI");
    auto* menu = controller->AddComponent<MenuUI>();
    menu->SetCatalogue(skins);
    menu->SetFade(fader->GetHandle<Animator>());
    menu->SetMusic(music->GetHandle<AudioSource>());
    controller->AddComponent<FPSUnlock>();
    Button* play = ui::MakeButton(world, "PlayButton", content, "PLAY", look.ButtonGreen, {0.5f, 0}, {0, 200},
                                  {620, 190}, 110);
    OnClick(play, *menu, &MenuUI::LoadGame);

    SceneObject* popUpCanvas = ui::Canvas(world, "PopUpCanvas", PopUpOrder);
    popUpCanvas->AddComponent<CanvasFitter>();
    SceneObject* popUps = ui::Object(world, "PopUpLayer", popUpCanvas);
    ui::Rect(popUps)->Stretch();
    popUps->AddComponent<PinToSafeArea>();
    layout->AddComponent<HideUnderPanels>()->SetPanelLayer(popUps->GetHandle());
    SceneObject* settings = AddSettings(world, popUps, *menu, look);
    AddSettingsButton(world, content, settings, *menu, look);
    AddOnline(world, content, popUps, look);
    SceneObject* skinUnlocker = AddSkinUnlocker(world, skins);
    MenuOffers offers = AddSkinPreviewAndOffers(world, previewPlace, offersPlace, popUps, skinUnlocker,
                                                upgrades, play, skins, look);
    MenuPopUps menuPopUps =
        AddPopUps(world, popUps, *gift, std::move(offers.Windows), skinUnlocker, previewPlace, skins, look);
    // The offers button goes on with the rotation the offers that come by themselves use, so after the
    // menu has shown the pack on its own the button offers the next one.
    Handle<PopUpsManager> manager = menuPopUps.Manager->GetHandle<PopUpsManager>();
    offers.OpenButton->AddSceneListener(
        [manager] {
            if (PopUpsManager* m = manager.Get()) {
                if (PopUpsManager::PopUpsGroup* group = m->GetGroupByName(OffersGroup)) {
                    group->OpenInTurn();
                }
            }
        },
        menuPopUps.Manager);
    // Escape closes the top panel: the reset question over the settings, the settings, the gifts.
    auto* escape = controller->AddComponent<EscapeCloser>();
    escape->AddPanel(settings->GetHandle());
    escape->AddPanel(settings->FindChild("ResetConfirmPanel")->GetHandle());
    std::vector<Handle<PopUpWindow>> gifts = menuPopUps.Gifts.Skins;
    gifts.push_back(menuPopUps.Gifts.Coins);
    for (const Handle<PopUpWindow>& g : gifts) {
        escape->AddPanel(g.Get()->Object().GetHandle(), [g] {
            if (PopUpWindow* p = g.Get()) {
                p->Dismiss();
            }
        });
    }
    AddUpgrades(world, upgrades, skinUnlocker, ads, look);
    AddPassiveIncome(world, popUps, look);
    // The consent is answered before anything else is offered: the welcome-back pop-up of a player who
    // has not answered yet waits behind it.
    SceneObject* consent = popUps->FindChild("ConsentPanel");
    SceneObject* welcome = popUps->FindChild("PassiveIncomePanel");
    if (consent && welcome) {
        controller->AddComponent<PanelQueue>()->Hold(consent->GetHandle(), welcome->GetHandle());
    }
    AddShop(world, shopPlace, popUps, upgrades->GetComponentInChildren<SkinUpgrade>(true), skins, ads, look);
    // Escape presses a pop-up's own close button, so it puts the pop-up away exactly as a tap does (an
    // offer counts as dealt with, and the next pop-up may come).
    for (const std::string panel : {"PassiveIncomePanel", "ShopPanel", "SkinPackOffer", "FlagSetOffer",
                                    "ExtraMoneyOffer", "OnlinePanel"}) {
        SceneObject* o = popUps->FindChild(panel);
        if (!o) {
            continue;
        }
        SceneObject* close = o->FindChild(panel + "CloseButton");
        if (!close) {
            escape->AddPanel(o->GetHandle());
            continue;
        }
        Handle<ButtonCaller> caller = close->AddComponent<ButtonCaller>()->GetHandle<ButtonCaller>();
        escape->AddPanel(o->GetHandle(), [caller] {
            if (ButtonCaller* c = caller.Get()) {
                c->CallButton();
            }
        });
    }
    // The scheduled offers and the gift wait while any other panel shows.
    std::vector<Handle<SceneObject>> panels;
    for (const char* panel :
         {"ConsentPanel", "PassiveIncomePanel", "SettingsPanel", "ShopPanel", "OnlinePanel"}) {
        if (SceneObject* o = popUps->FindChild(panel)) {
            panels.push_back(o->GetHandle());
        }
    }
    menuPopUps.Manager->SetPanelsToWaitFor(std::move(panels));
}

void RegisterMenuScene(World& world) {
    // The look is authored data: read on the first visit to the menu only.
    auto look = std::make_shared<std::optional<SceneLook>>();
    world.RegisterScene("Menu", [look](World& w) {
        if (!*look) {
            look->emplace(SceneLook::Load());
        }
        // The player's accessibility settings can change between visits; the authored look cannot.
        SceneLook current = **look;
        current.ReadPlayerSettings();
        Text::SetSizeScale(current.TextScale());
        BuildMenuScene(w, current);
        // What the start-up download left out (the stages, the music, the skins not worn) comes in the
        // background while the player looks at the menu.
        AssetPacks::FetchLater();
    });
}

} // namespace fb
