#include "engine/audio/AudioClip.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/audio/Audio.hpp"
#include "engine/core/AssetPacks.hpp"
#include "engine/core/EngineCore.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace fb {

namespace {
// The running engine's loaded sounds, failed loads included (as null) so a missing file warns once.
// Keyed by the file itself: the same asset path names another file once the assets folder changes.
struct SoundCache {
    std::map<std::string, std::shared_ptr<AudioClip>> Entries;
};
} // namespace

namespace {
// The seconds an Ogg Vorbis stream lasts, read from its headers without decoding it: the sample rate of
// its identification header over the sample position of its last page. 0 when the bytes are not one.
double VorbisSeconds(const std::vector<unsigned char>& bytes) {
    auto at = [&](std::size_t i, int n) {
        std::uint64_t v = 0;
        for (int k = n - 1; k >= 0; --k) {
            v = v << 8 | bytes[i + std::size_t(k)];
        }
        return v;
    };
    // The first page holds the identification packet alone: its segment table, then "\x01vorbis".
    if (bytes.size() < 58 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
        return 0;
    }
    std::size_t packet = 27 + std::size_t(bytes[26]);
    if (packet + 16 > bytes.size() || bytes[packet] != 1 ||
        std::memcmp(&bytes[packet + 1], "vorbis", 6) != 0) {
        return 0;
    }
    std::uint64_t rate = at(packet + 12, 4);
    for (std::size_t i = bytes.size() - 27; rate > 0 && i > 0; --i) {
        if (std::memcmp(&bytes[i], "OggS", 4) == 0) {
            return double(at(i + 6, 8)) / double(rate);
        }
    }
    return 0;
}

bool ReadBytes(const std::string& file, std::vector<unsigned char>& out) {
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (!in) {
        return false;
    }
    Sint64 size = SDL_RWsize(in);
    out.resize(size > 0 ? std::size_t(size) : 0);
    bool read = size > 0 && SDL_RWread(in, out.data(), 1, out.size()) == out.size();
    SDL_RWclose(in);
    return read;
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& assetPath) {
    auto& cache = Services::Current().Get<SoundCache>().Entries;
    std::string file = Resources::PathOf(assetPath).string();
    if (auto it = cache.find(file); it != cache.end()) {
        return it->second;
    }
    if (const AssetPacks::State state = AssetPacks::StateOf(assetPath);
        state == AssetPacks::State::Absent || state == AssetPacks::State::Fetching) {
        // Read once its pack has come; the pack comes with the others fetched in the background.
        auto clip = std::make_shared<AudioClip>(assetPath, 0);
        clip->_comingFile = file;
        cache[file] = clip;
        return clip;
    }
    if (std::vector<unsigned char> bytes;
        ReadBytes(file, bytes) && bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        // Compressed sounds stay compressed until a device wants their samples.
        double seconds = VorbisSeconds(bytes);
        if (seconds <= 0) {
            Log::Warning("Sound not loaded: " + assetPath + " (not an Ogg Vorbis stream)");
            cache[file] = nullptr;
            return nullptr;
        }
        auto clip = std::make_shared<AudioClip>(assetPath, seconds);
        clip->_vorbis = std::move(bytes);
        cache[file] = clip;
        return clip;
    }
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &buffer, &length)) {
        Log::Warning("Sound not loaded: " + assetPath + " (" + SDL_GetError() + ")");
        cache[file] = nullptr;
        return nullptr;
    }
    int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    double seconds = frameBytes > 0 && wav.freq > 0 ? double(length) / frameBytes / wav.freq : 0;
    auto clip = std::make_shared<AudioClip>(assetPath, seconds);
    // The samples wait in the file's format: clips are often loaded before the device opens (the first
    // scene is built before the window), and convert on their first play.
    clip->_wav.assign(buffer, buffer + length);
    clip->_wavFormat = wav.format;
    clip->_wavChannels = wav.channels;
    clip->_wavFreq = wav.freq;
    SDL_FreeWAV(buffer);
    cache[file] = clip;
    return clip;
}

void AudioClip::ReleaseDeviceData() {
    // Clips of an engine that is gone were destroyed with it and freed their own chunks.
    SoundCache* cache =
        EngineCore::Exists() ? EngineCore::Current().GetServices().Find<SoundCache>() : nullptr;
    if (!cache) {
        return;
    }
    for (auto& [name, clip] : cache->Entries) {
        if (!clip) {
            continue;
        }
        for (auto& [pitch, entry] : clip->_chunks) {
            if (entry.second) {
                Mix_FreeChunk(static_cast<Mix_Chunk*>(entry.second));
            }
        }
        clip->_chunks.clear();
    }
}

AudioClip::~AudioClip() {
    for (auto& [pitch, entry] : _chunks) {
        if (entry.second && Audio::Available()) {
            Mix_FreeChunk(static_cast<Mix_Chunk*>(entry.second));
        }
    }
}

bool AudioClip::IsComing() const {
    return !_comingFile.empty() && !AssetPacks::Available(_name);
}

bool AudioClip::PrepareForDevice() {
    if (!_samples.empty()) {
        return true;
    }
    if (!_comingFile.empty()) {
        if (IsComing()) {
            return false;
        }
        // Its pack has come (or failed, which leaves it silent): an Ogg Vorbis stream, as packs hold.
        std::vector<unsigned char> bytes;
        if (ReadBytes(_comingFile, bytes) && (_length = VorbisSeconds(bytes)) > 0) {
            _vorbis = std::move(bytes);
        } else {
            Log::Warning("Sound not loaded: " + _name + " (its pack did not bring an Ogg Vorbis stream)");
        }
        _comingFile.clear();
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if ((_wav.empty() && _vorbis.empty()) || !Audio::Available() ||
        !Mix_QuerySpec(&freq, &format, &channels)) {
        return false;
    }
    if (!_vorbis.empty()) {
        // The mixer decodes it straight into the device's format.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(_vorbis.data(), int(_vorbis.size())), 1);
        _vorbis.clear();
        _vorbis.shrink_to_fit();
        if (!chunk) {
            Log::Warning("Sound cannot be decoded: " + _name + " (" + Mix_GetError() + ")");
            return false;
        }
        _samples.assign(chunk->abuf, chunk->abuf + chunk->alen);
        Mix_FreeChunk(chunk);
        _channels = channels;
        return !_samples.empty();
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, SDL_AudioFormat(_wavFormat), Uint8(_wavChannels), _wavFreq, AUDIO_S16SYS,
                          Uint8(channels), freq) < 0) {
        Log::Warning("Sound cannot be converted for the audio device: " + _name);
        _wav.clear();
        return false;
    }
    // Converted once to the device's format, so playback and pitch shifting are plain copies.
    std::vector<unsigned char> data(_wav.size() * std::size_t(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(data.data(), _wav.data(), _wav.size());
    cvt.buf = data.data();
    cvt.len = int(_wav.size());
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        _wav.clear();
        return false;
    }
    data.resize(std::size_t(cvt.needed ? cvt.len_cvt : int(_wav.size())));
    _samples = std::move(data);
    _channels = channels;
    _wav.clear();
    _wav.shrink_to_fit();
    return true;
}

void* AudioClip::ChunkFor(float pitch) {
    if (!PrepareForDevice() || _channels <= 0) {
        return nullptr;
    }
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
    auto& entry = _chunks[key];
    entry.first = std::move(data);
    entry.second = Mix_QuickLoad_RAW(entry.first.data(), Uint32(entry.first.size()));
    return entry.second;
}

} // namespace fb
