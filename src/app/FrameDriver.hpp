#pragma once
// What differs between a run in a window, a headless run and a run in a browser page: where input comes
// from, how much real time a frame covers, whether frames are drawn and how the loop waits for the next
// one. The tick itself (input, frame, draw, statistics, replays) is GameLoop's, the same for all three.

#include <string>

namespace fb {

class World;

class FrameDriver {
public:
    virtual ~FrameDriver() = default;

    // Applies what the platform queued since the last frame (window events) to the engine and Input.
    virtual void PumpEvents() {}
    // The real time, in seconds, that the coming frame covers.
    virtual double FrameDelta() = 0;
    // Whether frames are drawn (headless runs draw only the screenshots a scenario takes).
    virtual bool Draws() const { return false; }
    // Draws the frame and shows it; called from the engine's render phase when Draws().
    virtual void Present(World&) {}
    // Lines shown over the game (the frame timing display); empty: none.
    virtual void SetOverlay(const std::string&) {}
    // Waits until the next frame is due.
    virtual void WaitForNextFrame() {}
    // True when the page calls each frame (a browser window): the run returns from main() and lives on.
    virtual bool PageOwnsLoop() const { return false; }
    // After the last frame.
    virtual void Close() {}
};

} // namespace fb
