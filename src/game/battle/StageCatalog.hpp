#pragma once
// Reads the authored battle data: stage files, balance records and scene tuning.

#include <string>

#include "engine/core/DataFile.hpp"
#include "game/battle/BalanceSave.hpp"
#include "game/battle/BattleTuning.hpp"
#include "game/battle/LevelController.hpp"

namespace fb {

class StageCatalog {
public:
    // Every "<folder>/*.json" of the assets in file-name order. A damaged file is logged as an error and
    // keeps its place as a stage marked Damaged, whose level then draws a random stage.
    static LevelController LoadStages(const std::string& folder = "stages");
    // The same stages read one at a time, each the first time a battle asks for it: a battle reads
    // only the file of the stage it plays.
    static LevelController OpenStages(const std::string& folder = "stages");
    // A bad value is logged as an error and read as its default; the rest of the file still counts.
    static BalanceSave LoadBalance(const std::string& assetPath = "balance.json");
    static BattleTuning LoadTuning(const std::string& assetPath = "battle.json");

    // The readers behind the loaders; false with the file's problems in error when it has any. A stage
    // is stored only when it has none; balance and tuning store what they read, defaults for bad values.
    // One stage file as the stage of the given level, Damaged (and logged) when it cannot be read.
    static Stage ReadStageFile(const std::string& path, int level);
    static bool ReadStage(const DataFile& file, Stage& out, std::string* error);
    static bool ReadBalance(const DataFile& file, BalanceSave& out, std::string* error);
    static bool ReadTuning(const DataFile& file, BattleTuning& out, std::string* error);
    // The same from text (tests).
    static bool ParseStage(const std::string& text, Stage& out, std::string* error);
    static bool ParseBalance(const std::string& text, BalanceSave& out, std::string* error);
};

} // namespace fb
