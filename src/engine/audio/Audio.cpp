/*
 * Opens and closes the one mixer and keeps a single flag telling whether it is usable. Open sets
 * the flag only after both the SDL audio subsystem and the device have started, and pausing does
 * nothing while it is unset.
 */
#include "engine/audio/Audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"

namespace fb {

namespace {
bool g_open = false;
}

bool Audio::Open() {
    if (g_open) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No audio device: ") + Mix_GetError());
        // Undoes the init above, so a failed Open holds nothing and can be tried again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(32);
    g_open = true;
    return true;
}

void Audio::Close() {
    if (!g_open) {
        return;
    }
    // Order matters: channels stop before the chunks they play are freed, and the chunks are freed
    // while the mixer is still open.
    Mix_HaltChannel(-1);
    AudioClip::ReleaseDeviceData();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

bool Audio::Available() {
    return g_open;
}

void Audio::SetPaused(bool paused) {
    if (!g_open) {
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
