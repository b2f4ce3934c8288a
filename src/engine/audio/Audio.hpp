#pragma once
// The audio device. Windowed runs open it; headless runs and machines without a device stay silent,
// and every sound call is then harmless. A window opens it in the background, since a sound server or
// a missing device can keep the opening (or the giving up) busy for a tenth of a second, and the
// start-up scene plays nothing: the first call that needs the device waits for the opening to end.

namespace fb {

class Audio {
public:
    // Opens the mixer (16-bit stereo, 44.1 kHz); false (logged once) when no device exists.
    static bool Open();
    // Starts opening the mixer on a thread of its own (in a browser: opens it now); what asks for the
    // device next waits for it.
    static void OpenInBackground();
    static void Close();
    static bool Available();
    // Holds every playing sound where it is (minimised or unfocused window) and lets it go on again.
    static void SetPaused(bool paused);
};

} // namespace fb
