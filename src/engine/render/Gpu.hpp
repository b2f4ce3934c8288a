#pragma once
// Whether the machine has a GPU to draw with. Without one (a virtual display, a server) a GL driver
// rasterises in software anyway, through a compiler that alone takes some 70 MB and with none of the
// game's own shortcuts (the cached map layer, direct sprite copies), so the window then shows frames the
// game draws off screen itself. SDL_RENDER_DRIVER=software asks for that anywhere; any other driver named
// there asks for SDL's renderer. Header only and SDL only: the bare reference program asks the same.

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace fb {

inline bool HasGpu() {
    if (const char* driver = SDL_getenv("SDL_RENDER_DRIVER"); driver && *driver) {
        return std::strcmp(driver, "software") != 0;
    }
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    // A GPU shows up as a render node.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) {
            return true;
        }
    }
    return false;
#else
    return true;
#endif
}

} // namespace fb
