#pragma once
// A sound loaded from a WAV or Ogg Vorbis file under the assets folder (e.g. "Sounds/damage.ogg").
// Without an audio device only its length is known, which is all that playback bookkeeping needs.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fb {

class AudioClip {
public:
    // Loads once; later calls share the clip. A missing or unreadable file logs a warning and gives nullptr.
    // A file still to come in an asset pack (AssetPacks) gives a clip that is silent, of length 0, until
    // it is there, and then reads it.
    static std::shared_ptr<AudioClip> Load(const std::string& assetPath);
    // Whether the clip's file is still to come.
    bool IsComing() const;

    const std::string& Name() const { return _name; }
    // Seconds at normal pitch.
    double Length() const { return _length; }

    // Engine-internal: the mixer chunk for a pitch factor (nullptr without a device).
    void* ChunkFor(float pitch);
    // Engine-internal: frees every loaded clip's mixer chunks while the device is still open.
    static void ReleaseDeviceData();

    AudioClip(std::string name, double length) : _name(std::move(name)), _length(length) {}
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

private:
    // Converts the file's samples to the open device's format, once; false without a device.
    bool PrepareForDevice();

    std::string _name;
    double _length = 0;
    std::string _comingFile;         // the file of a clip whose pack has not come yet
    std::vector<unsigned char> _wav; // as read from the file, kept until a device is open
    int _wavFormat = 0, _wavChannels = 0, _wavFreq = 0;
    std::vector<unsigned char> _vorbis;  // an Ogg Vorbis file's bytes, decoded once a device is open
    std::vector<unsigned char> _samples; // in the device's format
    int _channels = 0;
    std::map<int, std::pair<std::vector<unsigned char>, void*>> _chunks; // pitch in 1/100 -> data, chunk
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

} // namespace fb
