// Feeds arbitrary bytes to the game as its save file and reads them back through the SaveStore facade.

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
    fb::fuzz::InitTarget("save");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = fb::fuzz::WorkDir("save");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fb::fuzz::ExerciseStoreFile(dir / "store", fb::Stores::SaveFileName, bytes);

    // The same bytes once more, opened the way the game opens its data folder.
    fb::fuzz::PrepareFile(dir / "data", fb::Stores::SaveFileName, bytes);
    fb::Stores stores(dir / "data");
    for (const std::string& key : stores.Save().Keys()) {
        (void)fb::SaveStore::LoadInt(key, 0);
        (void)fb::SaveStore::LoadBool(key, false);
        (void)fb::SaveStore::LoadFloat(key, 0);
        (void)fb::SaveStore::LoadDateTime(key, {});
        (void)fb::SaveStore::LoadIntList(key, {});
        fb::fuzz::Require(fb::SaveStore::KeyExists(key), "a loaded key is missing from the facade");
    }
    // Deleting the save empties it; the emptied store replaces the file and its copy at the next write,
    // so nothing of the old content can come back when the save is read again.
    fb::SaveStore::DeleteFile();
    fb::fuzz::Require(stores.Save().Keys().empty(), "DeleteFile left keys in the store");
    fb::fuzz::Require(stores.Save().Flush(), "the emptied save could not be written");
    fb::fuzz::Require(fb::KeyValueStore(stores.Save().File()).Keys().empty(),
                      "the old save came back after DeleteFile");
    return 0;
}
