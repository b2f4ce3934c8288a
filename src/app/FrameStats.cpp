#include "app/FrameStats.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.hpp"

namespace fb {

namespace {
double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
} // namespace

void FrameStats::Window::Add(double frame, double sim, double draw) {
    ++Frames;
    Frame += frame;
    Sim += sim;
    Draw += draw;
    FrameMax = std::max(FrameMax, frame);
    SimMax = std::max(SimMax, sim);
    DrawMax = std::max(DrawMax, draw);
}

FrameStats::~FrameStats() {
    if (_second.Frames > 0) {
        WriteSecond();
    }
    std::string error;
    if (_out.IsOpen() && !_out.Commit(&error)) {
        Log::Error("Frame statistics not written: " + error);
    }
}

bool FrameStats::Write(const std::string& text) {
    std::string error;
    // A failed write abandons the file, so a full disk is reported once and not tried every second.
    if (_out.IsOpen() && !_out.Append(text, &error)) {
        Log::Error("Frame statistics not written: " + error);
        return false;
    }
    return _out.IsOpen();
}

bool FrameStats::Open(const std::filesystem::path& file) {
    std::string error;
    if (!_out.Open(file, OutputFile::Kind::Output, &error)) {
        Log::Error("Frame statistics not written: " + error);
        return false;
    }
    return Write("second,frames,frame_ms_avg,frame_ms_max,sim_ms_avg,sim_ms_max,draw_ms_avg,draw_ms_max\n");
}

void FrameStats::FrameStart() {
    Clock::time_point now = Clock::now();
    if (!_started) {
        _started = true;
        _secondStart = _summaryStart = now;
    } else {
        // A frame lasts until the next one starts: the wait for the frame rate counts too.
        _lastFrameMs = Ms(now - _lastStart);
    }
    _lastStart = _frameStart = now;
    _drawMs = 0;
}

void FrameStats::DrawStart() {
    _drawStart = Clock::now();
}

void FrameStats::DrawEnd() {
    // Adds to the total instead of replacing it, so a frame may be drawn in several spans;
    // FrameStart sets it back to zero.
    _drawMs += Ms(Clock::now() - _drawStart);
}

void FrameStats::FrameEnd() {
    Clock::time_point now = Clock::now();
    double work = Ms(now - _frameStart);
    // The current frame's full length is unknown until the next one starts, so the previous
    // start-to-start time stands in, raised to this frame's work if that is longer. With 16.7 ms
    // before and 4 ms of work it gives 16.7; with 30 ms of work, 30. On the first frame the
    // previous time is 0, so the work counts.
    double frame = std::max(_lastFrameMs, work);
    // Whatever was not drawing counts as simulation: 5 ms of work with 3 ms of drawing gives 2 ms.
    double sim = std::max(work - _drawMs, 0.0);
    _second.Add(frame, sim, _drawMs);
    _quarter.Add(frame, sim, _drawMs);
    // The first frame's figures show at once (a fast headless run may screenshot before a quarter second
    // has passed); after that they change four times a second.
    if ((_summary.empty() || now - _summaryStart >= std::chrono::milliseconds(250)) && _quarter.Frames > 0) {
        const Window& w = _quarter;
        double n = w.Frames;
        char text[160];
        std::snprintf(text, sizeof text, "frame %.1f ms (max %.1f)\nsim %.2f ms\ndraw %.2f ms", w.Frame / n,
                      w.FrameMax, w.Sim / n, w.Draw / n);
        _summary = text;
        _quarter = {};
        _summaryStart = now;
    }
    if (now - _secondStart >= std::chrono::seconds(1)) {
        WriteSecond();
        _secondStart = now;
    }
}

void FrameStats::WriteSecond() {
    ++_seconds;
    if (_out.IsOpen() && _second.Frames > 0) {
        const Window& w = _second;
        double n = w.Frames;
        char line[200];
        std::snprintf(line, sizeof line, "%d,%d,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f\n", _seconds, w.Frames,
                      w.Frame / n, w.FrameMax, w.Sim / n, w.SimMax, w.Draw / n, w.DrawMax);
        Write(line);
    }
    _second = {};
}

} // namespace fb
