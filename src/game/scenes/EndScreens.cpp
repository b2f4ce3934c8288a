#include "game/scenes/EndScreens.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Translation.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdLinks.hpp"
#include "game/battle/EndStageController.hpp"
#include "game/battle/GameManager.hpp"
#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/FaceSkin.hpp"
#include "game/cosmetics/FractionComplect.hpp"
#include "game/cosmetics/HatSkin.hpp"
#include "game/cosmetics/SkinSystem.hpp"
#include "game/economy/IncomeUpgrade.hpp"
#include "game/economy/OnWinBonusReward.hpp"
#include "game/frontend/FitInGap.hpp"
#include "game/progress/Level.hpp"
#include "game/progress/Money.hpp"
#include "game/scenes/AdScenery.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/UiKit.hpp"

namespace fb {

namespace {
constexpr Vec2 Centre{0.5f, 0.5f};
// Each panel holds the battle's army chart at its bottom, inside the card.
constexpr Vec2 PanelSize{860, 1200};
// The win panel is taller: under the portrait it holds the reward, the bonus offer and the way out.
constexpr Vec2 WinPanelSize{860, 1500};
// The rows under the win portrait share one width, the leave buttons' pair with its gap.
constexpr float RowWidth = 690;
constexpr Vec2 ButtonSize{330, 170};

constexpr float PortraitSize = 260;
// Where the portrait rests, from the panel's centre. A hat's canvas reaches a portrait's size above the
// portrait's centre, so from here the tallest hat (on the win screen, at the top of the ball's hop)
// stays under the subtitle, which sits right under the title band.
constexpr float LosePortraitY = 0;
constexpr float WinPortraitY = 105;
constexpr float SubtitleHeight = 120;

struct Screen {
    SceneObject* Root;
    SceneObject* Panel;
    Text* Subtitle;
    SceneObject* Portrait;
};

// The player's ball in the panel: flag, eyes and mouth on one square, the hat on a canvas half as
// tall again that shares the ball's bottom edge.
SceneObject* MakePortrait(World& world, SceneObject* panel, float y) {
    SceneObject* portrait =
        ui::Anchored(world, "Portrait", panel, Centre, {0, y}, {PortraitSize, PortraitSize});
    for (const char* layer : {"Flag", "Eyes", "Mouth"}) {
        SceneObject* o = ui::Object(world, layer, portrait);
        ui::Rect(o)->Stretch();
        ui::AddImage(o, Color::White())->SetIgnoreTaps(true);
    }
    SceneObject* hat = ui::Anchored(world, "Hat", portrait, Centre, {0, PortraitSize * 0.25f},
                                    {PortraitSize, PortraitSize * 1.5f});
    ui::AddImage(hat, Color::White())->SetIgnoreTaps(true);
    return portrait;
}

void ShowPlayer(SceneObject* portrait) {
    std::shared_ptr<FractionComplect> look = SkinSystem::GetSkin(0);
    auto set = [portrait](const char* layer, SpritePtr sprite) {
        SceneObject* o = portrait->FindChild(layer);
        auto* image = o ? o->GetComponent<Image>() : nullptr;
        if (image) {
            image->SetSprite(sprite);
            image->SetEnabled(sprite != nullptr);
        }
    };
    set("Flag", look && look->FractionSkin() ? look->FractionSkin()->Flag() : nullptr);
    set("Eyes", look && look->FractionFace() ? look->FractionFace()->Eye() : nullptr);
    set("Mouth", look && look->FractionFace() ? look->FractionFace()->Mouth() : nullptr);
    set("Hat", look && look->FractionHat() ? look->FractionHat()->Hat() : nullptr);
}

// A dimmed full screen with a centred panel that pops in whenever the screen is switched on.
Screen MakeScreen(World& world, SceneObject* canvas, const std::string& name, const std::string& title,
                  Color titleColor, const SceneLook& look, Vec2 panelSize, float portraitY) {
    SceneObject* root = ui::Object(world, name, canvas);
    ui::Rect(root)->Stretch();
    ui::AddImage(root, look.ShadeColor);
    // The card keeps clear of the banner on a short screen: its holder is squeezed, the card itself pops.
    SceneObject* holder = ui::Anchored(world, name + "Holder", root, Centre, {0, 60}, panelSize);
    auto* fit = holder->AddComponent<FitInGap>();
    fit->SetGap(20, 20);
    fit->SetAboveBanner(true);
    SceneObject* panel = ui::Object(world, name + "Panel", holder);
    ui::Rect(panel)->Stretch();
    ui::RoundedFill(world, panel, look.PanelColor, look.PanelCorner);
    // The banner is the panel's top: its width, its rounded top corners, a straight lower edge.
    SceneObject* band = ui::Anchored(world, "TitleBand", panel, {0.5f, 1}, {0, -look.BannerHeight * 0.5f},
                                     {panelSize.x, look.BannerHeight});
    ui::RoundedFill(world, band, titleColor, look.PanelCorner);
    SceneObject* lower = ui::Anchored(world, "Lower", band, {0.5f, 0}, {0, look.PanelCorner * 0.5f},
                                      {panelSize.x, look.PanelCorner});
    ui::AddImage(lower, titleColor)->SetIgnoreTaps(true);
    ui::OutlinedLabel(world, "Title", band, title, 110, look.TextColor, look.TitleOutline, 6);
    SceneObject* sub = ui::Anchored(world, "Subtitle", panel, {0.5f, 1},
                                    {0, -look.BannerHeight - 10 - SubtitleHeight * 0.5f},
                                    {panelSize.x - 80, SubtitleHeight});
    Text* subtitle = ui::Label(world, "Text", sub, "", 64, look.TextColor, false);

    auto* pop = panel->AddComponent<Animation>();
    AnimationClip clip;
    clip.Name = "Show";
    clip.Duration = look.ScreenPopSeconds;
    const float d = look.ScreenPopSeconds;
    clip.Tracks = {{"", AnimProperty::ScaleX, {{0, 0.6f}, {d * 0.7f, 1.06f}, {d, 1}}},
                   {"", AnimProperty::ScaleY, {{0, 0.6f}, {d * 0.7f, 1.06f}, {d, 1}}}};
    pop->AddClip(clip);
    pop->SetPlayOnActivate("Show");
    SceneObject* portrait = MakePortrait(world, panel, portraitY);
    root->SetActive(false);
    return {root, panel, subtitle, portrait};
}

// Looping keys that carry a value from a to b over duration, starting phase of the way along, so pieces
// made together do not move in step.
std::vector<Keyframe> Loop(float a, float b, float duration, float phase) {
    float cut = (1 - phase) * duration;
    float start = a + (b - a) * phase;
    return {{0, start}, {cut, b}, {cut + 0.001f, a}, {duration, start}};
}

// Confetti falling over the whole screen, behind the panel, while the win screen is up.
void AddConfetti(World& world, SceneObject* root, const SceneLook& look) {
    static const Color palette[] = {{1, 0.84f, 0.25f, 1},     {0.95f, 0.4f, 0.35f, 1},
                                    {0.26f, 0.62f, 0.98f, 1}, {0.3f, 0.85f, 0.45f, 1},
                                    {0.85f, 0.45f, 0.95f, 1}, {1, 1, 1, 1}};
    SpritePtr disc = Sprite::Load("UI/disc.png");
    SceneObject* layer = ui::Object(world, "Confetti", root);
    ui::Rect(layer)->Stretch();
    for (int i = 0; i < look.ConfettiCount; ++i) {
        // A fixed spread: the same confetti every time, no draws from the battle's generator.
        float u = std::fmod(float(i) * 0.618034f, 1.0f);
        float v = std::fmod(float(i) * 0.381966f + 0.23f, 1.0f);
        float size = 16 + 14 * v;
        bool round = i % 3 == 0;
        SceneObject* piece =
            ui::Anchored(world, "Piece", layer, {u, 0.5f}, {0, 0}, {size, round ? size : size * 1.7f});
        ui::AddImage(piece, palette[i % 6], round ? disc : nullptr)->SetIgnoreTaps(true);
        auto* fall = piece->AddComponent<Animation>();
        AnimationClip clip;
        clip.Name = "Fall";
        clip.Loop = true;
        clip.Duration = 2.4f + 1.6f * v;
        float sway = 20 + 30 * u;
        clip.Tracks = {{"", AnimProperty::PositionY, Loop(1100, -1100, clip.Duration, u)},
                       {"",
                        AnimProperty::PositionX,
                        {{0, -sway}, {clip.Duration * 0.5f, sway}, {clip.Duration, -sway}}}};
        fall->AddClip(clip);
        fall->SetPlayOnActivate("Fall");
    }
    // Behind the panel: the first child after the shade.
    layer->SetSiblingIndex(0);
}

// The player's ball hops from where it rests while the win screen is up.
void AddWinPose(SceneObject* portrait) {
    constexpr float y = WinPortraitY;
    auto* hop = portrait->AddComponent<Animation>();
    AnimationClip clip;
    clip.Name = "Hop";
    clip.Loop = true;
    clip.Duration = 0.9f;
    clip.Tracks = {
        {"", AnimProperty::PositionY, {{0, y}, {0.3f, y + 40}, {0.55f, y}, {0.9f, y}}},
        {"", AnimProperty::ScaleY, {{0, 0.92f}, {0.12f, 1.05f}, {0.5f, 1}, {0.58f, 0.9f}, {0.9f, 0.92f}}}};
    hop->AddClip(clip);
    hop->SetPlayOnActivate("Hop");
}

// Gives the end of a stage its moment: the player's balls start bouncing as soon as the last capture
// decides the stage, and a win's panel waits a little longer so the map is seen won.
class EndScreenPresenter : public Component {
public:
    EndScreenPresenter(Handle<GameManager> manager, float winMoment)
        : _manager(manager), _winMoment(winMoment) {}

