/*
 * Turns JSON files into stages, balance records and battle tuning. A loader opens a DataFile and
 * passes it to the matching reader, which copies the keys into a fresh local value and ends in
 * Finish. Problems gather in the DataFile during the reads, so the verdict is known only at the
 * end. A stage with a problem is refused whole, because half a map cannot be played, while balance
 * and tuning keep what could be read. The position of a stage or balance record in its list is its
 * level, so a bad entry is filled in and not dropped.
 */
#include "game/battle/StageCatalog.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace fb {

namespace {

// Must run after a reader's last Read: the check for unread keys can only judge once the wanted
// ones have been asked for. A given error string is overwritten even on success; null is accepted,
// and LoadTuning passes it.
bool Finish(const DataFile& file, std::string* error) {
    file.CheckAllKeysRead();
    if (error) {
        *error = file.ProblemText();
    }
    return !file.HasProblems();
}

} // namespace

// Works on a local stage, so out is untouched when this returns false. Regions and land rings are
// stored in file order.
bool StageCatalog::ReadStage(const DataFile& file, Stage& out, std::string* error) {
    const DataValue root = file.Root();
    Stage s;
    root.Read("name", s.Name);
    root.Read("screenSize", s.ScreenSize);
    root.Read("cameraPos", s.CameraPos);
    root.Read("cameraAngle", s.CameraAngle);
    root.Read("mapScale", s.MapScale);
    for (const DataValue& r : root.Required("regions").Items()) {
        StageRegion region;
        region.Name = r.Required("name").String("");
        region.Node = r.Required("node").ToVec2({});
        r.Read("units", region.NeutralUnits);
        // A stronghold or normal node never starts below one unit: 0 or -5 in the file becomes 1,
        // and 25 stays 25.
        region.NeutralUnits = std::max(1, region.NeutralUnits);
        for (const DataValue& ring : r["outline"].Items()) {
            std::vector<Vec2> points;
            for (const DataValue& p : ring.Items()) {
                points.push_back(p.ToVec2({}));
            }
            region.Outline.push_back(std::move(points));
        }
        s.States.push_back(std::move(region));
    }
    root.Read("fractionPosition", s.FractionPosition);
    for (const DataValue& ring : root["land"].Items()) {
        std::vector<Vec2> points;
        for (const DataValue& p : ring.Items()) {
            points.push_back(p.ToVec2({}));
        }
        s.Land.push_back(std::move(points));
    }
    // The check comes before the move into out; the other way round a faulty stage would reach the
    // caller.
    if (!Finish(file, error)) {
        return false;
    }
    out = std::move(s);
    return true;
}

// Reads one record per entry of levels and stores them all, even when it returns false. False
// therefore means that problems were noted, not that out is empty.
bool StageCatalog::ReadBalance(const DataFile& file, BalanceSave& out, std::string* error) {
    BalanceSave b;
    for (const DataValue& l : file.Root().Required("levels").Items()) {
        LevelBalanceSave r;
        // The keys keep the spelling the balance files have always had.
        l.Read("EnemyAgression", r.EnemyAggression);
        l.Read("EnemyToPlayerAgression", r.EnemyToPlayerAggression);
        l.Read("EnemyReaction", r.EnemyReaction);
        l.Read("EnemyStartUnits", r.EnemyStartUnits);
        l.Read("EnemyGrowLevel", r.EnemyGrowLevel);
        l.Read("EnemyCount", r.EnemyCount);
        l.Read("CanKillPlayer", r.CanKillPlayer);
        l.Read("EnemyProduction", r.EnemyProduction);
        // An unknown name is noted as a problem on its value, which makes the final Finish return
        // false, and reads as None. The list of strategies thus keeps its length and order.
        auto strategy = [](const DataValue& v) {
            std::string name = v.String("");
            std::optional<AiStrategy> s = AiStrategyFromName(name);
            if (!s) {
                v.Problem("unknown strategy \"" + name + "\"");
            }
            return s.value_or(AiStrategy::None);
        };
        // An absent Strategy keeps the record's own default; without this test it would go through
        // the name look-up like a written value.
        if (DataValue s = l["Strategy"]; s.Exists()) {
            r.Strategy = strategy(s);
        }
        for (const DataValue& s : l["Strategies"].Items()) {
            r.Strategies.push_back(strategy(s));
        }
        StrategyKnobs& k = r.Knobs;
        l.Read("MostSenders", k.MostSenders);
        l.Read("PressureSenders", k.PressureSenders);
        l.Read("PressureStartSeconds", k.PressureStartSeconds);
        l.Read("PressureRampSeconds", k.PressureRampSeconds);
        l.Read("EmptiedCount", k.EmptiedCount);
        l.Read("EmptiedDrop", k.EmptiedDrop);
        l.Read("HelperCount", k.HelperCount);
        l.Read("OpeningGraceSeconds", k.OpeningGraceSeconds);
        b.Levels.push_back(r);
    }
    // A record with a bad value keeps its place and the default for that value: the levels after it
    // must not move.
    out = std::move(b);
    return Finish(file, error);
}

