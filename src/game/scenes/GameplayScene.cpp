#include "game/scenes/GameplayScene.hpp"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/AssetPacks.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdLinks.hpp"
#include "game/battle/AiController.hpp"
#include "game/battle/ArrowPool.hpp"
#include "game/battle/BattleHooks.hpp"
#include "game/battle/BattleTimeline.hpp"
#include "game/battle/CamIn.hpp"
#include "game/battle/ControlSystem.hpp"
#include "game/battle/EndStageController.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/MapGenerator.hpp"
#include "game/battle/MultiControlSystem.hpp"
#include "game/battle/PoolUnits.hpp"
#include "game/battle/ProgressBar.hpp"
#include "game/battle/StageCatalog.hpp"
#include "game/battle/TapAreas.hpp"
#include "game/battle/TutorialArrow.hpp"
#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/ClearColours.hpp"
#include "game/cosmetics/FractionComplect.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinSystem.hpp"
#include "game/economy/ProductionUpgrade.hpp"
#include "game/economy/StartUnitUpgrade.hpp"
#include "game/frontend/CanvasFitter.hpp"
#include "game/frontend/FitInGap.hpp"
#include "game/frontend/HideUnderPanels.hpp"
#include "game/frontend/InGameSettings.hpp"
#include "game/frontend/LevelShower.hpp"
#include "game/frontend/PinToSafeArea.hpp"
#include "game/frontend/VibrationManager.hpp"
#include "game/progress/Level.hpp"
#include "game/scenes/AdScenery.hpp"
#include "game/scenes/BallCharacter.hpp"
#include "game/scenes/BattleEffects.hpp"
#include "game/scenes/BattlePause.hpp"
#include "game/scenes/BattleZoom.hpp"
#include "game/scenes/DragView.hpp"
#include "game/scenes/EndScreens.hpp"
#include "game/scenes/NeutralLook.hpp"
#include "game/scenes/NodePrefab.hpp"
#include "game/scenes/OwnerLook.hpp"
#include "game/scenes/PoolDresser.hpp"
#include "game/scenes/ProcessObject.hpp"
#include "game/scenes/RateUsScreen.hpp"
#include "game/scenes/SceneAudio.hpp"
#include "game/scenes/SceneLook.hpp"
#include "game/scenes/StageFramer.hpp"
#include "game/scenes/StageFraming.hpp"
#include "game/scenes/TimelineChartView.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/ui/HomelessRoutinesRunner.hpp"

