#include "engine/audio/Audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"

namespace fb {

namespace {
bool g_open = false;
#ifndef __EMSCRIPTEN__
// The opening under way in the background; g_open is read only once it has been joined. A run that
// ends without closing the device still waits for it here.
struct Opening {
    std::thread Thread;
    void Join() {
        if (Thread.joinable()) {
            Thread.join();
        }
    }
    ~Opening() { Join(); }
} g_opening;
#endif

// Waits for an opening under way in the background.
void Settle() {
#ifndef __EMSCRIPTEN__
    g_opening.Join();
#endif
}

bool OpenNow() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(32);
    g_open = true;
    return true;
}
} // namespace

bool Audio::Open() {
    Settle();
    return g_open || OpenNow();
}

void Audio::OpenInBackground() {
#ifdef __EMSCRIPTEN__
    Open();
#else
    if (g_open || g_opening.Thread.joinable()) {
        return;
    }
    g_opening.Thread = std::thread([] { OpenNow(); });
#endif
}

void Audio::Close() {
    Settle();
    if (!g_open) {
        return;
    }
    Mix_HaltChannel(-1);
    AudioClip::ReleaseDeviceData();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

bool Audio::Available() {
    Settle();
    return g_open;
}

void Audio::SetPaused(bool paused) {
    if (!Available()) {
        return;
    }
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
    // What the mixer says, not what was asked: the window check reads it.
    Log::Info(std::string(paused ? "Audio paused" : "Audio resumed") + ": " + std::to_string(Mix_Paused(-1)) +
              " of " + std::to_string(Mix_AllocateChannels(-1)) + " channels paused");
}

} // namespace fb
