#include "game/battle/GameManager.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "game/ads/AdsWork.hpp"
#include "game/analytics/AnalyticEventDispatcher.hpp"
#include "game/battle/AiController.hpp"
#include "game/battle/MapGenerator.hpp"
#include "game/battle/PlainPainter.hpp"
#include "game/battle/PoolUnits.hpp"
#include "game/battle/RegionShape.hpp"
#include "game/battle/TapAreas.hpp"
#include "game/progress/Level.hpp"

namespace fb {

namespace {
// The selected stage and the count table belong to the running engine: a new engine starts with
// none selected and an empty table.
struct BattleState {
    Stage CurrentStage;
    LevelBalanceSave CurrentBalance;
    std::map<int, int> FractionCount;
};
BattleState& Current() {
    return Services::Current().Get<BattleState>();
}
} // namespace

const Stage& GameManager::CurrentStage() {
    return Current().CurrentStage;
}
const LevelBalanceSave& GameManager::CurrentBalance() {
    return Current().CurrentBalance;
}

std::map<int, int>& GameManager::FractionCount() {
    return Current().FractionCount;
}

GameManager::GameManager(Setup setup) : _setup(std::move(setup)) {
    // A level written below 0 from outside plays as the first level, for every reader alike; counts and
    // rates from a damaged save stay within what a node can hold.
    _setup.Request.Bound();
    _tutorialFinished = _setup.Request.TutorialFinished;
}

// Handles whose node is gone are skipped, so the result can be shorter than _nodes.
std::vector<Node*> GameManager::Nodes() const {
    std::vector<Node*> nodes;
    nodes.reserve(_nodes.size());
    for (const auto& handle : _nodes) {
        if (Node* node = handle.Get()) {
            nodes.push_back(node);
        }
    }
    return nodes;
}

void GameManager::OnCreate() {
    _isStageEnd = false;
    if (_setup.Request.Seed) {
        Random::InitState(*_setup.Request.Seed);
    }
    StartStage();
}

void GameManager::SelectStage() {
    const auto& balances = _setup.Request.Balance.Levels;
    const LevelController& stages = _setup.Request.Levels;
    const int index = Level();
    _stage = index;
    LevelBalanceSave balance;
    const bool covered = index < int(balances.size()) && index < stages.Count();
    if (covered) {
        balance = balances[std::size_t(index)];
    } else if (!balances.empty()) {
        balance = balances.back();
    } else {
        Log::Error("No balance records: the battle uses the default balance");
    }
    if (!covered || stages.At(index).Damaged) {
        // A random stage of the part both lists cover, never a damaged one. With one list empty no pair
        // is covered: keep any stage there is. This reads every stage of that part.
        const int m = std::min(int(balances.size()), stages.Count());
        std::vector<int> usable;
        for (int i = 0; i < m; ++i) {
            if (!stages.At(i).Damaged) {
                usable.push_back(i);
            }
        }
        if (!usable.empty()) {
            _stage = usable[std::size_t(Random::Range(0, int(usable.size())))];
        } else {
            _stage = 0;
            if (m > 0) {
                Log::Error("No readable stage records: the battle has no map");
            }
        }
    }
    Current().CurrentBalance = balance;
    if (_stage < stages.Count()) {
        Current().CurrentStage = stages.At(_stage);
    } else {
        Log::Error("No stage records: the battle has no map");
        Current().CurrentStage = Stage{};
    }
}

void GameManager::StartStage() {
    if (!_setup.Request.Online) {
        AnalyticEventDispatcher::LevelStartEvent(Level());
    }
    SelectStage();
    const Stage& stage = CurrentStage();

    if (Camera* camera = _setup.MainCamera.Get()) {
        camera->Object().SetPosition(stage.CameraPos);
        camera->Object().SetEulerAngles(stage.CameraAngle);
        camera->SetOrthographicSize(stage.ScreenSize);
    }
    IntroZoomSize = stage.ScreenSize;
    SceneObject* map = _setup.UsMap.Get();
    if (map) {
        map->SetLocalScale(stage.MapScale);
    }

    // The stage's region objects: children of the map root, so the map scale places them.
    std::vector<SceneObject*> states;
    for (const StageRegion& region : stage.States) {
        SceneObject* object = GetWorld().CreateObject(region.Name + " (region)", map);
        object->SetLocalPosition({region.Node, 0});
        auto* shape = object->AddComponent<RegionShape>();
        shape->RegionName = region.Name;
        shape->Outline = region.Outline;
        shape->NeutralUnits = region.NeutralUnits;
        states.push_back(object);
    }

    MapGenerator* generator = _setup.Generator.Get();
    if (generator) {
        generator->StartUnits = _setup.Request.StartUnits;
        generator->PlayerProduction = _setup.Request.Production;
        generator->Humans = _setup.Request.Humans;
        // Between people every fraction past the first is a person's: nobody grows faster.
        const float production = CurrentBalance().EnemyProduction;
        // A damaged record never makes a node grow backwards or overflow its count.
        generator->ComputerProduction =
            _setup.Request.Humans > 1 || _setup.Request.Online || !(production >= 0.1f)
                ? 1.0f
                : std::min(production, BattleRequest::MostProduction);
        MapGenerator::Result built = generator->Generate(stage.CameraAngle, stage.FractionPosition, states);
        for (Node* node : built.nodes) {
            _nodes.push_back(node->GetHandle<Node>());
        }
        if (built.playerNode) {
            _playerNode = built.playerNode->GetHandle<Node>();
        }
    }
    // A press anywhere in a region counts as its node; the map stays where it is from here on.
    auto* areas = Object().GetComponent<TapAreas>();
    (areas ? areas : Object().AddComponent<TapAreas>())->Build(Nodes());

    auto& table = FractionCount();
    for (Node* node : Nodes()) {
        node->OnFractionChange.Subscribe(
            [this](int) {
                UpdateFractionStats();
                OnFractionChange.Raise(FractionCount());
            },
            this);
        ++table[node->Fraction()];
    }

    if (_setup.DressFractions) {
        _setup.DressFractions(*this);
    } else {
        DressWithPlainPainters();
    }

    OnFractionChange.Subscribe([this](const std::map<int, int>& t) { GameStatusCheck(t); }, this);

    if (AiController* ai = _setup.Ai.Get()) {
        // The computers need to know who plays: the humans are the player to every one of them.
        ai->SetManager(GetHandle<GameManager>());
        ai->StartAI();
    }
    UpdateFractionStats();

    HasTutorTarget = false;
    if (Node* player = _playerNode.Get()) {
        Vec2 from = player->WorldPosition();
        float best = 0;
        for (Node* node : Nodes()) {
            if (node == player) {
                continue;
            }
            float d = (node->WorldPosition() - from).SqrLength();
            if (!HasTutorTarget || d < best) {
                best = d;
                TutorEnd = node->WorldPosition();
                HasTutorTarget = true;
            }
        }
        TutorStart = from;
    }

    if (AdsWork* ads = _setup.Ads.Get()) {
        ads->SetBannerStatus(true);
    } else {
        Log::Warning("Failed to show banner. No ads manager in scene.");
    }
}

void GameManager::DressWithPlainPainters() {
    for (Node* node : Nodes()) {
        node->SetPainter(std::make_shared<PlainPainter>(node->Fraction()));
        Node* raw = node;
        // A plain painter is built for one fraction, so each change of hands needs a new one. The
        // event belongs to the node itself, so the captured pointer is valid whenever the handler
        // runs.
        node->OnFractionChange.Subscribe(
            [raw](int fraction) { raw->SetPainter(std::make_shared<PlainPainter>(fraction)); }, node);
    }
}

void GameManager::UpdateFractionStats() {
    auto& table = FractionCount();
    std::vector<Node*> nodes = Nodes();
    // The size is read again on each pass, and writing a missing fraction adds its key, so the
    // loop cannot stop before the highest key. Keys 0 and 3 start with size 2; the passes add -1,
    // 1 and 2, and the loop ends after fraction 3 with size 5.
    for (int i = 0; i < int(table.size()); ++i) {
        int fraction = i - 1;
        int count = 0;
        for (Node* node : nodes) {
            count += node->Fraction() == fraction ? 1 : 0;
        }
        table[fraction] = count;
    }
}

void GameManager::GameStatusCheck(const std::map<int, int>& fracList) {
    if (_setup.Request.Humans > 1) {
        MatchStatusCheck(fracList);
        return;
    }
    int total = 0;
    for (const auto& [fraction, count] : fracList) {
        total += count;
    }
    auto entry = [&](int fraction) {
        auto it = fracList.find(fraction);
        return it == fracList.end() ? 0 : it->second;
    };
    int player = entry(0);
    int neutral = entry(-1);
    bool computerUnitsActive = PoolUnits::IsAnyActiveUnit(0);
    if (total == player + neutral) {
        if (!computerUnitsActive) {
            StartRoutine(Win());
        } else if (!_checkCoroutine) {
            _checkCoroutine = StartRoutine(CheckProcessOnUnitActive());
        }
        return;
    }
    if (player >= 1) {
        return;
    }
    if (!computerUnitsActive) {
        StartRoutine(Lose());
    } else if (!_checkCoroutine) {
        _checkCoroutine = StartRoutine(CheckProcessOnUnitActive());
    }
}

int GameManager::StandingSide() const {
    int side = NoWinner;
    for (const auto& [fraction, count] : FractionCount()) {
        if (fraction >= 0 && count > 0) {
            if (side != NoWinner) {
                return NoWinner;
            }
            side = fraction;
        }
    }
    return side;
}

void GameManager::MatchStatusCheck(const std::map<int, int>& fracList) {
    auto entry = [&](int fraction) {
        auto it = fracList.find(fraction);
        return it == fracList.end() ? 0 : it->second;
    };
    // A human with no node left is out for good, even if their units in flight would land on a node:
    // as on one machine, the player's own units never keep them in.
    bool anyHumanIn = false;
    for (int human = 0; human < _setup.Request.Humans; ++human) {
        if (entry(human) == 0 && !_out.contains(human)) {
            _out.insert(human);
            Log::Info("Fraction " + std::to_string(human) + " is out");
            OnFractionOut.Raise(human);
        }
        anyHumanIn = anyHumanIn || !_out.contains(human);
    }
    std::vector<int> standing;
    for (const auto& [fraction, count] : fracList) {
        if (fraction >= 0 && count > 0) {
            standing.push_back(fraction);
        }
    }
    // The last side standing wins once no other side's unit can still take a node back; with every
    // human out the match is over and nobody won it.
    const int last = standing.size() == 1 ? standing.front() : NoWinner;
    if (anyHumanIn && last == NoWinner) {
        return;
    }
    if (last != NoWinner && PoolUnits::IsAnyActiveUnit(last)) {
        if (!_checkCoroutine) {
            _checkCoroutine = StartRoutine(CheckProcessOnUnitActive());
        }
        return;
    }
    if (_isStageEnd) {
        return;
    }
    _winner = anyHumanIn ? last : NoWinner;
    Log::Info("Match over: " + (_winner == NoWinner ? std::string("no human won")
                                                    : "fraction " + std::to_string(_winner) + " won"));
    StartRoutine(_winner == _setup.Request.LocalFraction ? Win() : Lose());
}

Routine GameManager::CheckProcessOnUnitActive() {
    co_await WaitSeconds(0.4);
    while (true) {
        GameStatusCheck(FractionCount());
        const bool settled = _setup.Request.Humans > 1
                                 ? _isStageEnd || !PoolUnits::IsAnyActiveUnit(StandingSide())
                                 : !PoolUnits::IsAnyActiveUnit(0);
        if (settled) {
            break;
        }
        co_await WaitSeconds(0.4);
    }
    _checkCoroutine = {};
}

void GameManager::ShowStats() const {
    for (const auto& [fraction, count] : FractionCount()) {
        Log::Info(std::to_string(fraction) + ":" + std::to_string(count));
    }
}

Routine GameManager::Win() {
    if (_isStageEnd) {
        co_return;
    }
    _isStageEnd = true;
    _isStageWon = true;
    Log::Info("Win!");
    if (_setup.Request.Online) {
        // A match between people moves no level counter and reports no level event.
        co_await WaitSeconds(0.5);
        OnWinEvent.Raise();
        co_return;
    }
    AnalyticEventDispatcher::LevelFinishEvent(Level(), 100, true);
    const int next = SaturatingAdd(Level(), 1);
    Settings::SetInt(Level::Key, next);
    co_await WaitSeconds(0.5);
    Log::Info("Current level: " + std::to_string(next));
    if (next == 2 && _setup.OpenRateUs) {
        _setup.OpenRateUs();
    }
    OnWinEvent.Raise();
}

Routine GameManager::Lose() {
    if (_isStageEnd) {
        co_return;
    }
    _isStageEnd = true;
    Log::Info("Lose!");
    co_await WaitSeconds(0.5);
    OnLoseEvent.Raise();
    if (!_setup.Request.Online) {
        AnalyticEventDispatcher::LevelFinishEvent(Level(), 0, false);
    }
}

void GameManager::OnFrame() {
    if (Input::KeyDown(Key::F1)) {
        // Goes through the same end-of-stage flag, so the key does nothing once the stage is
        // decided.
        StartWin();
    }
}

} // namespace fb
