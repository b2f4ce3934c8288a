#include "game/scenes/MenuShop.hpp"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Translation.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/GridLayout.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdsPrefab.hpp"
#include "game/ads/RewardButtonStatus.hpp"
#include "game/cosmetics/RandomSkinUnlocker.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinBuyDisplayer.hpp"
#include "game/cosmetics/SkinBuyElement.hpp"
#include "game/cosmetics/SkinUnlockByAdsHandler.hpp"
#include "game/cosmetics/SkinUnlockByMoneyHandler.hpp"
#include "game/cosmetics/SkinsListLoader.hpp"
#include "game/economy/SkinUpgrade.hpp"
#include "game/frontend/LandscapeCard.hpp"
#include "game/frontend/LayoutRoller.hpp"
#include "game/scenes/PopUpFrame.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/UiKit.hpp"

namespace fb {

namespace {
constexpr Vec2 CellSize{250, 380};
constexpr float PortraitScale = 0.52f;
constexpr float ListTop = -150;
constexpr float ListBottom = 140;
constexpr float CellSpacing = 25;
constexpr int PortraitColumns = 3;
// The random draw keeps the frontier pack (the United States, the cowboy hat and the wink) for the pack
// offer: none of its items is owned from the start, so the draw can still come to an end.
constexpr int ReservedPack = 2;

float GridWidth(int columns) {
    return float(columns) * (CellSize.x + CellSpacing) - CellSpacing;
}

void SetActive(const Handle<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) {
        o->SetActive(active);
    }
}

// The ball in a cell: the flag slot shows a plain ball until a body draws itself into it; the hat's
// canvas shares the ball's bottom edge.
Image* Slot(World& world, const char* name, SceneObject* portrait, Vec2 pivot) {
    SceneObject* o = ui::Anchored(world, name, portrait, {0.5f, 0.5f}, {0, 0}, {256, 256});
    ui::Rect(o)->SetPivot(pivot);
    Image* image = ui::AddImage(o, Color::White());
    image->SetIgnoreTaps(true);
    return image;
}

// The list's cell template, hidden from the start: the list's cells are copies of it.
SkinBuyElement* MakeCellTemplate(World& world, SceneObject& parent, SkinArray& skins, const AdLinks& ads,
                                 const SceneLook& look, int price) {
    SceneObject* root = ui::Object(world, "SkinCell", &parent);
    root->SetActive(false);
    ui::AddImage(root, {1, 1, 1, 0.08f})->SetIgnoreTaps(true);
    SceneObject* portrait = ui::Anchored(world, "Portrait", root, {0.5f, 1}, {0, -128}, {256, 256});
    portrait->SetLocalScale({PortraitScale, PortraitScale, 1});
    auto* cell = root->AddComponent<SkinBuyElement>();
    cell->SetCatalogue(skins);
    Image* flag = Slot(world, "Flag", portrait, {0.5f, 0.5f});
    flag->SetSprite(Sprite::Load("UI/button_round.png"));
    flag->SetColor({0.86f, 0.86f, 0.84f, 1});
    cell->FlagImage = flag->GetHandle<Image>();
    cell->EyeImage = Slot(world, "Eyes", portrait, {0.5f, 0.5f})->GetHandle<Image>();
    cell->MouthImage = Slot(world, "Mouth", portrait, {0.5f, 0.5f})->GetHandle<Image>();
    // 128 of the hat's 384 rows hang below the ball's centre.
    cell->HatImage = Slot(world, "Hat", portrait, {0.5f, 1.0f / 3.0f})->GetHandle<Image>();
    // A body's name in the gap between its ball and the buttons, on up to three lines; the longest names
    // are drawn smaller rather than past the cell.
    SceneObject* name = ui::Anchored(world, "Name", root, {0.5f, 0}, {0, 143}, {244, 82});
    Text* nameText = ui::Label(world, "Text", name, "", 28, {0.9f, 0.92f, 0.96f, 1}, false);
    nameText->SetShrinkToFit(true);
    nameText->Object().SetActive(false);
    cell->NameText = nameText->GetHandle<Text>();

    SkinBuyElement::Parts parts;
    SceneObject* locked = ui::Anchored(world, "LockedMarker", root, {0, 1}, {36, -36}, {56, 56});
    ui::AddImage(locked, Color::White(), Sprite::Load("UI/lock.png"))->SetIgnoreTaps(true);
    parts.LockedMarker = locked->GetHandle();

    Button* unlock =
        ui::MakeButton(world, "UnlockButton", root, "", look.ButtonGreen, {0.5f, 0}, {0, 55}, {220, 90}, 40);
    SceneObject* face = unlock->Object().FindChild("Face");
    SceneObject* byMoney = ui::Object(world, "ByMoney", face);
    ui::Rect(byMoney)->Stretch();
    ui::Label(world, "Text", byMoney, std::to_string(price) + " <sprite name=coin>", 40, Color::White());
    SceneObject* byAds = ui::Object(world, "ByAds", face);
    ui::Rect(byAds)->Stretch();
    // Short of the coins, the same item is free for an ad: the button says both, so a player who saw
    // the price before knows why it changed.
    SceneObject* free = ui::Object(world, "Free", byAds);
    RectTransform* freeRect = ui::Rect(free);
    freeRect->SetAnchors({0, 0.42f}, {1, 1});
    freeRect->SetSizeDelta({-16, 0});
    Text* freeText = ui::Label(world, "Text", free, "FREE <sprite name=ad>", 36, Color::White());
    SceneObject* shortOf = ui::Object(world, "ShortOf", byAds);
    RectTransform* shortRect = ui::Rect(shortOf);
    shortRect->SetAnchors({0, 0.04f}, {1, 0.46f});
    shortRect->SetSizeDelta({-16, 0});
    ui::Label(world, "Text", shortOf, "", 24, {1, 1, 1, 0.85f}, false)
        ->SetMessage("need {price} <sprite name=coin>", {{"price", std::to_string(price)}});
    // While it offers the ad, the button is usable only when a video can be had, and says why not.
    auto* status = byAds->AddComponent<RewardButtonStatus>();
    status->SetButton(unlock->GetHandle<Button>());
    status->SetAds(ads);
    status->SetCaption(freeText->GetHandle<Text>());
    parts.UnlockableByMoneyMarker = byMoney->GetHandle();
    parts.UnlockableByAdsMarker = byAds->GetHandle();
    parts.UnlockButton = unlock->GetHandle<Button>();
    Button* use =
        ui::MakeButton(world, "UseButton", root, "USE", look.ButtonBlue, {0.5f, 0}, {0, 55}, {220, 90}, 44);
    parts.UseThisSkinButton = use->GetHandle<Button>();
    // What is worn says so in the use button's place: the marker is drawn over the button and takes its
    // taps, so a worn cell reads WORN and offers nothing to press.
    SceneObject* worn = ui::Anchored(world, "WornMarker", root, {0.5f, 0}, {0, 55}, {220, 90});
    ui::AddImage(worn, look.ButtonGrey);
    // Flat, with no lip (nothing to press), and its caption level with the use button's.
    SceneObject* caption = ui::Object(world, "Caption", worn);
    RectTransform* captionRect = ui::Rect(caption);
    captionRect->SetAnchors({0, 0}, {1, 1});
    captionRect->SetOffsetMin({0, 14});
    captionRect->SetOffsetMax({0, 0});
    ui::Label(world, "Text", caption, "\u2713 WORN", 40, Color::White());
    parts.IsInUseMarker = worn->GetHandle();
    parts.UseAfterUnlock = true;
    cell->SetParts(std::move(parts));
    return cell;
}

// One list: a clipped scroll area whose grid grows with its cells.
SkinsListLoader* AddList(World& world, SceneObject* content, const std::string& name,
                         SkinsListLoader::SkinDisplayType type, SkinArray& skins, const AdLinks& ads,
                         const SceneLook& look, SkinUnlockByMoneyHandler& handler) {
    SceneObject* list = ui::Object(world, name, content);
    RectTransform* rect = ui::Rect(list);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({0, ListBottom});
    rect->SetOffsetMax({0, ListTop});
    auto* scroll = list->AddComponent<ScrollView>();
    ui::AddImage(list, {0, 0, 0, 0.15f});
    SceneObject* cells = ui::Object(world, "Cells", list);
    RectTransform* cellsRect = ui::Rect(cells);
    cellsRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    cellsRect->SetPivot({0.5f, 1});
    cellsRect->SetAnchoredPosition({0, 0});
    cellsRect->SetSizeDelta({GridWidth(PortraitColumns), 0});
    auto* grid = cells->AddComponent<GridLayout>();
    grid->SetCellSize(CellSize);
    grid->SetSpacing({CellSpacing, CellSpacing});
    grid->SetPadding({0, 0, 20, 20});
    grid->SetColumns(PortraitColumns);
    grid->SetFitHeight(true);
    scroll->SetContent(cellsRect);
    auto* loader = list->AddComponent<SkinsListLoader>();
    loader->SetDisplayType(type);
    loader->SetCatalogue(skins);
    loader->SetContentRect(cells->GetHandle());
    loader->SetUnlockSkinHandler(handler.GetHandle<UnlockSkinHandler>());
    SkinBuyElement* cellTemplate = MakeCellTemplate(world, *list, skins, ads, look, handler.Price());
    loader->SetButtonTemplate(cellTemplate->GetHandle<SkinBuyElement>());
    return loader;
}

// The text field the shop filters by: tap it, type, and the lists follow each keystroke.
InputField* AddFilter(World& world, SceneObject* content, const SceneLook& look) {
    return ui::TextField(world, "ShopFilter", content, {0, -105}, {560, 80}, 44, TrNoop("Search\u2026"),
                         look);
}

using ShopLists = std::shared_ptr<std::vector<Handle<SkinsListLoader>>>;

// A skin got outside the cells (a draw, a bought skin level): its cell stops offering it.
void RefreshPurchased(const ShopLists& lists) {
    for (const Handle<SkinsListLoader>& list : *lists) {
        for (const Handle<SkinBuyElement>& cell :
             list ? list->Items() : std::vector<Handle<SkinBuyElement>>{}) {
            if (SkinBuyElement* c = cell.Get()) {
                c->UpdatePurchasedMarker();
            }
        }
    }
}

// The two buttons under the lists sit side by side.
constexpr Vec2 BottomButtonSize{420, 110};
constexpr float BottomButtonX = 222;

// The random draw under the lists; greyed over while the coins do not cover its price.
void AddRandomUnlock(World& world, SceneObject* content, SkinArray& skins, const SceneLook& look,
                     ShopLists lists) {
    Button* buy = ui::MakeButton(world, "RandomSkinButton", content, "", look.ButtonGreen, {0.5f, 0},
                                 {-BottomButtonX, 55}, BottomButtonSize, 40);
    SceneObject* face = buy->Object().FindChild("Face");
    // What each of the two buttons gives, under its name.
    SceneObject* caption = ui::Anchored(world, "Caption", face, {0, 0.5f}, {112, 14}, {200, 56});
    ui::Label(world, "Text", caption, "RANDOM", 38, Color::White());
    SceneObject* note = ui::Anchored(world, "Note", face, {0, 0.5f}, {112, -26}, {200, 34});
    ui::Label(world, "Text", note, "any locked item", 24, {1, 1, 1, 0.85f}, false);
    SceneObject* price = ui::Anchored(world, "Price", face, {1, 0.5f}, {-105, 0}, {190, 90});
    Text* priceText = ui::Label(world, "Text", price, "", 40, Color::White());
    // Over the button as its next sibling, not its child: a tap on a button's child is still the
    // button's, so only a sibling on top keeps a player without the coins from buying.
    SceneObject* notEnough =
        ui::Anchored(world, "NotEnoughMoney", content, {0.5f, 0}, {-BottomButtonX, 55}, BottomButtonSize);
    ui::AddImage(notEnough, {0.25f, 0.27f, 0.33f, 0.7f});
    notEnough->SetActive(false);
    auto* unlocker = content->AddComponent<RandomSkinUnlocker>();
    unlocker->SetCatalogue(skins);
    const auto& packs = skins.AllPacks;
    if (ReservedPack < int(packs.size())) {
        unlocker->SetPremialPack(packs[std::size_t(ReservedPack)]);
    }
    unlocker->SetParts(priceText->GetHandle<Text>(), buy->GetHandle<Button>(), notEnough->GetHandle());
    Handle<RandomSkinUnlocker> handle = unlocker->GetHandle<RandomSkinUnlocker>();
    buy->AddSceneListener(
        [handle, lists] {
            RandomSkinUnlocker* u = handle.Get();
            if (u && u->UnlockRandomSkin()) {
                RefreshPurchased(lists);
            }
        },
        unlocker);
}

// Beside the draw, the skin level of the menu's upgrades: its coins, or an ad when they are short. The
// upgrade is the menu's own, so both buttons count the same purchases.
void AddSkinBuy(World& world, SceneObject* content, SkinUpgrade& upgrade, const SceneLook& look,
                ShopLists lists) {
    Button* buy = ui::MakeButton(world, "SkinBuyButton", content, "", look.ButtonGreen, {0.5f, 0},
                                 {BottomButtonX, 55}, BottomButtonSize, 40);
    SceneObject* face = buy->Object().FindChild("Face");
    SceneObject* caption = ui::Anchored(world, "Caption", face, {0, 0.5f}, {115, 14}, {210, 56});
    ui::Label(world, "Text", caption, "NEW SKIN", 34, Color::White());
    SceneObject* note = ui::Anchored(world, "Note", face, {0, 0.5f}, {115, -26}, {210, 34});
    ui::Label(world, "Text", note, "a hat or a face", 24, {1, 1, 1, 0.85f}, false);
    SceneObject* cost = ui::Anchored(world, "Cost", face, {1, 0.5f}, {-150, 0}, {130, 90});
    Text* costText = ui::Label(world, "Text", cost, "", 36, Color::White());
    costText->SetAlign(TextAlign::Right);
    SceneObject* currency = ui::Anchored(world, "Currency", face, {1, 0.5f}, {-50, 0}, {42, 42});
    Image* currencyImage = ui::AddImage(currency, Color::White(), Sprite::Load("UI/coin.png"));
    currencyImage->SetIgnoreTaps(true);
    auto* displayer = buy->Object().AddComponent<SkinBuyDisplayer>();
    SkinBuyDisplayer::Parts parts;
    parts.Upgrade = upgrade.GetHandle<AbstractUpgrade>();
    parts.UpgradeButton = buy->GetHandle<Button>();
    parts.CostText = costText->GetHandle<Text>();
    parts.ButtonImage = face->GetComponent<Image>()->GetHandle<Image>();
    parts.CurrencyImage = currencyImage->GetHandle<Image>();
    parts.MoneyIcon = Sprite::Load("UI/coin.png");
    parts.BuyColor = look.ButtonGreen;
    parts.NoColor = look.ButtonBlue;
    parts.UseAd = true;
    parts.AdCaption = TrNoop("FREE");
    parts.AdIcon = Sprite::Load("UI/ad.png");
    displayer->SetParts(std::move(parts));
    // Either press buys: with coins, or for the ad when they are short.
    Handle<SkinBuyDisplayer> handle = displayer->GetHandle<SkinBuyDisplayer>();
    auto buyNow = [handle] {
        if (SkinBuyDisplayer* d = handle.Get()) {
            d->TryBuyUpgrade();
        }
    };
    displayer->OnBuyEvent.Subscribe(buyNow, displayer);
    displayer->OnNoMoneyEvent.Subscribe(buyNow, displayer);
    // A level bought from the menu's row for an ad moves no coins either: redraw on any purchase.
    upgrade.OnUpgradeBuy.Subscribe(
        [lists, handle] {
            RefreshPurchased(lists);
            if (SkinBuyDisplayer* d = handle.Get()) {
                d->UpdateInfo();
            }
        },
        displayer);
}

// On a landscape screen the tabs go down the card's leading side under its title, with the draw and the
// skin level at the foot of that column (taller there, each note on a line of its own under the button's
// name and price); the filter heads the lists beside it, whose grids take as many columns as the card's
// width holds. The card is drawn as large as on a portrait phone (LandscapeCard), so every text reads at
// the size it was written for.
constexpr float SideColumnX = 250; // the middle of the leading column, from the card's edge
constexpr float SideColumnWidth = 440;
constexpr float ListsLeft = 500; // where the lists begin
constexpr float ListsRight = 20; // their gap to the card's trailing edge
constexpr float FilterWidth = 560;
constexpr float FilterRoom = 160; // what the close button takes beside the filter
// Two columns of cells beside the leading column.
constexpr Vec2 SmallestLandscape{ListsLeft + 2 * (CellSize.x + CellSpacing) - CellSpacing + ListsRight, 900};
// As wide as six columns, as tall as the gap.
constexpr Vec2 LargestLandscape{2400, 1e6f};
constexpr Vec2 SideButtonSize{SideColumnWidth, 130};

void AddLandscapeArrangement(SceneObject* card, SceneObject* content,
                             const std::vector<Handle<SkinsListLoader>>& lists,
                             const std::vector<Handle<Button>>& tabs) {
    auto* arrangement = card->AddComponent<LandscapeCard>();
    arrangement->SetLandscapeSize(SmallestLandscape, LargestLandscape);
    using P = LandscapeCard;
    auto add = [arrangement](SceneObject* part, LandscapeCard::Place place) {
        if (part) {
            arrangement->AddPart(ui::Rect(part)->GetHandle<RectTransform>(), place);
        }
    };
    auto resize = [arrangement](SceneObject* label, float size) {
        if (Text* text = label ? label->GetComponentInChildren<Text>() : nullptr) {
            arrangement->AddText(text->GetHandle<Text>(), size);
        }
    };
    // The content takes the whole card; every place below is measured from the card's edges.
    add(content, P::Spanning({0, 0}, {1, 1}, {0, 0}, {0, 0}));
    add(card->FindChild("Title"), P::At({0, 1}, {SideColumnX, -85}, {SideColumnWidth, 110}));
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (Button* tab = tabs[i].Get()) {
            add(&tab->Object(), P::At({0, 1}, {SideColumnX, -195 - 88 * float(i)}, {SideColumnWidth, 76}));
            resize(tab->Object().FindChild("Face"), 40);
        }
    }
    // Inside the buttons' faces (the button less its lip): name and price on top, the note under both.
    const P::Place name = P::At({0, 0.5f}, {125, 20}, {230, 56});
    const P::Place note = P::At({0.5f, 0.5f}, {0, -33}, {SideColumnWidth - 30, 36});
    const Vec2 random{SideColumnX, 240}, skinLevel{SideColumnX, 95};
    add(content->FindChild("RandomSkinButton"), P::At({0, 0}, random, SideButtonSize));
    add(content->FindChild("NotEnoughMoney"), P::At({0, 0}, random, SideButtonSize));
    auto faceOf = [content](const char* button) {
        SceneObject* o = content->FindChild(button);
        return o ? o->FindChild("Face") : nullptr;
    };
    if (SceneObject* face = faceOf("RandomSkinButton")) {
        add(face->FindChild("Caption"), name);
        add(face->FindChild("Note"), note);
        add(face->FindChild("Price"), P::At({1, 0.5f}, {-105, 20}, {190, 70}));
        resize(face->FindChild("Note"), 28);
    }
    add(content->FindChild("SkinBuyButton"), P::At({0, 0}, skinLevel, SideButtonSize));
    if (SceneObject* face = faceOf("SkinBuyButton")) {
        add(face->FindChild("Caption"), name);
        add(face->FindChild("Note"), note);
        add(face->FindChild("Cost"), P::At({1, 0.5f}, {-150, 20}, {130, 70}));
        add(face->FindChild("Currency"), P::At({1, 0.5f}, {-50, 20}, {42, 42}));
        resize(face->FindChild("Note"), 28);
    }
    // The filter starts where the lists do and stops short of the close button on a narrow card.
    SceneObject* filter = content->FindChild("ShopFilter");
    add(filter, {{0, 1}, {0, 1}, {0, 0.5f}, {ListsLeft, -85}, {FilterWidth, 80}});
    std::vector<Handle<RectTransform>> grids;
    for (const Handle<SkinsListLoader>& list : lists) {
        if (SkinsListLoader* l = list.Get()) {
            add(&l->Object(), P::Spanning({0, 0}, {1, 1}, {ListsLeft, 30}, {-ListsRight, -150}));
            grids.push_back(ui::Rect(l->Object().FindChild("Cells"))->GetHandle<RectTransform>());
        }
    }
    Handle<RectTransform> filterRect =
        filter ? ui::Rect(filter)->GetHandle<RectTransform>() : Handle<RectTransform>{};
    arrangement->Arranged.Subscribe(
        [grids, filterRect](bool landscape, Vec2 size) {
            if (RectTransform* f = filterRect.Get(); f && landscape) {
                f->SetSizeDelta({std::min(FilterWidth, size.x - ListsLeft - FilterRoom), f->SizeDelta().y});
            }
            const float listWidth = size.x - ListsLeft - ListsRight;
            const int columns = landscape
                                    ? std::max(1, int((listWidth + CellSpacing) / (CellSize.x + CellSpacing)))
                                    : PortraitColumns;
            for (const Handle<RectTransform>& grid : grids) {
                if (RectTransform* cells = grid.Get()) {
                    cells->SetSizeDelta({GridWidth(columns), cells->SizeDelta().y});
                    cells->Object().GetComponent<GridLayout>()->SetColumns(columns);
                }
            }
        },
        arrangement);
}

