#pragma once
// Frame timing of the running game: how long a whole frame takes (from one frame's start to the next,
// waits included), how much of it is simulation and how much drawing. F3 shows the figures over the
// game; --stats FILE writes one line per second of the run so slow frames can be found afterwards. The
// lines go to the file's temp as they come and replace the file when the run ends (an output file,
// engine/storage/OutputFile.hpp); a killed run leaves them in the temp.

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/storage/OutputFile.hpp"

namespace fb {

class FrameStats {
public:
    FrameStats() = default;
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;
    // The last, partial second is written too, and the file is put in place.
    ~FrameStats();

    // Starts writing per-second lines to file (false, logged, when it cannot be written).
    bool Open(const std::filesystem::path& file);

    void FrameStart();
    void DrawStart();
    void DrawEnd();
    void FrameEnd();

    // The figures of the last quarter second, for the on-screen display.
    const std::string& Summary() const { return _summary; }

private:
    using Clock = std::chrono::steady_clock;
    struct Window {
        int Frames = 0;
        double Frame = 0, FrameMax = 0, Sim = 0, SimMax = 0, Draw = 0, DrawMax = 0;
        void Add(double frame, double sim, double draw);
    };
    void WriteSecond();

    bool Write(const std::string& text);

    OutputFile _out;
    Clock::time_point _start{}, _frameStart{}, _drawStart{}, _lastStart{}, _secondStart{}, _summaryStart{};
    bool _started = false;
    double _drawMs = 0, _lastFrameMs = 0;
    Window _second, _quarter;
    int _seconds = 0;
    std::string _summary;
};

} // namespace fb
