#include "game/scenes/MenuScene.hpp"

#include <memory>
#include <optional>

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/battle/StaticNodeSetAnimation.hpp"
#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/FaceSkin.hpp"
#include "game/cosmetics/HatSkin.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinSaver.hpp"
#include "game/frontend/LevelShower.hpp"
#include "game/frontend/MenuUI.hpp"
#include "game/frontend/MoneyShower.hpp"
#include "game/scenes/BallCharacter.hpp"
#include "game/scenes/ProcessObject.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/UiKit.hpp"

namespace fb {

namespace {
constexpr int MenuOrder = 0;
constexpr int FaderOrder = 20;
// The flag balls are 256 px at 100 px a unit.
constexpr float BallSpriteSize = 2.56f;

template <class T> const T* At(const std::vector<std::shared_ptr<T>>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)].get() : nullptr;
}

// The player's own character, dressed in the saved selection, posing in the middle of the menu.
void AddMenuBall(World& world, const SceneLook& look) {
    SceneObject* stand = world.CreateObject("MenuBall");
    stand->SetPosition({0, 0.4f, 0});
    // A soft shadow on the ground keeps the ball from floating in the sky colour.
    SceneObject* shadow = world.CreateObject("Shadow", stand);
    SpritePtr round = Sprite::Load("UI/button_round.png");
    if (round) {
        float w = look.MenuBallSize * 0.8f / round->WorldSize().x;
        shadow->SetLocalPosition({0, -look.MenuBallSize * 0.55f, 0});
        shadow->SetLocalScale({w, w * 0.22f, 1});
        auto* r = shadow->AddComponent<SpriteRenderer>();
        r->SetSprite(round);
        r->SetColor({0, 0, 0, 0.18f});
        r->SetSortingOrder(look.BodyOrder - 1);
    }
    BallCharacter c = BuildBallCharacter(world, stand, look.MenuBallSize / BallSpriteSize, look,
                                         BallAnimatorController(look));
    const SkinArray& catalogue = SkinArray::Instance();
    if (const BodySkin* body = At(catalogue.AllFlags, SkinSaver::SavedBodyId())) {
        c.Body->SetSprite(body->Flag());
    }
    if (const FaceSkin* face = At(catalogue.AllFaces, SkinSaver::SavedFaceId())) {
        c.Eyes->SetSprite(face->Eye());
        c.Mouth->SetSprite(face->Mouth());
    }
    if (const HatSkin* hat = At(catalogue.AllHats, SkinSaver::SavedHatId())) {
        c.Hat->SetSprite(hat->Hat());
    }
    auto* pose = stand->AddComponent<StaticNodeSetAnimation>();
    pose->SetAnimator(c.Anim->GetHandle<Animator>());
}

void AddCoins(World& world, SceneObject* canvas, const SceneLook& look) {
    SceneObject* coins = ui::Anchored(world, "CoinDisplay", canvas, {1, 1}, {-210, -110}, {340, 110});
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
    coins->AddComponent<MoneyShower>()->SetMoneyText(text->GetHandle<Text>());
}
} // namespace

void BuildMenuScene(World& world, const SceneLook& look) {
    EnsureProcessObject(world);
    SceneObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(6);
    camera->SetBackground(look.MenuBackground);
    AddMenuBall(world, look);

    SceneObject* canvas = ui::Canvas(world, "MenuCanvas", MenuOrder);
    SceneObject* title = ui::Anchored(world, "Title", canvas, {0.5f, 1}, {0, -360}, {1000, 220});
    ui::Label(world, "Text", title, look.Title, 170, look.TitleColor);
    SceneObject* level = ui::Anchored(world, "LevelLabel", canvas, {0.5f, 1}, {0, -540}, {800, 110});
    Text* levelText = ui::Label(world, "Text", level, "", 80, look.TextColor);
    level->AddComponent<LevelShower>()->SetLevelText(levelText->GetHandle<Text>());
    AddCoins(world, canvas, look);

    SceneObject* fadeCanvas = ui::Canvas(world, "FadeCanvas", FaderOrder);
    Animator* fader = ui::Fader(world, fadeCanvas, look);
    // The menu's overlay stays off until the battle is started.
    fader->Object().SetActive(false);

    SceneObject* controller = world.CreateObject("MenuUI");
    auto* menu = controller->AddComponent<MenuUI>();
    menu->SetFade(fader->GetHandle<Animator>());
    Button* play = ui::MakeButton(world, "PlayButton", canvas, "PLAY", look.ButtonGreen, {0.5f, 0}, {0, 420},
                                  {620, 210}, 110);
    Handle<MenuUI> menuHandle = menu->GetHandle<MenuUI>();
    play->AddSceneListener(
        [menuHandle] {
            if (MenuUI* m = menuHandle.Get()) {
                m->LoadGame();
            }
        },
        menu);
}

void RegisterMenuScene(World& world) {
    // The look is authored data: read on the first visit to the menu only.
    auto look = std::make_shared<std::optional<SceneLook>>();
    world.RegisterScene("Menu", [look](World& w) {
        if (!*look) {
            look->emplace(SceneLook::Load());
        }
        BuildMenuScene(w, **look);
    });
}

} // namespace fb
