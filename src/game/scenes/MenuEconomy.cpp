/*
 * Builds two economy pieces of the menu: a row of four upgrade cells with a first-time hint, and
 * the passive-income pop-up. The upgrade components live together on one child of the given place,
 * and each cell carries an UpgradeDisplayer that is handed its upgrade, button and texts by handle
 * and receives the click. Buying a skin level raises OnUpgradeBuy, which has the random unlock
 * subscribed first and the redraw of the skin cell second. The cells must exist before the hint is
 * added, because the hint looks for them among the place's children.
 */
#include "game/scenes/MenuEconomy.hpp"

#include <string>

#include "engine/animation/Animation.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Translation.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdLinks.hpp"
#include "game/cosmetics/SkinUnlocker.hpp"
#include "game/economy/IncomeUpgrade.hpp"
#include "game/economy/PassiveIncome.hpp"
#include "game/economy/ProductionUpgrade.hpp"
#include "game/economy/SkinUpgrade.hpp"
#include "game/economy/StartUnitUpgrade.hpp"
#include "game/economy/UpgradeDisplayer.hpp"
#include "game/frontend/OpenWithLevel.hpp"
#include "game/scenes/AdScenery.hpp"
#include "game/scenes/PopUpFrame.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/UiKit.hpp"

namespace fb {

namespace {
// The text lines' width, the row's step and the hint's height are all worked out from this size,
// so a change here moves them together.
constexpr Vec2 CellSize{236, 170};

// One upgrade button: what it is, what the next level gives, and its price.
UpgradeDisplayer* AddUpgradeCell(World& world, SceneObject* place, AbstractUpgrade& upgrade,
                                 const std::string& name, const std::string& title, float x,
                                 const AdLinks& ads, const SceneLook& look) {
    Button* button = ui::MakeButton(world, name, place, "", look.ButtonGreen, {0.5f, 0.5f}, {x, 0}, CellSize);
    // The text lines hang from the child named "Face", so this relies on MakeButton creating one
    // under that name.
    SceneObject* face = button->Object().FindChild("Face");
    // Each line is anchored to the middle of the face's top edge, so y is negative and counts
    // downwards. The width is 236 - 16 = 220.
    auto line = [&](const char* lineName, float y, float height, float size) {
        SceneObject* o = ui::Anchored(world, lineName, face, {0.5f, 1}, {0, y}, {CellSize.x - 16, height});
        return ui::Label(world, "Text", o, "", size, Color::White());
    };
    // The title is fixed here. Value and cost start empty and are handed to the displayer below.
    line("Title", -24, 40, 30)->SetMessage(title);
    // A size under the title's: "400 Coins/lvl" is the cell's widest line, and a small screen's hinting
    // widens it further.
    Text* value = line("Value", -64, 44, 28);
    Text* cost = line("Cost", -112, 52, 38);
    auto* displayer = button->Object().AddComponent<UpgradeDisplayer>();
    displayer->SetAds(ads);
    // The handle is taken as the base class, so that one displayer type serves all four upgrades.
    displayer->SetUpgrade(upgrade.GetHandle<AbstractUpgrade>());
    displayer->SetButton(button->GetHandle<Button>(), face->GetComponent<Image>()->GetHandle<Image>());
    displayer->SetTexts(value->GetHandle<Text>(), cost->GetHandle<Text>());
    displayer->SetUseAd(true);
    displayer->SetColors(look.ButtonGreen, look.ButtonBlue, look.ButtonGrey);
    ui::CallOnClick(button, *displayer, &UpgradeDisplayer::TryBuyUpgrade);
    // Only the skin cell's caller keeps this pointer, to redraw the cell when a skin level is
    // bought elsewhere.
    return displayer;
}
// On the level after the first win, when the coins first pile up, a hand under the first upgrade shows
// where they go. It stays on that level only, and goes once an upgrade button is pressed.
void AddUpgradeHint(World& world, SceneObject* place, Button& firstUpgrade, float x, const SceneLook& look) {
    constexpr float HandSize = 110;
    // Half the cell, a gap of 20 and half the hand: -85 - 20 - 55 = -160 from the place's middle.
    constexpr float HandY = -CellSize.y / 2 - 20 - HandSize / 2;
    constexpr int HintLevel = 1;
    SceneObject* hint =
        ui::Anchored(world, "UpgradeHint", place, {0.5f, 0.5f}, {x, HandY}, {HandSize, HandSize});
    ui::AddImage(hint, Color::White(), Sprite::Load("UI/hand.png"))->SetIgnoreTaps(true);
    hint->SetActive(false);
    // With reduced motion no Animation is added at all, and the hand is shown still.
    if (!look.ReducedMotion) {
        auto* anim = hint->AddComponent<Animation>();
        AnimationClip nudge;
        nudge.Name = "Nudge";
        nudge.Duration = 0.9f;
        nudge.Loop = true;
        // The hand goes from -160 up to -142 at 0.45 and back to -160 at 0.9. The first and last
        // keys are equal so that the loop joins without a jump, and they match the height the hint
        // was placed at.
        nudge.Tracks = {{"", AnimProperty::PositionY, {{0, HandY}, {0.45f, HandY + 18}, {0.9f, HandY}}}};
        anim->AddClip(nudge);
        // Tied to activation because the hint is hidden while the menu is built and is shown
        // later.
        anim->SetPlayOnActivate("Nudge");
    }
    // The gate sits on the place and not on the hint: the hint starts hidden, and a component on
    // it would be hidden with it.
    auto* gate = place->AddComponent<OpenWithLevel>();
    gate->SetObjectToActivate(hint->GetHandle());
    gate->SetLevelToActive(HintLevel);
    Handle<SceneObject> hintHandle = hint->GetHandle();
    // Only buttons that are already direct children get the listener, so a cell added after this
    // call would not put the hand away. Children without a Button, such as the hint itself, are
    // skipped.
    for (SceneObject* child : place->Children()) {
        if (auto* button = child->GetComponent<Button>()) {
            button->AddSceneListener(
                [hintHandle] {
                    if (SceneObject* h = hintHandle.Get()) {
                        h->SetActive(false);
                    }
                },
                &firstUpgrade);
        }
    }
}
} // namespace

void AddUpgrades(World& world, SceneObject* place, SceneObject* skinUnlocker, const AdLinks& ads,
                 const SceneLook& look) {
    // The upgrade components share an object of their own, while the cells become its siblings
    // directly under the place, where the hint's loop over the children finds them.
    SceneObject* upgrades = world.CreateObject("Upgrades", place);
    auto* startUnits = upgrades->AddComponent<StartUnitUpgrade>();
    auto* production = upgrades->AddComponent<ProductionUpgrade>();
    auto* income = upgrades->AddComponent<IncomeUpgrade>();
    auto* skin = upgrades->AddComponent<SkinUpgrade>();
    // The step is 236 + 18 = 254, so the cells sit at -381, -127, 127 and 381: symmetric about the
    // place's middle, with 18 between neighbours.
    const float step = CellSize.x + 18;
    AddUpgradeCell(world, place, *startUnits, "StartUnitUpgradeButton", TrNoop("UNITS"), -1.5f * step, ads,
                   look);
    AddUpgradeCell(world, place, *production, "ProductionUpgradeButton", TrNoop("SPEED"), -0.5f * step, ads,
                   look);
    AddUpgradeCell(world, place, *income, "IncomeUpgradeButton", TrNoop("INCOME"), 0.5f * step, ads, look);
    UpgradeDisplayer* skinCell =
        AddUpgradeCell(world, place, *skin, "SkinUpgradeButton", TrNoop("SKIN"), 1.5f * step, ads, look);
    // The cell is found by the name it was given above, and the hint repeats its -1.5 steps.
    // Renaming or moving the first cell needs the same change here; if the name is not found, no
    // hint is built.
    if (SceneObject* first = place->FindChild("StartUnitUpgradeButton")) {
        AddUpgradeHint(world, place, *first->GetComponent<Button>(), -1.5f * step, look);
    }
    // A bought skin level opens one locked hat or face at random.
    if (auto* unlocker = skinUnlocker ? skinUnlocker->GetComponent<SkinUnlocker>() : nullptr) {
        // Reached only when the object given exists and carries a SkinUnlocker. Otherwise the skin
        // cell is still built and sells its level, with no unlock subscribed here.
        Handle<SkinUnlocker> handle = unlocker->GetHandle<SkinUnlocker>();
        skin->OnUpgradeBuy.Subscribe(
            [handle] {
                if (SkinUnlocker* u = handle.Get()) {
                    u->OpenRandom();
                }
            },
            skin);
    }
    // The shop sells the skin level too: one bought there for an ad moves no coins, so the cell redraws
    // on the purchase itself (after the unlock, which may leave nothing more to buy).
    Handle<UpgradeDisplayer> cell = skinCell->GetHandle<UpgradeDisplayer>();
    skin->OnUpgradeBuy.Subscribe(
        [cell] {
            if (UpgradeDisplayer* c = cell.Get()) {
                c->UpdateInfo();
            }
        },
        skinCell);
}

void AddPassiveIncome(World& world, SceneObject* popUps, const SceneLook& look) {
    PopUpFrame frame = BuildPopUpFrame(world, popUps, "PassiveIncomePanel", "WELCOME BACK!", look, 820);
    SceneObject* note = ui::Anchored(world, "RewardText", frame.Content, {0.5f, 1}, {0, -110}, {760, 90});
    Text* rewardText = ui::Label(world, "Text", note, "", 50, look.TextColor, false);
    // The sentence is set later, so its length is not known here; shrinking lets a long one fit
    // the 760 by 90 box.
    rewardText->SetShrinkToFit(true);
    SceneObject* sum = ui::Anchored(world, "RewardSum", frame.Content, {0.5f, 0.5f}, {-50, 40}, {420, 140});
    Text* rewardSum = ui::Label(world, "Text", sum, "", 110, look.WinColor);
    // Right alignment keeps the last digit beside the coin however long the sum is.
    rewardSum->SetAlign(TextAlign::Right);
    SceneObject* coin = ui::Anchored(world, "Coin", frame.Content, {0.5f, 0.5f}, {220, 40}, {110, 110});
    ui::AddImage(coin, Color::White(), Sprite::Load("UI/coin.png"))->SetIgnoreTaps(true);
    Button* take = ui::MakeButton(world, "PassiveTakeButton", frame.Content, "TAKE", look.ButtonGrey,
                                  {0.5f, 0}, {-190, 110}, {330, 160}, 68);
    Button* twice = ui::MakeButton(world, "PassiveBonusButton", frame.Content, "x2 <sprite name=ad>",
                                   look.ButtonGreen, {0.5f, 0}, {190, 110}, {330, 160}, 68);

    // The component sits outside the hidden panel so that it runs when the menu opens.
    SceneObject* holder = world.CreateObject("PassiveIncome", popUps);
    auto* passive = holder->AddComponent<PassiveIncome>();
    passive->SetPanel(frame.Root->GetHandle());
    passive->SetTexts(rewardSum->GetHandle<Text>(), rewardText->GetHandle<Text>());
    ui::CallOnClick(take, *passive, &PassiveIncome::GetSimpleReward);
    ui::CallOnClick(twice, *passive, &PassiveIncome::GetBonusReward);
    // Only the button that carries the ad sprite gets a reward status; the plain one does without.
    AddRewardStatus(*twice, AdLinks::Current());
    // The close listener below only hides the panel. It calls neither of the two reward methods,
    // so closing is not the same as pressing TAKE.
    Handle<SceneObject> root = frame.Root->GetHandle();
    frame.Close->AddSceneListener(
        [root] {
            if (SceneObject* r = root.Get()) {
                r->SetActive(false);
            }
        },
        passive);
}

} // namespace fb
