#pragma once
// Reads the authored battle data: stage files, balance records and scene tuning.

#include <string>

#include "game/battle/BalanceSave.hpp"
#include "game/battle/BattleTuning.hpp"
#include "game/battle/LevelController.hpp"

namespace fb {

class StageCatalog {
public:
    // Every "<folder>/*.json" of the assets in file-name order; unreadable files are logged and skipped.
    static LevelController LoadStages(const std::string& folder = "stages");
    static BalanceSave LoadBalance(const std::string& assetPath = "balance.json");
    static BattleTuning LoadTuning(const std::string& assetPath = "battle.json");
    // The same from text (tests and the loaders above); false with a reason when malformed.
    static bool ParseStage(const std::string& text, Stage& out, std::string* error);
    static bool ParseBalance(const std::string& text, BalanceSave& out, std::string* error);
};

} // namespace fb
