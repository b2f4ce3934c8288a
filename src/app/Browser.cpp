#include "app/Browser.hpp"

#include "engine/storage/DataDir.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace fb {

void ConnectBrowserStorage() {
#ifdef __EMSCRIPTEN__
    // The copy itself is asynchronous and lives in the page's script (web/pre.js).
    SetFileWrittenListener([](const std::filesystem::path&) { SyncBrowserStorage(); });
#endif
}

void SyncBrowserStorage() {
#ifdef __EMSCRIPTEN__
    EM_ASM({ Module.flagballSyncSaves(); });
#endif
}

} // namespace fb
