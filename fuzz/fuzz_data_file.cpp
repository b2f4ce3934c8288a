// Any bytes given to the authored-data reader and to the stage, balance and tuning readers over it
// read as values or defaults, and every problem names the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/DataFile.hpp"
#include "engine/core/Log.hpp"
#include "game/battle/StageCatalog.hpp"

namespace {

const char* const Keys[] = {"a", "b", "name", "regions", "node", "outline", "levels", "sdk"};

// Asks every getter of value and walks two levels of members and list items.
void Exercise(const fb::DataValue& value, int depth) {
    value.Float(0);
    value.Double(0);
    value.Int(0);
    value.Bool(false);
    value.String("");
    value.ToVec2({});
    value.ToVec3({});
    value.ToColor({});
    value.IntList({});
    if (depth == 0) {
        return;
    }
    for (const char* key : Keys) {
        Exercise(value[key], depth - 1);
        value.Required(key);
    }
    for (const fb::DataValue& item : value.Items()) {
        Exercise(item, depth - 1);
    }
}

void Check(const fb::DataFile& file) {
    file.CheckAllKeysRead();
    for (const std::string& problem : file.Problems()) {
        if (!problem.starts_with(file.Name() + ": ")) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fb::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    fb::DataFile file = fb::DataFile::Parse("fuzz.json", text);
    Exercise(file.Root(), 2);
    Check(file);

    fb::Stage stage;
    fb::BalanceSave balance;
    fb::BattleTuning tuning;
    fb::DataFile stageFile = fb::DataFile::Parse("stage.json", text);
    if (fb::StageCatalog::ReadStage(stageFile, stage, nullptr) != !stageFile.HasProblems()) {
        std::abort();
    }
    Check(stageFile);
    fb::StageCatalog::ReadBalance(fb::DataFile::Parse("balance.json", text), balance, nullptr);
    fb::StageCatalog::ReadTuning(fb::DataFile::Parse("battle.json", text), tuning, nullptr);
    return 0;
}
