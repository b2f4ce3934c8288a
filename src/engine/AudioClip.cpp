/*
 * Turns WAV assets into sounds in the audio device's own sample format and builds a playable chunk
 * for each pitch asked for. Load decodes and converts a file the first time and hands out the
 * shared clip afterwards; ChunkFor resamples that clip's samples and keeps the result. Samples are
 * only kept when audio is open at the first load, so the device has to be opened before then for a
 * clip to be heard.
 */
#include "engine/AudioClip.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

#include "engine/Audio.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"

namespace fb {

// A failed load is cached as null too, so a missing file is tried and logged once.
std::shared_ptr<AudioClip> AudioClip::Load(const std::string& assetPath) {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    if (auto it = cache.find(assetPath); it != cache.end()) {
        return it->second;
    }
    std::string file = Resources::PathOf(assetPath).string();
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) {
        Log::Warning("Sound not loaded: " + assetPath + " (" + SDL_GetError() + ")");
        cache[assetPath] = nullptr;
        return nullptr;
    }
    // 16-bit stereo has 16 / 8 * 2 = 4 bytes a frame, so 176400 bytes at 44100 Hz last 1 second.
    int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    double seconds = frameBytes > 0 && spec.freq > 0 ? double(length) / frameBytes / spec.freq : 0;
    auto clip = std::make_shared<AudioClip>(assetPath, seconds);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Audio::Available() && Mix_QuerySpec(&freq, &format, &channels)) {
        // Converted once to the device's format, so playback and pitch shifting are plain copies.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, Uint8(channels),
                              freq) >= 0) {
            // SDL converts in place, so the buffer needs room for the largest intermediate size,
            // len_mult times the input.
            std::vector<unsigned char> data(std::size_t(length) *
                                            std::size_t(cvt.len_mult > 0 ? cvt.len_mult : 1));
            std::memcpy(data.data(), buffer, length);
            cvt.buf = data.data();
            cvt.len = int(length);
            if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                data.resize(std::size_t(cvt.needed ? cvt.len_cvt : int(length)));
                clip->_samples = std::move(data);
                clip->_channels = channels;
            }
        }
    }
    SDL_FreeWAV(buffer);
    cache[assetPath] = clip;
    return clip;
}

// Quick-loaded chunks only borrow their samples; the bytes themselves go with the map entry.
AudioClip::~AudioClip() {
    for (auto& [pitch, entry] : _chunks) {
        if (entry.second && Audio::Available()) {
            Mix_FreeChunk(static_cast<Mix_Chunk*>(entry.second));
        }
    }
}

void* AudioClip::ChunkFor(float pitch) {
    if (_samples.empty() || !Audio::Available() || _channels <= 0) {
        return nullptr;
    }
    // Pitches are cached in hundredths: 1.004 and 1.0 share key 100. Anything rounding to zero or
    // below plays at normal pitch.
    int key = int(std::lround(pitch * 100));
    if (key <= 0) {
        key = 100;
    }
    auto it = _chunks.find(key);
    if (it != _chunks.end()) {
        return it->second.second;
    }
    std::vector<unsigned char> data;
    if (key == 100) {
        data = _samples;
    } else {
        // A rate change by linear resampling: higher pitch plays faster and shorter, as a tape would.
        const auto* in = reinterpret_cast<const Sint16*>(_samples.data());
        std::size_t frames = _samples.size() / sizeof(Sint16) / std::size_t(_channels);
        double step = key / 100.0;
        // At pitch 1.5, 44100 frames become 29400; output frame 1 reads position 1.5, halfway
        // between input frames 1 and 2.
        std::size_t outFrames = std::size_t(double(frames) / step);
        data.resize(outFrames * std::size_t(_channels) * sizeof(Sint16));
        auto* out = reinterpret_cast<Sint16*>(data.data());
        for (std::size_t f = 0; f < outFrames; ++f) {
            double pos = double(f) * step;
            std::size_t i = std::size_t(pos);
            double t = pos - double(i);
            std::size_t j = std::min(i + 1, frames - 1);
            for (int c = 0; c < _channels; ++c) {
                double a = in[i * std::size_t(_channels) + std::size_t(c)];
                double b = in[j * std::size_t(_channels) + std::size_t(c)];
                out[f * std::size_t(_channels) + std::size_t(c)] = Sint16(a + (b - a) * t);
            }
        }
    }
    // The samples move into the map before the chunk is made, because the chunk points into that
    // buffer and needs it unchanged while it lives.
    auto& entry = _chunks[key];
    entry.first = std::move(data);
    entry.second = Mix_QuickLoad_RAW(entry.first.data(), Uint32(entry.first.size()));
    return entry.second;
}

} // namespace fb
