/*
 * Builds the skin chooser with its arrows on the menu's preview, and three offers whose buttons
 * carry the ad sprite. The chooser and the flag container are made first, because the buy button,
 * the checker and two of the offers are given them. Each offer is a component on the root of its
 * own pop-up frame: the main button calls the component's reward method, and the close button
 * hides the window and reports it as dealt with. The offers are returned as PopUpWindow handles,
 * together with the button meant to open them.
 */
#include "game/scenes/MenuOffers.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Translation.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdLinks.hpp"
#include "game/cosmetics/FlagComplectPanel.hpp"
#include "game/cosmetics/FlagContainer.hpp"
#include "game/cosmetics/MenuSkinChoose.hpp"
#include "game/cosmetics/SkinFlagChecker.hpp"
#include "game/cosmetics/SkinPackDisplay.hpp"
#include "game/cosmetics/SkinPackShop.hpp"
#include "game/cosmetics/SkinUnlocker.hpp"
#include "game/economy/ExtraMoney.hpp"
#include "game/economy/IncomeUpgrade.hpp"
#include "game/scenes/AdScenery.hpp"
#include "game/scenes/BallPortrait.hpp"
#include "game/scenes/PopUpFrame.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/UiKit.hpp"

namespace fb {

namespace {
constexpr float PortraitSize = 300;

// Previous and next arrows of one part, left and right of the ball, with the part's name under each.
std::pair<Handle<Button>, Handle<Button>> AddArrows(World& world, SceneObject* place, const std::string& part,
                                                    const char* caption, float y, MenuSkinChoose& chooser,
                                                    void (MenuSkinChoose::*change)(int),
                                                    const SceneLook& look) {
    // The method to call comes in as a member pointer, so this one function builds the pairs for
    // hat, face and body. The listeners hold a handle, and a click after the chooser is gone does
    // nothing.
    Handle<MenuSkinChoose> handle = chooser.GetHandle<MenuSkinChoose>();
    Handle<Button> made[2];
    // Side 0 is the previous arrow, with step -1 at x = -430; side 1 is the next arrow, with step
    // 1 at x = 430. For the part "Hat" the buttons are named PrevHat and NextHat.
    for (int side = 0; side < 2; ++side) {
        const int step = side == 0 ? -1 : 1;
        const float x = side == 0 ? -430 : 430;
        Button* arrow =
            ui::MakeButton(world, (side == 0 ? "Prev" : "Next") + part, place, side == 0 ? "<" : ">",
                           look.ButtonBlue, {0.5f, 0.5f}, {x, y}, {110, 110}, 64);
        arrow->AddSceneListener(
            [handle, change, step] {
                if (MenuSkinChoose* c = handle.Get()) {
                    (c->*change)(step);
                }
            },
            &chooser);
        // Both sides give their label the same name, such as HatCaption, so a search by name
        // cannot tell left from right.
        SceneObject* label =
            ui::Anchored(world, part + "Caption", place, {0.5f, 0.5f}, {x, y - 80}, {160, 40});
        ui::Label(world, "Text", label, caption, 28, look.TextColor);
        made[side] = arrow->GetHandle<Button>();
    }
    // Previous comes first; the callers unpack the pair in that order.
    return {made[0], made[1]};
}

// The close button puts an offer away and counts as dealing with it.
void CloseOffer(const PopUpFrame& frame, PopUpWindow& offer) {
    // Takes the offer as its PopUpWindow base, so that one function serves all three kinds of
    // offer.
    Handle<PopUpWindow> handle = offer.GetHandle<PopUpWindow>();
    frame.Close->AddSceneListener(
        [handle] {
            if (PopUpWindow* o = handle.Get()) {
                // The offer component must sit on the window's root: this hides the component's
                // own object, and on a child it would leave the rest of the window showing. The
                // window is already inactive when DoneInteractWithPopUp runs.
                o->Object().SetActive(false);
                o->DoneInteractWithPopUp();
            }
        },
        &offer);
}

// The pack offer: the pack's ball with its hat and face, and the ad button that gives all three.
SkinPackShop* AddPackOffer(World& world, SceneObject* popUps, SkinUnlocker& unlocker, MenuSkinChoose& chooser,
                           SkinArray& skins, const SceneLook& look) {
    PopUpFrame frame = BuildPopUpFrame(world, popUps, "SkinPackOffer", "SKIN PACK", look, 900);
    // The portrait comes before the shop's SetParts, which needs a handle to its display.
    SkinPackDisplay* display = AddBallPortrait(world, frame.Content, {0, 40}, PortraitSize);
    auto* shop = frame.Root->AddComponent<SkinPackShop>();
    shop->SetCatalogue(skins);
    shop->SetParts(display->GetHandle<SkinPackDisplay>(), unlocker.GetHandle<SkinUnlocker>(),
                   chooser.GetHandle<MenuSkinChoose>());
    Button* get = ui::MakeButton(world, "BuyPackButton", frame.Content, "GET ALL <sprite name=ad>",
                                 look.ButtonGreen, {0.5f, 0}, {0, 90}, {520, 150}, 64);
    ui::CallOnClick(get, *shop, &SkinPackShop::BuyPack);
    AddRewardStatus(*get, AdLinks::Current());
    CloseOffer(frame, *shop);
    return shop;
}

// The flag set offer: three balls side by side and the ad button that gives all three.
FlagComplectPanel* AddFlagSetOffer(World& world, SceneObject* popUps, SkinUnlocker& unlocker,
                                   FlagContainer& flags, const SceneLook& look) {
    PopUpFrame frame = BuildPopUpFrame(world, popUps, "FlagSetOffer", "3 NEW FLAGS", look, 760);
    std::vector<Handle<Image>> balls;
    for (int i = 0; i < 3; ++i) {
        // The balls stand at x = -260, 0 and 260, and are named Ball1 to Ball3 from left to right.
        // At 220 wide they leave 40 between neighbours.
        SceneObject* ball = ui::Anchored(world, "Ball" + std::to_string(i + 1), frame.Content, {0.5f, 0.5f},
                                         {-260.0f + 260.0f * float(i), 60}, {220, 220});
        // No sprite is given here. The panel receives the images, in the same left-to-right order,
        // through SetParts.
        Image* image = ui::AddImage(ball, Color::White());
        image->SetIgnoreTaps(true);
        balls.push_back(image->GetHandle<Image>());
    }
    auto* panel = frame.Root->AddComponent<FlagComplectPanel>();
    // The list is moved into the call, so balls must not be read after this line.
    panel->SetParts(std::move(balls), unlocker.GetHandle<SkinUnlocker>(), flags.GetHandle<FlagContainer>());
    Button* get = ui::MakeButton(world, "BuyFlagSetButton", frame.Content, "GET ALL <sprite name=ad>",
                                 look.ButtonGreen, {0.5f, 0}, {0, 90}, {520, 150}, 64);
    ui::CallOnClick(get, *panel, &FlagComplectPanel::OpenWithReward);
    AddRewardStatus(*get, AdLinks::Current());
    CloseOffer(frame, *panel);
    return panel;
}
// The extra coins offer: three times what the next win pays, for a rewarded ad.
ExtraMoney* AddExtraMoneyOffer(World& world, SceneObject* popUps, const SceneLook& look) {
    PopUpFrame frame = BuildPopUpFrame(world, popUps, "ExtraMoneyOffer", "EXTRA COINS", look, 700);
    SceneObject* amount = ui::Anchored(world, "Amount", frame.Content, {0.5f, 0.5f}, {-50, 60}, {460, 150});
    Text* text = ui::Label(world, "Text", amount, "", 110, look.WinColor);
    // Right alignment keeps the end of the sum beside the coin, whatever its length.
    text->SetAlign(TextAlign::Right);
    SceneObject* coin = ui::Anchored(world, "Coin", frame.Content, {0.5f, 0.5f}, {240, 60}, {110, 110});
    ui::AddImage(coin, Color::White(), Sprite::Load("UI/coin.png"))->SetIgnoreTaps(true);
    // This window has its own IncomeUpgrade, separate from the one behind the upgrade row, and
    // hands it to ExtraMoney below.
    auto* income = frame.Root->AddComponent<IncomeUpgrade>();
    auto* extra = frame.Root->AddComponent<ExtraMoney>();
    // Unlike the other two offers, this one is also handed its window's root as a panel.
    extra->SetPanel(frame.Root->GetHandle());
    extra->SetText(text->GetHandle<Text>());
    extra->SetIncome(income->GetHandle<IncomeUpgrade>());
    Button* get = ui::MakeButton(world, "GetMoreMoneyButton", frame.Content, "GET <sprite name=ad>",
                                 look.ButtonGreen, {0.5f, 0}, {0, 90}, {520, 150}, 64);
    ui::CallOnClick(get, *extra, &ExtraMoney::GetMoreMoney);
    AddRewardStatus(*get, AdLinks::Current());
    CloseOffer(frame, *extra);
    return extra;
}
} // namespace

MenuOffers AddSkinPreviewAndOffers(World& world, SceneObject* previewPlace, SceneObject* offersPlace,
                                   SceneObject* popUps, SceneObject* skinUnlocker, SceneObject* upgrades,
                                   Button* play, SkinArray& skins, const SceneLook& look) {
    MenuOffers offers;
    // The object must exist and carry a SkinUnlocker, since the component is dereferenced when the
    // pack and flag set offers are built.
    auto* unlocker = skinUnlocker->GetComponent<SkinUnlocker>();
    auto* chooser = previewPlace->AddComponent<MenuSkinChoose>();
    chooser->SetCatalogue(skins);
    MenuSkinChoose::Arrows arrows;
    // Each call returns previous and next, which tie stores in the matching fields. The three rows
    // stand at 190, 10 and -170, a spacing of 180, and differ only in name, caption and the
    // chooser method they call.
    std::tie(arrows.PrevHat, arrows.NextHat) =
        AddArrows(world, previewPlace, "Hat", TrNoop("HAT"), 190, *chooser, &MenuSkinChoose::ChangeHat, look);
    std::tie(arrows.PrevFace, arrows.NextFace) = AddArrows(world, previewPlace, "Face", TrNoop("FACE"), 10,
                                                           *chooser, &MenuSkinChoose::ChangeFace, look);
    std::tie(arrows.PrevBody, arrows.NextBody) = AddArrows(world, previewPlace, "Body", TrNoop("FLAG"), -170,
                                                           *chooser, &MenuSkinChoose::ChangeBody, look);
    // Handed over once all three pairs are filled in; before that some of the handles in arrows
    // would still be empty.
    chooser->SetArrows(arrows);

    // The container goes on the unlocker's object and not on the preview. The buy button and the
    // flag set offer below share this one container.
    auto* flags = skinUnlocker->AddComponent<FlagContainer>();
    flags->SetCatalogue(skins);
    flags->SetMenuSkin(chooser);
    flags->SetUnlocker(unlocker);
    // A selected body that is not owned is bought here before the battle can start.
    Button* buyFlag = ui::MakeButton(world, "BuyFlagButton", previewPlace, "GET FLAG <sprite name=ad>",
                                     look.ButtonGreen, {0.5f, 0}, {0, -260}, {520, 130}, 56);
    ui::CallOnClick(buyFlag, *flags, &FlagContainer::BuyFlagByReward);
    AddRewardStatus(*buyFlag, AdLinks::Current());
    auto* checker = previewPlace->AddComponent<SkinFlagChecker>();
    // The upgrades object and the play button are dereferenced here, so neither may be null.
    checker->SetParts(chooser->GetHandle<MenuSkinChoose>(), upgrades->GetHandle(),
                      buyFlag->Object().GetHandle(), play->GetHandle<Button>());

    SkinPackShop* pack = AddPackOffer(world, popUps, *unlocker, *chooser, skins, look);
    FlagComplectPanel* flagSet = AddFlagSetOffer(world, popUps, *unlocker, *flags, look);
    ExtraMoney* extra = AddExtraMoneyOffer(world, popUps, look);
    // The order is pack, flag set, coins, at indexes 0 to 2. A new offer belongs at the end if
    // these indexes are to hold.
    offers.Windows = {pack->GetHandle<PopUpWindow>(), flagSet->GetHandle<PopUpWindow>(),
                      extra->GetHandle<PopUpWindow>()};
    // No listener is added to this button here; it goes back to the caller, who has both the
    // button and the windows to connect.
    offers.OpenButton = ui::MakeButton(world, "OffersButton", offersPlace, "OFFER", look.ButtonGreen,
                                       {0.5f, 0.5f}, {0, 0}, {240, 130}, 56);
    return offers;
}

} // namespace fb
