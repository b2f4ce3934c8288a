/*
 * Builds the gift pop-ups: one for each of three kinds of skin and one that hands out coins. They
 * share a frame whose claim button calls Claim on the gift component and whose close button calls
 * Dismiss. Each gift is configured after its frame is made, and then returned as a handle to its
 * PopUpWindow base, the skin gifts in a list and the coins gift apart.
 */
#include "game/scenes/MenuGifts.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Translation.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/cosmetics/MenuSkinChoose.hpp"
#include "game/cosmetics/SkinGift.hpp"
#include "game/cosmetics/SkinPackDisplay.hpp"
#include "game/cosmetics/SkinUnlocker.hpp"
#include "game/economy/CoinsGift.hpp"
#include "game/economy/IncomeUpgrade.hpp"
#include "game/scenes/BallPortrait.hpp"
#include "game/scenes/PopUpFrame.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/UiKit.hpp"

namespace fb {

namespace {
constexpr float PortraitSize = 300;
constexpr float GiftHeight = 1040;

// The frame every gift shares: the title, a line on what it is, and the claim button. Every way out
// (claim, close, Escape) counts as dealing with the gift.
template <class Gift>
PopUpFrame AddGiftFrame(World& world, SceneObject* popUps, const std::string& name, const std::string& note,
                        const SceneLook& look, Gift*& gift) {
    PopUpFrame frame = BuildPopUpFrame(world, popUps, name, "A GIFT!", look, GiftHeight);
    SceneObject* line = ui::Anchored(world, "GiftNote", frame.Content, {0.5f, 1}, {0, -50}, {760, 90});
    ui::Label(world, "Text", line, note, 52, look.TextColor, false);
    // The component goes on the window's root and leaves through the reference parameter with
    // nothing set on it yet; the caller supplies its kind, parts or texts after this returns.
    gift = frame.Root->template AddComponent<Gift>();
    Button* claim = ui::MakeButton(world, "GiftClaimButton", frame.Content, "CLAIM", look.ButtonGreen,
                                   {0.5f, 0}, {0, 100}, {520, 170}, 80);
    ui::CallOnClick(claim, *gift, &Gift::Claim);
    // PopUpWindow is named explicitly because Dismiss is its member while gift has the derived
    // type, which would leave two different types to deduce.
    ui::CallOnClick<PopUpWindow>(frame.Close, *gift, &PopUpWindow::Dismiss);
    return frame;
}

} // namespace

MenuGifts AddGiftPopUps(World& world, SceneObject* popUps, SceneObject* skinUnlocker, MenuSkinChoose* menu,
                        SkinArray& skins, const SceneLook& look) {
    MenuGifts gifts;
    // The object itself must not be null, unlike in AddUpgrades. The component on it may be
    // absent, and the gifts then get an empty handle.
    auto* unlocker = skinUnlocker->GetComponent<SkinUnlocker>();
    struct Kind {
        SkinType Type;
        const char* Name;
        const char* Note;
    };
    // The first gift (level 3) is a hat, then a face, then a flag, round again.
    const Kind kinds[] = {{SkinType::flag, "FlagGift", TrNoop("A new flag for you!")},
                          {SkinType::hat, "HatGift", TrNoop("A new hat for you!")},
                          {SkinType::face, "FaceGift", TrNoop("A new face for you!")}};
    // The row order becomes the order of gifts.Skins: index 0 is the flag, 1 the hat and 2 the
    // face. Swapping rows therefore changes which gift comes at which turn.
    for (const Kind& kind : kinds) {
        SkinGift* gift = nullptr;
        PopUpFrame frame = AddGiftFrame(world, popUps, kind.Name, kind.Note, look, gift);
        SkinPackDisplay* display = AddBallPortrait(world, frame.Content, {0, -20}, PortraitSize);
        gift->SetKind(kind.Type);
        gift->SetCatalogue(skins);
        gift->SetParts(unlocker ? unlocker->GetHandle<SkinUnlocker>() : Handle<SkinUnlocker>{},
                       display->GetHandle<SkinPackDisplay>(),
                       menu ? menu->GetHandle<MenuSkinChoose>() : Handle<MenuSkinChoose>{});
        gifts.Skins.push_back(gift->GetHandle<PopUpWindow>());
    }

    CoinsGift* coins = nullptr;
    PopUpFrame frame = AddGiftFrame(world, popUps, "CoinsGift",
                                    TrNoop("You own every skin.\nHave some coins!"), look, coins);
    SceneObject* amount = ui::Anchored(world, "Amount", frame.Content, {0.5f, 0.5f}, {-70, 20}, {460, 150});
    Text* text = ui::Label(world, "Text", amount, "", 110, look.WinColor);
    // The sum grows to the left, so that its end stays beside the coin.
    text->SetAlign(TextAlign::Right);
    SceneObject* coin = ui::Anchored(world, "Coin", frame.Content, {0.5f, 0.5f}, {230, 20}, {110, 110});
    ui::AddImage(coin, Color::White(), Sprite::Load("UI/coin.png"))->SetIgnoreTaps(true);
    // This window has an IncomeUpgrade of its own on its root, separate from the one behind the
    // upgrade row.
    auto* income = frame.Root->AddComponent<IncomeUpgrade>();
    coins->SetIncome(income->GetHandle<IncomeUpgrade>());
    coins->SetText(text->GetHandle<Text>());
    gifts.Coins = coins->GetHandle<PopUpWindow>();
    return gifts;
}

} // namespace fb