SceneObject* AddNoNetworkMessage(World& world, SceneObject* card, const SceneLook& look) {
    SceneObject* message = ui::Anchored(world, "NoNetworkMessage", card, {0.5f, 0.5f}, {0, 0}, {720, 150});
    ui::AddImage(message, {0.1f, 0.1f, 0.12f, 0.92f})->SetIgnoreTaps(true);
    ui::Label(world, "Text", message, NoVideoText, 44, look.TextColor, false);
    message->AddComponent<CanvasGroup>();
    message->SetActive(false);
    return message;
}
} // namespace

void AddShop(World& world, SceneObject* shopPlace, SceneObject* popUps, SkinUpgrade* skinUpgrade,
             SkinArray& skins, const AdLinks& adLinks, const SceneLook& look) {
    PopUpFrame frame = BuildPopUpFrame(world, popUps, "ShopPanel", "SHOP", look, 1560);
    SceneObject* card = frame.Content->Parent();

    auto* money = frame.Root->AddComponent<SkinUnlockByMoneyHandler>();
    auto* ads = frame.Root->AddComponent<SkinUnlockByAdsHandler>();
    money->SetCatalogue(skins);
    ads->SetCatalogue(skins);
    ads->SetAds(adLinks);
    money->SetAdsHandler(ads->GetHandle<SkinUnlockByAdsHandler>());
    ads->SetNoNetworkMessage(
        AddNoNetworkMessage(world, card, look)->GetComponent<CanvasGroup>()->GetHandle<CanvasGroup>());

    struct Tab {
        const char* Button;
        const char* Caption;
        const char* List;
        SkinsListLoader::SkinDisplayType Type;
    };
    // Packs put a whole look on at once; styles redraw every flag (and the balls in battle) in another set.
    const Tab tabs[] = {
        {"HatsTab", TrNoop("HATS"), "HatList", SkinsListLoader::SkinDisplayType::OnlyHat},
        {"FacesTab", TrNoop("FACES"), "FaceList", SkinsListLoader::SkinDisplayType::OnlyFace},
        {"FlagsTab", TrNoop("FLAGS"), "FlagList", SkinsListLoader::SkinDisplayType::OnlyFlag},
        {"PacksTab", TrNoop("PACKS"), "PackList", SkinsListLoader::SkinDisplayType::Pack},
        {"StylesTab", TrNoop("STYLES"), "StyleList", SkinsListLoader::SkinDisplayType::FlagVariant},
    };
    constexpr float TabWidth = 152;
    constexpr float TabStep = 162;
    auto lists = std::make_shared<std::vector<Handle<SkinsListLoader>>>();
    auto rollers = std::make_shared<std::vector<Handle<LayoutRoller>>>();
    auto tabButtons = std::make_shared<std::vector<Handle<Button>>>();
    for (const Tab& tab : tabs) {
        SkinsListLoader* list =
            AddList(world, frame.Content, tab.List, tab.Type, skins, adLinks, look, *money);
        lists->push_back(list->GetHandle<SkinsListLoader>());
        // The open tab's button rolls its list back to the top.
        auto* roller = list->Object().AddComponent<LayoutRoller>();
        roller->SetLayoutContent(ui::Rect(list->Object().FindChild("Cells"))->GetHandle<RectTransform>());
        rollers->push_back(roller->GetHandle<LayoutRoller>());
        const float x = (float(tabButtons->size()) - float(std::size(tabs) - 1) * 0.5f) * TabStep;
        tabButtons->push_back(ui::MakeButton(world, tab.Button, frame.Content, tab.Caption, look.ButtonBlue,
                                             {0.5f, 1}, {x, -10}, {TabWidth, 80}, 34)
                                  ->GetHandle<Button>());
    }
    // One list shows at a time; its tab is blue, the others grey. A tap on the tab already open takes
    // its list back to the top.
    auto shownTab = std::make_shared<std::size_t>(std::size(tabs));
    auto show = [lists, rollers, tabButtons, shownTab, on = look.ButtonBlue,
                 off = look.ButtonGrey](std::size_t shown) {
        if (*shownTab == shown) {
            if (LayoutRoller* roller = (*rollers)[shown].Get()) {
                roller->RollTo(0);
            }
            return;
        }
        *shownTab = shown;
        for (std::size_t k = 0; k < lists->size(); ++k) {
            if (SkinsListLoader* l = (*lists)[k].Get()) {
                l->Object().SetActive(k == shown);
            }
            if (Button* b = (*tabButtons)[k].Get()) {
                ui::PaintButton(b, k == shown ? on : off);
            }
        }
    };
    for (std::size_t i = 0; i < tabButtons->size(); ++i) {
        (*tabButtons)[i]->AddSceneListener([show, i] { show(i); }, money);
    }
    show(0);

    AddRandomUnlock(world, frame.Content, skins, look, lists);
    if (skinUpgrade) {
        AddSkinBuy(world, frame.Content, *skinUpgrade, look, lists);
    }
    InputField* filter = AddFilter(world, frame.Content, look);
    filter->OnValueChanged.Subscribe(
        [lists](const std::string& text) {
            for (const Handle<SkinsListLoader>& list : *lists) {
                if (SkinsListLoader* l = list.Get()) {
                    l->FilterByName(text);
                }
            }
        },
        money);
    AddLandscapeArrangement(card, frame.Content, *lists, *tabButtons);

    Button* open = ui::MakeButton(world, "ShopButton", shopPlace, "SHOP", look.ButtonBlue, {0.5f, 0.5f},
                                  {0, 0}, {240, 130}, 56);
    Handle<SceneObject> root = frame.Root->GetHandle();
    open->AddSceneListener([root] { SetActive(root, true); }, money);
    frame.Close->AddSceneListener([root] { SetActive(root, false); }, money);
}

} // namespace fb