// Like ReadBalance, stores the result before the verdict, so a false return still leaves usable
// tuning in out.
bool StageCatalog::ReadTuning(const DataFile& file, BattleTuning& out, std::string* error) {
    const DataValue root = file.Root();
    BattleTuning t;
    root.Read("unitSpeed", t.UnitSpeed);
    root.Read("unitRadius", t.UnitRadius);
    root.Read("unitPoolSize", t.UnitPoolSize);
    root.Read("arrowCount", t.ArrowCount);
    root.Read("nodeScale", t.NodeScale);
    root.Read("nodeRadius", t.NodeRadius);
    root.Read("nodeLayer", t.NodeLayer);
    root.Read("unitLayer", t.UnitLayer);
    root.Read("unitFractionLayers", t.UnitFractionLayers);
    root.Read("gatherJoin", t.GatherJoin);
    out = t;
    return Finish(file, error);
}

bool StageCatalog::ParseStage(const std::string& text, Stage& out, std::string* error) {
    return ReadStage(DataFile::Parse("stage", text), out, error);
}

bool StageCatalog::ParseBalance(const std::string& text, BalanceSave& out, std::string* error) {
    return ReadBalance(DataFile::Parse("balance", text), out, error);
}

// Always returns a stage and reports failure through Damaged, so callers have no error path of
// their own. The level is used only for the log text.
Stage StageCatalog::ReadStageFile(const std::string& path, int level) {
    DataFile file = DataFile::Load(path);
    Stage stage;
    std::string error;
    if (!file.Found()) {
        error = path + ": could not be read";
    }
    // ReadStage is skipped for a file that was not found, which also keeps the message set above
    // from being overwritten by Finish.
    if (!file.Found() || !ReadStage(file, stage, &error)) {
        // The damaged file keeps its place, so every later stage stays on its own level.
        Log::Error("Stage file damaged, level " + std::to_string(level) + " draws a random stage: " + error);
        stage = Stage{};
        stage.Damaged = true;
    }
    return stage;
}

// Hands over the file list and the reader instead of stages; no stage file is parsed in this call.
LevelController StageCatalog::OpenStages(const std::string& folder) {
    return LevelController(Resources::ListFolder(folder, ".json"), &StageCatalog::ReadStageFile);
}

LevelController StageCatalog::LoadStages(const std::string& folder) {
    std::vector<Stage> stages;
    for (const std::string& path : Resources::ListFolder(folder, ".json")) {
        // The level is the number of stages already stored: 0 for the first file, 2 for the third.
        // This matches the file's position only because damaged stages are pushed too.
        stages.push_back(ReadStageFile(path, int(stages.size())));
    }
    return LevelController(std::move(stages));
}

BalanceSave StageCatalog::LoadBalance(const std::string& assetPath) {
    BalanceSave balance;
    DataFile file = DataFile::Load(assetPath);
    // A missing file is only a warning and yields a default BalanceSave; a file with bad values is
    // logged as an error below, and its records are still returned.
    if (!file.Found()) {
        Log::Warning("Balance file missing: " + assetPath);
        return balance;
    }
    std::string error;
    if (!ReadBalance(file, balance, &error)) {
        file.LogProblems(LogLevel::Error, "Balance file: ");
    }
    return balance;
}

BattleTuning StageCatalog::LoadTuning(const std::string& assetPath) {
    BattleTuning tuning;
    DataFile file = DataFile::Load(assetPath);
    if (!file.Found()) {
        Log::Warning("Battle tuning missing, defaults used: " + assetPath);
        return tuning;
    }
    // No error string is needed, since LogProblems takes the problems from the file itself. Tuning
    // holds the values that were read even when this branch runs.
    if (!ReadTuning(file, tuning, nullptr)) {
        file.LogProblems(LogLevel::Error, "Battle tuning, default kept: ");
    }
    return tuning;
}

} // namespace fb
