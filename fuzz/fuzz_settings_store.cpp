// Feeds arbitrary bytes to the game as its settings file and reads them back through the Settings facade.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "StoreFuzzing.hpp"
#include "engine/core/Log.hpp"
#include "engine/storage/Stores.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fb::fuzz::InitTarget("settings");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = fb::fuzz::WorkDir("settings");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fb::fuzz::ExerciseStoreFile(dir / "store", fb::Stores::SettingsFileName, bytes);

    // The same bytes once more, opened the way the game opens its data folder.
    fb::fuzz::PrepareFile(dir / "data", fb::Stores::SettingsFileName, bytes);
    fb::Stores stores(dir / "data");
    for (const std::string& key : stores.SettingsStore().Keys()) {
        (void)fb::Settings::GetInt(key, 0);
        (void)fb::Settings::GetString(key, "");
        fb::fuzz::Require(fb::Settings::HasKey(key), "a loaded key is missing from the facade");
    }
    fb::Settings::DeleteAll();
    stores.FlushAll();
    fb::fuzz::Require(fb::KeyValueStore(stores.SettingsStore().File()).Keys().empty(),
                      "DeleteAll did not reach the file");
    return 0;
}
