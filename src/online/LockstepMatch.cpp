/*
 * Plays one battle in an engine of its own and turns text inputs into commands run at exact
 * frames. Inputs arrive through Give, Schedule or HandOver and wait in a multimap keyed by frame;
 * RunTo takes out those due, applies them and then steps the engine once. What was really applied,
 * and a state hash every 60 frames, is kept so that ToReplay can write the match down and
 * PlayReplay can play it again and compare. Frames only move forward, so an input has to be
 * scheduled before RunTo passes its frame to land on it exactly.
 */
#include "online/LockstepMatch.hpp"

#include <optional>
#include <ostream>
#include <sstream>

#include "engine/core/Application.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/runtime/EngineScope.hpp"
#include "game/battle/AiController.hpp"
#include "game/battle/BattleRecord.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/PlayerCommands.hpp"
#include "game/scenes/GameplayScene.hpp"

namespace fb {

LockstepMatch::LockstepMatch(const MatchSetup& setup, const BattleData& data) : _setup(setup) {
    // No data directory: a match touches no store and writes no file.
    _engine = std::make_unique<Engine>(EngineOptions{.Seed = setup.Seed, .LogToFile = false});
    EngineScope scope(*_engine);
    BattleRequest request = data.RequestFor(setup.Level);
    request.Humans = setup.Humans;
    request.Online = true;
    request.LocalFraction = setup.LocalFraction;
    request.TutorialFinished = true;
    request.Seed = setup.Seed;
    request.Bound();
    // The scene function holds its own copies of the request and tuning, so it does not lean on
    // the constructor's locals. It captures this to set _manager, which the other methods use
    // without a null check.
    _engine->GetWorld().RegisterScene("Match", [this, request, tuning = data.Tuning](World& w) {
        _manager = BuildBattle(w, tuning, request);
    });
    _engine->GetWorld().LoadSceneNow("Match");
}

LockstepMatch::~LockstepMatch() {
    EngineScope scope(*_engine);
    // Reset by hand so that the engine is torn down while the scope is still open; left to member
    // destruction, it would go after the scope had closed.
    _engine.reset();
}

void LockstepMatch::Schedule(std::uint64_t frame, int fraction, BattleCommand command) {
    // A frame already run becomes the next one to run: at _frame 120, an input for frame 100 is
    // stored under 120. The multimap keeps equal keys in insertion order, which RunTo relies on.
    _due.emplace(std::max(frame, _frame), Due{fraction, std::move(command)});
}

void LockstepMatch::HandOver(std::uint64_t frame, int fraction) {
    // An entry without a command marks the handover, so it shares one queue and one order with the
    // commands.
    _due.emplace(std::max(frame, _frame), Due{fraction, std::nullopt});
}

std::string LockstepMatch::InputText(int fraction, const BattleCommand& command) {
    return std::to_string(fraction) + ' ' + command.ToText();
}

std::string LockstepMatch::HandOverText(int fraction, std::uint64_t frame) {
    return std::to_string(fraction) + " computer at " + std::to_string(frame);
}

bool LockstepMatch::Give(std::string_view input) {
    const std::size_t space = input.find(' ');
    // At most two digits may stand before the space, so the fraction stays below 100 and cannot
    // overflow.
    if (space == std::string_view::npos || space == 0 || space > 2) {
        return false;
    }
    int fraction = 0;
    for (char c : input.substr(0, space)) {
        if (c < '0' || c > '9') {
            return false;
        }
        fraction = fraction * 10 + (c - '0');
    }
    // Fractions count from 0: with two humans only 0 and 1 pass.
    if (fraction >= _setup.Humans) {
        return false;
    }
    const std::string_view rest = input.substr(space + 1);
    constexpr std::string_view Computer = "computer at ";
    if (rest.starts_with(Computer)) {
        std::uint64_t frame = 0;
        const std::string_view digits = rest.substr(Computer.size());
        // Twelve digits at most keep the frame far inside 64 bits. "1 computer at 1200" gives
        // fraction 1 and frame 1200.
        if (digits.empty() || digits.size() > 12) {
            return false;
        }
        for (char c : digits) {
            if (c < '0' || c > '9') {
                return false;
            }
            frame = frame * 10 + std::uint64_t(c - '0');
        }
        HandOver(frame, fraction);
        return true;
    }
    std::optional<BattleCommand> command = BattleCommand::Parse(rest);
    if (!command) {
        return false;
    }
    Schedule(command->Step, fraction, *command);
    return true;
}

void LockstepMatch::RunTo(std::uint64_t frame) {
    EngineScope scope(*_engine);
    while (_frame < frame) {
        // Commands of one frame go in the order they were scheduled (the server's order).
        auto [begin, end] = _due.equal_range(_frame);
        for (auto it = begin; it != end; ++it) {
            const int fraction = it->second.Fraction;
            if (!it->second.Command) {
                if (auto* ai = _manager->Object().GetComponent<AiController>()) {
                    ai->HandOver(fraction);
                }
                _given.push_back({_frame, std::to_string(fraction) + " computer", 0});
                continue;
            }
            BattleCommand command = *it->second.Command;
            // Stamped again with the world's own step count just before it is given, so the text
            // recorded below may carry another step than the input did. The replay goes by the
            // recorded frame instead.
            command.Step = _engine->GetWorld().PhysicsStepCount();
            PlayerCommands::Current().Give(*_manager, fraction, command);
            _given.push_back({_frame, std::to_string(fraction) + ' ' + command.ToText(), 0});
        }
        _due.erase(begin, end);
        _engine->Frame(Engine::HeadlessDelta);
        ++_frame;
        // _frame has already been raised, so the hash under 60 is the state after frames 0 to 59.
        if (_frame % 60 == 0) {
            _hashes[_frame] = BattleStateHash(*_manager);
        }
    }
}

bool LockstepMatch::Holds(int fraction, const BattleCommand& command) const {
    EngineScope scope(*_engine);
    const std::vector<Node*> nodes = _manager->Nodes();
    // Places are indexes into the manager's node list, so both ends are checked before any is
    // used. The answer holds for the battle as it stands at this call, not for the command's
    // frame.
    if (command.Target < 0 || std::size_t(command.Target) >= nodes.size()) {
        return false;
    }
    for (int place : command.From) {
        if (place < 0 || std::size_t(place) >= nodes.size() ||
            nodes[std::size_t(place)]->Fraction() != fraction) {
            return false;
        }
    }
    return !command.From.empty();
}

std::uint64_t LockstepMatch::Hash() const {
    EngineScope scope(*_engine);
    return BattleStateHash(*_manager);
}

int LockstepMatch::NodeCount() const {
    return int(_manager->Nodes().size());
}

bool LockstepMatch::Ended() const {
    return _manager->IsStageEnd();
}

int LockstepMatch::Winner() const {
    return _manager->Winner();
}

double LockstepMatch::GameSeconds() const {
    return _engine->Time().GameTime;
}

Replay LockstepMatch::ToReplay() const {
    Replay replay;
    replay.GameVersion = Application::Version();
    replay.Seed = _setup.Seed;
    replay.Scene = ReplayScene;
    replay.Meta["humans"] = std::to_string(_setup.Humans);
    replay.Meta["level"] = std::to_string(_setup.Level);
    // Only inputs already applied are written; those still waiting in _due are left out.
    replay.Commands = _given;
    for (const auto& [frame, hash] : _hashes) {
        replay.Hashes[frame] = std::to_string(hash);
    }
    replay.EndFrame = _frame;
    replay.EndHash = std::to_string(Hash());
    return replay;
}

int LockstepMatch::PlayReplay(const Replay& replay, std::ostream& out) {
    MatchSetup setup;
    setup.Seed = replay.Seed;
    // A missing key and text that is no number both throw, and both end in exit code 1.
    try {
        setup.Humans = std::stoi(replay.Meta.at("humans"));
        setup.Level = std::stoi(replay.Meta.at("level"));
    } catch (const std::exception&) {
        out << "The online replay does not say who played which level\n";
        return 1;
    }
    LockstepMatch match(setup, LoadBattleData());
    for (const ReplayCommand& command : replay.Commands) {
        std::istringstream in(command.Text);
        int fraction = -1;
        std::string rest;
        in >> fraction;
        // The rest keeps its leading space: "1 computer" leaves " computer", and for a command
        // that space is cut off before parsing.
        std::getline(in, rest);
        if (fraction >= 0 && fraction < setup.Humans && rest == " computer") {
            match.HandOver(command.Frame, fraction);
            continue;
        }
        std::optional<BattleCommand> parsed =
            rest.size() > 1 ? BattleCommand::Parse(rest.substr(1)) : std::nullopt;
        if (fraction < 0 || !parsed) {
            out << "The online replay's line " << command.Line << " is not a fraction's battle command\n";
            return 1;
        }
        match.Schedule(command.Frame, fraction, *parsed);
    }
    for (const auto& [frame, hash] : replay.Hashes) {
        // The frames must come in rising order, as RunTo cannot go back. Stopping at the first
        // mismatch places the divergence after the last hash that agreed.
        match.RunTo(frame);
        if (std::to_string(match.Hash()) != hash) {
            out << "Replay diverged in frame " << frame << ": state " << match.Hash() << ", recorded " << hash
                << "\n";
            return 1;
        }
    }
    match.RunTo(replay.EndFrame);
    if (std::to_string(match.Hash()) != replay.EndHash) {
        out << "Replay diverged at its end, frame " << replay.EndFrame << ": state " << match.Hash()
            << ", recorded " << replay.EndHash << "\n";
        return 1;
    }
    out << "Replay matched: frame " << replay.EndFrame << ", state " << replay.EndHash << "\n";
    return 0;
}

std::vector<BattleCommand> LockstepMatch::SimpleMoves(int fraction) const {
    EngineScope scope(*_engine);
    const std::vector<Node*> nodes = _manager->Nodes();
    int weakest = -1;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i]->Fraction() != fraction &&
            (weakest < 0 || nodes[i]->UnitCount() < nodes[std::size_t(weakest)]->UnitCount())) {
            weakest = int(i);
        }
    }
    BattleCommand command;
    command.Target = weakest;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (weakest >= 0 && nodes[i]->Fraction() == fraction && nodes[i]->UnitCount() >= 15) {
            command.From.push_back(int(i));
        }
    }
    if (command.From.empty()) {
        return {};
    }
    return {command};
}

} // namespace fb
