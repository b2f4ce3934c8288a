#pragma once
// The audio device. Windowed runs open it; headless runs and machines without a device stay silent,
// and every sound call is then harmless.

namespace fb {

class Audio {
public:
    // Opens the mixer (16-bit stereo, 44.1 kHz); false (logged once) when no device exists.
    static bool Open();
    static void Close();
    static bool Available();
    // Holds every playing sound where it is (minimised or unfocused window) and lets it go on again.
    static void SetPaused(bool paused);
};

} // namespace fb