namespace fb {

namespace {
// Canvas orders: the battle's own UI, the end screens over it, the fader over everything.
constexpr int HudOrder = 0;
constexpr int ScreensOrder = 10;
constexpr int FaderOrder = 20;
// Turns a battle's seed into its dressing's, so the two streams do not repeat each other's draws.
constexpr std::uint64_t DressingSeedMix = 0x6a09e667f3bcc908ull;

// The camera's zoom and pan, told what the minimums ask of this battle's nodes, where the player starts
// and where the map lies on the ground with what its nodes show round them (side, below, above). The
// stage framer then has it pick the view the battle opens at for the screen.
BattleZoom* AddBattleZoom(Camera& camera, const GameManager& manager, const SceneLook& look) {
    const std::vector<Node*> nodes = manager.Nodes();
    Vec2 start = camera.Object().Position().XY();
    for (const Node* node : nodes) {
        if (node->Fraction() == 0) {
            start = node->WorldPosition();
            break;
        }
    }
    const TapAreas* areas = TapAreas::Current();
    Rect map = areas && areas->RegionCount() > 0 ? areas->Bounds() : Rect{start.x, start.y, 0, 0};
    const Vec3 extent = look.MapNodeExtent;
    for (const Node* node : nodes) {
        const Vec2 p = node->WorldPosition();
        const float x0 = std::min(map.x, p.x - extent.x), x1 = std::max(map.x + map.width, p.x + extent.x);
        const float y0 = std::min(map.y, p.y - extent.y), y1 = std::max(map.y + map.height, p.y + extent.z);
        map = {x0, y0, x1 - x0, y1 - y0};
    }
    auto* zoom = camera.Object().AddComponent<BattleZoom>();
    zoom->Prepare(ReadabilityOf(nodes, look), start, map);
    return zoom;
}

void AddIntroZoom(Camera& camera, const SceneLook& look) {
    auto* zoom = camera.Object().AddComponent<CamIn>();
    // Framed with the zoom in place: it learns its end size and how wide it may start (from further out
    // than the land around the stage reaches it would show the land's straight cut).
    const float stageSize = camera.Object().AddComponent<StageFramer>(look)->Frame();
    camera.SetOrthographicSize(stageSize);
    // The curve starts where the zoom puts the camera on its first frame, so the move has no jump.
    float start = stageSize > 0 ? CamIn::StartSize / stageSize : 1.0f;
    zoom->SetAnimationCurve(AnimationCurve::EaseInOut(0, start, look.IntroZoomSeconds, 1));
}

void AddTutorialHand(World& world, GameManager& manager, const SceneLook& look) {
    if (manager.Level() != 0 || manager.TutorialFinished() || !manager.HasTutorTarget) {
        return;
    }
    SceneObject* hand = world.CreateObject("TutorialHand");
    auto* arrow = hand->AddComponent<TutorialArrow>();
    arrow->SetManager(manager.GetHandle<GameManager>());
    arrow->StartPos = manager.TutorStart;
    arrow->EndPos = manager.TutorEnd;
    arrow->SetAnimationCurve(AnimationCurve::EaseInOut(0, 0, look.HandStrokeSeconds, 1));
    SpritePtr sprite = Sprite::Load(look.HandSprite);
    if (!sprite) {
        return;
    }
    // The fingertip (46, 10 px from the top left of the picture) is the point that moves. The hand
    // points down from above, so the count under the ball it points at stays in view.
    float k = look.HandSize / sprite->WorldSize().y;
    Vec2 size = sprite->WorldSize();
    Vec2 tip{46.0f / float(sprite->Width()) * size.x, 10.0f / float(sprite->Height()) * size.y};
    SceneObject* picture = world.CreateObject("Hand", hand);
    picture->SetLocalScale({k, k, 1});
    picture->SetLocalPosition({(size.x * 0.5f - tip.x) * k, (size.y * 0.5f - tip.y) * k, 0});
    auto* r = picture->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetFlipY(true);
    r->SetSortingOrder(look.HandOrder);
}

void AddEffects(World& world, const GameManager& manager, const SceneLook& look) {
    EffectsLook e;
    e.PoolSize = look.EffectPoolSize;
    e.Order = look.EffectOrder;
    e.Ring = Sprite::Load(look.BurstRingSprite);
    e.Dot = Sprite::Load(look.SoftDotSprite);
    e.RingSeconds = look.ReducedMotion ? 0 : look.RingBurstSeconds;
    e.RingSize = look.RingBurstSize;
    e.PuffSeconds = look.PuffSeconds;
    e.PuffSize = look.PuffSize;
    e.FlashSeconds = look.FlashSeconds;
    e.FlashSize = look.FlashSize;
    e.PuffSound = AudioClip::Load("Sounds/puff.ogg");
    e.CaptureSound = AudioClip::Load("Sounds/capture.ogg");
    auto* effects = world.CreateObject("Effects")->AddComponent<BattleEffects>(std::move(e));
    FollowSoundsSwitch(&effects->Object());
    std::vector<Node*> nodes = manager.Nodes();
    if (!nodes.empty()) {
        effects->SetFacing(nodes.front()->Object().Rotation());
    }
}

void AddDragView(World& world, const SceneLook& look) {
    DragLook d;
    d.CharacterScale = look.CharacterScale;
    d.Ring = Sprite::Load(look.BurstRingSprite);
    d.Badge = Sprite::Load("UI/button_round.png");
    d.RingScale = look.DragRingScale;
    d.TargetRing = look.DragTargetRing;
    d.BadgeColor = look.LineOutlineColor;
    d.TextColor = look.LabelColor;
    // The count on the drag grows with the player's text size: a font size of 4 at a text scale of
    // 1.25 becomes 5.
    d.FontSize = look.DragCountFontSize * look.TextScale();
    d.CountOffset = look.DragCountOffset;
    // Over the lines and over the counts the lines pass under.
    d.Order = std::max(look.LineOrder + 2, look.LabelOrder + 1);
    // JoinPop is not in SceneLook: it keeps the default of DragLook unless reduced motion sets it
    // to 0.
    d.JoinPop = look.ReducedMotion ? 0 : d.JoinPop;
    world.CreateObject("DragView")->AddComponent<DragView>(std::move(d));
}

// The pause button under the progress bar and the panel it opens (over the map, under the end screens).
void AddPause(World& world, SceneObject* screens, GameManager& manager, EndStageController& end,
              const SceneLook& look) {
    SceneObject* root = ui::Object(world, "PauseScreen", screens);
    ui::Rect(root)->Stretch();
    ui::AddImage(root, look.ShadeColor);
    SceneObject* panel = ui::Anchored(world, "PausePanel", root, {0.5f, 0.5f}, {0, 40}, {760, 820});
    ui::AddImage(panel, look.PanelColor);
    // Above the banner, and on a landscape screen as large as on a portrait phone where the gap allows.
    auto* fit = panel->AddComponent<FitInGap>();
    fit->SetGap(20, 20);
    fit->SetAboveBanner(true);
    SceneObject* title = ui::Anchored(world, "Title", panel, {0.5f, 1}, {0, -110}, {700, 140});
    ui::Label(world, "Text", title, "PAUSED", 100, look.TextColor);
    auto* pause = world.CreateObject("BattlePause")
                      ->AddComponent<BattlePause>(root->GetHandle(), manager.GetHandle<GameManager>(),
                                                  end.GetHandle<EndStageController>());
    Handle<BattlePause> handle = pause->GetHandle<BattlePause>();
    auto wire = [&](Button* button, void (BattlePause::*target)()) {
        button->AddSceneListener(
            [handle, target] {
                if (BattlePause* p = handle.Get()) {
                    (p->*target)();
                }
            },
            pause);
    };
    const Vec2 size{560, 150};
    wire(
        ui::MakeButton(world, "ResumeButton", panel, "RESUME", look.ButtonGreen, {0.5f, 0.5f}, {0, 60}, size),
        &BattlePause::Resume);
    wire(ui::MakeButton(world, "RestartButton", panel, "RESTART", look.ButtonBlue, {0.5f, 0.5f}, {0, -130},
                        size),
         &BattlePause::Restart);
    wire(ui::MakeButton(world, "MenuButton", panel, "MENU", look.ButtonGrey, {0.5f, 0.5f}, {0, -320}, size),
         &BattlePause::Menu);
    root->SetActive(false);

    SceneObject* hud = world.FindObject("HudSafeArea");
    Button* button = ui::MakeButton(
        world, "PauseButton", hud, "II", look.ButtonGrey, {0, 1},
        {look.ProgressSide + PauseButtonSize / 2, -look.ProgressTop - look.ProgressHeight - PauseButtonGap},
        {PauseButtonSize, PauseButtonSize}, 60);
    wire(button, &BattlePause::Pause);
}

void AddHud(World& world, GameManager& manager, const SceneLook& look) {
    SceneObject* root = ui::Canvas(world, "BattleUI", HudOrder);
    root->AddComponent<CanvasFitter>();
    // Inside the safe area, so a notch never covers the bar (the framing keeps the map under it).
    SceneObject* canvas = ui::Object(world, "HudSafeArea", root);
    ui::Rect(canvas)->Stretch();
    canvas->AddComponent<PinToSafeArea>();
    SceneObject* bar = ui::Object(world, "ProgressBar", canvas);
    RectTransform* rect = ui::Rect(bar);
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetOffsetMin({look.ProgressSide, -look.ProgressTop - look.ProgressHeight});
    rect->SetOffsetMax({-look.ProgressSide, -look.ProgressTop});
    ui::AddImage(bar, {0.08f, 0.1f, 0.16f, 0.85f})->SetIgnoreTaps(true);
    SceneObject* fill = ui::Object(world, "Fill", bar);
    RectTransform* fillRect = ui::Rect(fill);
    fillRect->SetAnchors({0, 0}, {1, 1});
    fillRect->SetOffsetMin({6, 6});
    fillRect->SetOffsetMax({-6, -6});
    Image* template_ = ui::AddImage(fill, Color::White(), Sprite::Load(look.ProgressFillSprite));
    template_->SetFilled(true);
    template_->SetIgnoreTaps(true);
    auto* progress = bar->AddComponent<ProgressBar>();
    progress->SetManager(manager.GetHandle<GameManager>());
    progress->SetFirstSlider(template_->GetHandle<Image>());

    SceneObject* level = ui::Object(world, "LevelLabel", canvas);
    RectTransform* levelRect = ui::Rect(level);
    levelRect->SetAnchors({0, 1}, {1, 1});
    levelRect->SetPivot({0.5f, 1});
    levelRect->SetOffsetMin({0, -look.ProgressTop - look.ProgressHeight - 90});
    levelRect->SetOffsetMax({0, -look.ProgressTop - look.ProgressHeight - 10});
    Text* levelText = ui::Label(world, "Text", level, "", 60, look.TextColor);
    auto* shower = level->AddComponent<LevelShower>();
    shower->SetLevelText(levelText->GetHandle<Text>());
    shower->SetLevel(manager.Level());
}
} // namespace

BattleRequest BattleData::RequestFor(int level) const {
    BattleRequest request;
    request.Level = level;
    request.Levels = Levels;
    request.Balance = Balance;
    return request;
}

namespace {
// Where the stage files are; the browser's start-up download leaves them out (a battle waits for them).
constexpr const char* StagesFolder = "stages";
} // namespace

BattleData LoadBattleData() {
    return {StageCatalog::OpenStages(StagesFolder), StageCatalog::LoadBalance("balance.json"),
            StageCatalog::LoadTuning("battle.json")};
}

BattleRequest RequestFromStores(const BattleData& data) {
    BattleRequest request = data.RequestFor(Level::Current());
    request.StartUnits = StartUnitUpgrade::ValueFor(AbstractUpgrade::StoredCount(StartUnitUpgrade::Code));
    request.Production = ProductionUpgrade::ValueFor(AbstractUpgrade::StoredCount(ProductionUpgrade::Code));
    request.TutorialFinished = TutorialArrow::IsFinished();
    // The stores can hold anything an old or edited save left there.
    request.Bound();
    return request;
}

// The hooks are reached through BattleHooks::Current() and not owned by a scene, so each new
// battle assigns them again. The lambdas capture nothing, so they hold on to no object of a battle
// that has ended.
void ConnectBattleHooks() {
    BattleHooks& hooks = BattleHooks::Current();
    hooks.Vibrate = [](HapticPattern pattern) { VibrationManager::CallVibration(pattern); };
    hooks.RunDetached = [](Routine routine) { return HomelessRoutinesRunner::Run(std::move(routine)); };
    hooks.StopDetached = [](RoutineHandle handle) { HomelessRoutinesRunner::Stop(handle); };
    hooks.FractionColor = [](int fraction) { return BattleEffects::ColourOf(fraction); };
}

GameManager* BuildBattle(World& world, const BattleTuning& t, BattleRequest request,
                         std::function<void(GameManager&)> dressFractions, DragInput input) {
    ConnectBattleHooks();
    // Units only meet units of other fractions; their colliders never need testing against the nodes'
    // or against their own fraction's.
    const UnitTemplate unitTemplate{t.UnitSpeed, t.UnitRadius, t.UnitLayer, t.UnitFractionLayers};
    Physics2D& physics = *world.Physics();
    for (int layer = t.UnitLayer; layer <= t.UnitLayer + t.UnitFractionLayers; ++layer) {
        physics.SetLayerCollision(t.NodeLayer, layer, false);
        if (layer > t.UnitLayer) {
            physics.SetLayerCollision(layer, layer, false);
        }
    }

    SceneObject* cameraObject = world.CreateObject("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetMain(true);

    SceneObject* map = world.CreateObject("Map");

    SceneObject* pool = world.CreateObject("PoolUnits");
    pool->AddComponent<PoolUnits>(unitTemplate, t.UnitPoolSize);
    world.CreateObject("ArrowPool")->AddComponent<ArrowPool>(t.ArrowCount);

    if (input == DragInput::Gather) {
        world.CreateObject("Input")->AddComponent<MultiControlSystem>(request.LocalFraction, t.GatherJoin);
    } else {
        world.CreateObject("Input")->AddComponent<ControlSystem>(request.LocalFraction);
    }

    SceneObject* controller = world.CreateObject("GameManager");
    auto* generator =
        controller->AddComponent<MapGenerator>(NodeTemplate{t.NodeScale, t.NodeRadius, t.NodeLayer});
    auto* ai = controller->AddComponent<AiController>();

    GameManager::Setup setup;
    setup.Generator = generator->GetHandle<MapGenerator>();
    setup.Ai = ai->GetHandle<AiController>();
    setup.MainCamera = camera->GetHandle<Camera>();
    setup.UsMap = map->GetHandle();
    setup.Request = std::move(request);
    setup.DressFractions = std::move(dressFractions);
    setup.OpenRateUs = OpenRateUs;
    setup.Ads = AdLinks::Current().Broker;
    auto* manager = controller->AddComponent<GameManager>(std::move(setup));
    ai->SetManager(manager->GetHandle<GameManager>());
    return manager;
}

GameManager* BuildGameplayScene(World& world, const BattleTuning& tuning, BattleRequest request,
                                const SceneLook& look) {
    EnsureProcessObject(world);
    ui::RegisterTextIcons();
    // The one catalogue of the run: the fractions are dressed from it.
    SkinArray& catalogue = SkinArray::Instance();
    SceneObject* skins = world.CreateObject("SkinSystem");
    auto* skinSystem = skins->AddComponent<SkinSystem>();
    skinSystem->SetCatalogue(catalogue);
    skinSystem->SetNeutralSkin(NeutralComplect(catalogue, look));
    skinSystem->SetPlayerClashDistance(double(look.Access.PlayerClashDistance));
    Handle<SkinSystem> skinHandle = skinSystem->GetHandle<SkinSystem>();
    // The player gathers: a drag through the middle of another own ball brings it along, which a drag
    // that only brushes a ball on the way does not.
    GameManager* manager = BuildBattle(
        world, tuning, std::move(request),
        [skinHandle, look](GameManager& m) {
            if (SkinSystem* s = skinHandle.Get()) {
                // A seeded battle dresses the same way on every machine that plays it.
                if (m.Request().Seed) {
                    s->SetDressingSeed(*m.Request().Seed ^ DressingSeedMix);
                }
                s->StartSystem();
                ApplyClearColours(m.GetWorld(), *s, look);
            }
        },
        DragInput::Gather);

    if (Camera* camera = world.FindObject("Main Camera")->GetComponent<Camera>()) {
        camera->SetBackground(look.Background);
        camera->SetBackgroundBottom(look.BackgroundBottom);
        // The battle plays the menu's loop too, silenced while the music switch is off.
        AudioSource* music = AddMusic(&camera->Object());
        camera->Object().AddComponent<InGameSettings>()->SetMusic(music->GetHandle<AudioSource>());
        BattleZoom* zoom = AddBattleZoom(*camera, *manager, look);
        // Framed for the screen now and again at every change of it (a resize, a rotation).
        AddIntroZoom(*camera, look);
        // A map shown whole eases out where a node would sit under the banner; one shown closer in is
        // the player's to move.
        if (!zoom->StartsCloser()) {
            AddBattleBannerFit(world, *manager, *camera, AdLinks::Current());
        }
    }
    if (SceneObject* map = world.FindObject("Map")) {
        DressMap(*map, look);
        AddOuterLand(*map, GameManager::CurrentStage().Land, look);
    }
    AddOwnerPatterns(*manager, look);
    auto controller = BallAnimatorController(look);
    NodeSounds sounds = NodeSounds::Load();
    for (Node* node : manager->Nodes()) {
        DressNode(world, *node, look, controller, sounds);
    }
    world.CreateObject("Presentation")->AddComponent<PoolDresser>(look);
    AddDragView(world, look);
    AddEffects(world, *manager, look);
    AddTutorialHand(world, *manager, look);
    AddRateUsScreen(world, look);
    AddHud(world, *manager, look);

    SceneObject* screens = ui::Canvas(world, "Screens", ScreensOrder);
    screens->AddComponent<CanvasFitter>();
    auto* end = world.CreateObject("EndStage")->AddComponent<EndStageController>();
    EndScreens endScreens = BuildEndScreens(world, screens, *manager, *end, look);
    // On a short screen the end screens' buttons would reach the banner: their panels ride above it (their
    // pop-in owns their scale).
    for (SceneObject* screen : {endScreens.Win, endScreens.Lose}) {
        if (SceneObject* panel = screen->FindChild(screen->Name() + "Panel")) {
            auto* fit = panel->AddComponent<FitInGap>();
            fit->SetGap(20, 20);
            fit->SetAboveBanner(true);
            fit->SetMoveOnly(true);
        }
    }
    // The rate-us question comes over the win screen: the win panel makes way as a whole while it is
    // asked (hiding only the parts under the card left its title band and corners floating round it).
    if (SceneObject* rateUs = world.FindObject("RateUsSafeArea", true)) {
        endScreens.Win->AddComponent<HideUnderPanels>()->SetPanelLayer(rateUs->GetHandle());
    }
    AddPause(world, screens, *manager, *end, look);
    // The battle's own buttons make way for the pause and end-of-stage panels over them.
    if (SceneObject* hud = world.FindObject("HudSafeArea")) {
        auto* hide = hud->AddComponent<HideUnderPanels>();
        for (const char* panel : {"PausePanel", "WinScreenPanel", "LoseScreenPanel", "RateUsPanelCard"}) {
            if (SceneObject* o = world.FindObject(panel, true)) {
                hide->AddCard(o->GetHandle());
            }
        }
    }
    auto* timeline = manager->Object().AddComponent<BattleTimeline>(manager->GetHandle<GameManager>());
    // The picture names each fraction by its flag, in colours a reader can tell apart whether or not
    // the player turned clear colours on for the map (thin lines need more difference than regions).
    static constexpr double ChartClash = 35;
    timeline->Describe = [skinHandle, look](int fraction) {
        TimelineFraction out{fraction == 0 ? "You" : "Computer " + std::to_string(fraction),
                             BattleEffects::ColourOf(fraction)};
        SkinSystem* skins = skinHandle.Get();
        if (!skins || fraction < 0) {
            return out;
        }
        const auto& sets = skins->FractionsSkins();
        std::vector<Color> colours;
        for (const auto& set : sets) {
            colours.push_back(set ? set->ShownColor() : Color::White());
        }
        const std::vector<Color> clear =
            ClearColours(colours, look.Access.ClearPalette, {look.Background, look.NeutralRegion},
                         std::max(double(look.Access.ClashDistance), ChartClash));
        if (std::size_t(fraction) < clear.size()) {
            out.Colour = clear[std::size_t(fraction)];
            const auto& body =
                sets[std::size_t(fraction)] ? sets[std::size_t(fraction)]->FractionSkin() : nullptr;
            if (body && !body->DisplayName().empty()) {
                out.Name += " (" + body->DisplayName() + ")";
            }
        }
        return out;
    };
    TimelineChartView::AddTo(world, endScreens.Win, *timeline);
    TimelineChartView::AddTo(world, endScreens.Lose, *timeline);
    SceneObject* fadeCanvas = ui::Canvas(world, "FadeCanvas", FaderOrder);
    end->SetFader(ui::Fader(world, fadeCanvas, look)->GetHandle<Animator>());
    return manager;
}

void RegisterGameplayScene(World& world, std::optional<int> battleLevel) {
    // Stages, balance, tuning and look are authored data that never change while the game runs: they
    // are read at the first battle, not at every one (a stage's file when a battle first plays it).
    struct Authored {
        BattleData Data;
        SceneLook Look;
    };
    auto authored = std::make_shared<std::optional<Authored>>();
    world.RegisterScene("Gameplay",
                        [authored, battleLevel](World& w) {
                            if (!*authored) {
                                authored->emplace(Authored{LoadBattleData(), SceneLook::Load()});
                            }
                            // The player's accessibility settings can change between battles; the rest of the
                            // look cannot.
                            SceneLook look = (*authored)->Look;
                            look.ReadPlayerSettings();
                            Text::SetSizeScale(look.TextScale());
                            const BattleData& data = (*authored)->Data;
                            BattleRequest request = RequestFromStores(data);
                            if (battleLevel) {
                                request.Level = *battleLevel;
                            }
                            BuildGameplayScene(w, data.Tuning, std::move(request), look);
                            // What the start-up download left out comes in the background from here on.
                            AssetPacks::FetchLater();
                        },
                        {std::string(StagesFolder) + "/"});
}

} // namespace fb
