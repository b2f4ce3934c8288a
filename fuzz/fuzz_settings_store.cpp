// Feeds arbitrary bytes to the game as its settings file and reads them back through the Settings facade.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "StoreFuzzing.hpp"
#include "engine/Log.hpp"
#include "engine/Stores.hpp"

namespace {

const std::filesystem::path& WorkDir() {
    // Memory-backed when possible: every input is written, synced and renamed several times.
    const std::filesystem::path shm = "/dev/shm";
    const auto base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    static const std::filesystem::path dir = base / ("flagball-fuzz-settings-" + std::to_string(::getpid()));
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fb::Log::SetConsoleEnabled(false);
    // Built before the handler is registered, so the path outlives the handler that removes it.
    WorkDir();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(WorkDir(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = WorkDir();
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
