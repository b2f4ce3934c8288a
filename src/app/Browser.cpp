/*
 * Connects the game to the page's script through small Emscripten calls; in a native build the
 * functions do nothing and no stop is ever reported.
 */
#include "app/Browser.hpp"

#include <string>
#include <system_error>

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

void OfferDownload(const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
    // With an error code the check does not throw, and a missing or unreadable file is skipped.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        const std::string path = file.string();
        EM_ASM({ Module.flagballOfferDownload(UTF8ToString($0)); }, path.c_str());
    }
#else
    (void)file;
#endif
}

bool BrowserStopAsked() {
#ifdef __EMSCRIPTEN__
    // Reading and clearing happen in one script call, so a press is reported once.
    return EM_ASM_INT({
        var asked = Module.flagballStopAsked ? 1 : 0;
        Module.flagballStopAsked = false;
        return asked;
    });
#else
    return false;
#endif
}

} // namespace fb