    void Present(Handle<SceneObject> screen, bool won) {
        if (won && _winMoment > 0) {
            StartRoutine(ShowLater(screen, _winMoment));
        } else if (SceneObject* o = screen.Get()) {
            o->SetActive(true);
        }
    }

protected:
    void OnFrame() override {
        GameManager* manager = _manager.Get();
        if (_cheered || !manager || !manager->IsStageEnd()) {
            return;
        }
        _cheered = true;
        for (Node* node : manager->Nodes()) {
            SceneObject* ball = node->Fraction() == 0 ? node->MainBall() : nullptr;
            if (auto* animator = ball ? ball->GetComponentInChildren<Animator>() : nullptr) {
                animator->SetTrigger("Win");
            }
        }
    }

private:
    static Routine ShowLater(Handle<SceneObject> screen, float seconds) {
        co_await WaitSeconds(seconds);
        if (SceneObject* o = screen.Get()) {
            o->SetActive(true);
        }
    }

    Handle<GameManager> _manager;
    float _winMoment;
    bool _cheered = false;
};

void Wire(Button* button, EndStageController& end, void (EndStageController::*target)()) {
    Handle<EndStageController> handle = end.GetHandle<EndStageController>();
    button->AddSceneListener(
        [handle, target] {
            if (EndStageController* e = handle.Get()) {
                (e->*target)();
            }
        },
        &end);
}

// Which way the win screen leaves once its payment is settled: on to the next level, or to the menu;
// and, for a bonus asked of an ad, the balance before it, to tell whether it paid.
struct WinExit {
    void (EndStageController::*Target)() = &EndStageController::RestartGame;
    bool WithAd = false;
    int MoneyBefore = 0;
};

// After a watched bonus the coins arrive where the player sees them: the reward line counts up from the
// plain income to what the ad paid and pops, and only then does the screen move on.
class CoinsArrival : public Component {
public:
    static constexpr double CountSeconds = 0.9;
    static constexpr double HoldSeconds = 0.8;

    void Play(Handle<Text> line, std::string suffix, int from, int to, Handle<SceneObject> hide,
              std::function<void()> then) {
        StartRoutine(Run(line, std::move(suffix), from, to, hide, std::move(then)));
    }

private:
    static Routine Run(Handle<Text> line, std::string suffix, int from, int to, Handle<SceneObject> hide,
                       std::function<void()> then) {
        if (SceneObject* o = hide.Get()) {
            o->SetActive(false);
        }
        constexpr int Steps = 18;
        for (int i = 1; i <= Steps; ++i) {
            co_await WaitRealSeconds(CountSeconds / Steps);
            Text* t = line.Get();
            if (!t) {
                co_return;
            }
            const long long shown = from + (long long)(to - from) * i / Steps;
            t->SetText("+" + std::to_string(shown) + suffix);
            const float pop = 1 + 0.25f * std::sin(float(i) / float(Steps) * 3.14159f);
            t->Object().SetLocalScale({pop, pop, 1});
        }
        co_await WaitRealSeconds(HoldSeconds);
        then();
    }
};

// The win's payment: the level's income in plain sight, the climbing multiple for a rewarded ad, and
// the buttons that take the plain income, which show up a moment later.
void AddWinReward(World& world, Screen& win, EndStageController& end, const SceneLook& look) {
    auto* income = win.Root->AddComponent<IncomeUpgrade>();
    auto* bonus = win.Root->AddComponent<OnWinBonusReward>();
    bonus->SetIncome(income->GetHandle<IncomeUpgrade>());

    // The amount and its coin in one centred line, whatever the amount's length.
    SceneObject* reward = ui::Anchored(world, "RewardLine", win.Panel, Centre, {0, -85}, {RowWidth, 100});
    Text* rewardText = ui::Label(world, "Text", reward, "", 84, look.WinColor);
    bonus->SetRewardSuffix(" <sprite name=coin>");

    Button* offer = ui::MakeButton(world, "BonusButton", win.Panel, "", look.ButtonGreen, Centre, {0, -225},
                                   {RowWidth, 160});
    SceneObject* face = offer->Object().FindChild("Face");
    SceneObject* multiple = ui::Anchored(world, "Multiple", face, {0, 0.5f}, {130, 0}, {180, 140});
    Text* multipleText = ui::Label(world, "Text", multiple, "", 96, Color::White());
    SceneObject* amount = ui::Anchored(world, "BonusAmount", face, {1, 0.5f}, {-270, 0}, {300, 140});
    Text* amountText = ui::Label(world, "Text", amount, "", 68, Color::White());
    amountText->SetAlign(TextAlign::Right);
    SceneObject* adIcon = ui::Anchored(world, "AdIcon", face, {1, 0.5f}, {-75, 0}, {80, 80});
    ui::AddImage(adIcon, Color::White(), Sprite::Load("UI/ad.png"))->SetIgnoreTaps(true);
    bonus->SetTexts(rewardText->GetHandle<Text>(), amountText->GetHandle<Text>(),
                    multipleText->GetHandle<Text>());
    // With no video to be had the button says so instead of its bonus.
    AddRewardStatus(*offer, AdLinks::Current(), nullptr,
                    {multiple->GetHandle(), amount->GetHandle(), adIcon->GetHandle()});

    SceneObject* leave = ui::Anchored(world, "LeaveButtons", win.Panel, Centre, {0, -400}, {RowWidth, 170});
    Button* next =
        ui::MakeButton(world, "NextButton", leave, "NEXT", look.ButtonBlue, Centre, {180, 0}, ButtonSize);
    Button* menu =
        ui::MakeButton(world, "MenuButton", leave, "MENU", look.ButtonGrey, Centre, {-180, 0}, ButtonSize);
    leave->SetActive(false);
    bonus->SetNextButton(leave->GetHandle());

    auto exit = std::make_shared<WinExit>();
    Handle<OnWinBonusReward> handle = bonus->GetHandle<OnWinBonusReward>();
    auto take = [handle, exit](void (EndStageController::*target)(), bool withAd) {
        return [handle, exit, target, withAd] {
            if (OnWinBonusReward* b = handle.Get()) {
                exit->Target = target;
                exit->WithAd = withAd;
                exit->MoneyBefore = Money::MoneyCount();
                withAd ? b->UseBonus() : b->SkipBonus();
            }
        };
    };
    offer->AddSceneListener(take(&EndStageController::RestartGame, true), bonus);
    next->AddSceneListener(take(&EndStageController::RestartGame, false), bonus);
    menu->AddSceneListener(take(&EndStageController::LoadMenu, false), bonus);
    Handle<EndStageController> endHandle = end.GetHandle<EndStageController>();
    auto* arrival = win.Root->AddComponent<CoinsArrival>();
    Handle<CoinsArrival> arrivalHandle = arrival->GetHandle<CoinsArrival>();
    Handle<Text> line = rewardText->GetHandle<Text>();
    Handle<SceneObject> offerHandle = offer->Object().GetHandle();
    bonus->EventOnGetMoney.Subscribe(
        [endHandle, exit, arrivalHandle, line, offerHandle] {
            auto leave = [endHandle, exit] {
                if (EndStageController* e = endHandle.Get()) {
                    (e->*exit->Target)();
                }
            };
            const int paid = Money::MoneyCount() - exit->MoneyBefore;
            CoinsArrival* a = arrivalHandle.Get();
            Text* t = line.Get();
            if (!exit->WithAd || paid <= 0 || !a || !t) {
                leave();
                return;
            }
            // The line shows the plain income as "+N <coin>": count from there to what was paid.
            const std::string shown = t->GetText();
            const int from = std::max(0, std::atoi(shown.c_str() + (shown.empty() ? 0 : 1)));
            a->Play(line, " <sprite name=coin>", from, paid, offerHandle, leave);
        },
        &end);
}
} // namespace

EndScreens BuildEndScreens(World& world, SceneObject* canvas, GameManager& manager, EndStageController& end,
                           const SceneLook& look) {
    Screen win = MakeScreen(world, canvas, "WinScreen", TrNoop("VICTORY!"), look.WinColor, look, WinPanelSize,
                            WinPortraitY);
    AddWinReward(world, win, end, look);
    if (!look.ReducedMotion) {
        AddConfetti(world, win.Root, look);
        AddWinPose(win.Portrait);
    }

    Screen lose = MakeScreen(world, canvas, "LoseScreen", TrNoop("DEFEAT"), look.LoseColor, look, PanelSize,
                             LosePortraitY);
    Wire(ui::MakeButton(world, "RetryButton", lose.Panel, "RETRY", look.ButtonBlue, Centre, {180, -270},
                        ButtonSize),
         end, &EndStageController::RestartGame);
    Wire(ui::MakeButton(world, "MenuButton", lose.Panel, "MENU", look.ButtonGrey, Centre, {-180, -270},
                        ButtonSize),
         end, &EndStageController::LoadMenu);

    auto* presenter = end.Object().AddComponent<EndScreenPresenter>(manager.GetHandle<GameManager>(),
                                                                    look.WinMomentSeconds);
    Handle<EndScreenPresenter> show = presenter->GetHandle<EndScreenPresenter>();
    Handle<SceneObject> winRoot = win.Root->GetHandle();
    Handle<SceneObject> loseRoot = lose.Root->GetHandle();
    Handle<Text> winText = win.Subtitle->GetHandle<Text>();
    Handle<Text> loseText = lose.Subtitle->GetHandle<Text>();
    Handle<SceneObject> winPortrait = win.Portrait->GetHandle();
    Handle<SceneObject> losePortrait = lose.Portrait->GetHandle();
    // Levels are shown counted from 1.
    const int shownLevel = SaturatingAdd(manager.Level(), 1);
    manager.OnWinEvent.Subscribe(
        [show, winRoot, winText, winPortrait, shownLevel] {
            if (SceneObject* p = winPortrait.Get()) {
                ShowPlayer(p);
            }
            if (Text* t = winText.Get()) {
                t->SetMessage("Level {level} conquered", {{"level", std::to_string(shownLevel)}});
            }
            if (EndScreenPresenter* s = show.Get()) {
                s->Present(winRoot, true);
            }
        },
        &end);
    manager.OnLoseEvent.Subscribe(
        [show, loseRoot, loseText, losePortrait, shownLevel, sad = Sprite::Load(look.SadMouthSprite)] {
            if (SceneObject* p = losePortrait.Get()) {
                ShowPlayer(p);
                // Whatever face the player wears, a defeat frowns.
                SceneObject* mouth = p->FindChild("Mouth");
                auto* image = mouth && sad ? mouth->GetComponent<Image>() : nullptr;
                if (image) {
                    image->SetSprite(sad);
                    image->SetEnabled(true);
                }
            }
            if (Text* t = loseText.Get()) {
                t->SetMessage("Level {level} holds out", {{"level", std::to_string(shownLevel)}});
            }
            if (EndScreenPresenter* s = show.Get()) {
                s->Present(loseRoot, false);
            }
        },
        &end);
    return {win.Root, lose.Root};
}

} // namespace fb
