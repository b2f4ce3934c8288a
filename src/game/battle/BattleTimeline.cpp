/*
 * Records a battle as samples of units and nodes per fraction and draws them as charts. OnFrame
 * samples by game time until the stage ends, then takes a last sample and writes the picture;
 * OnDestroyed does the writing for a battle that never got that far. Both go through WriteOutput,
 * which makes one attempt per component. What the drawing needs from the battle is copied while
 * sampling, because the stage controller may be gone by then. The output path and the failure
 * count sit in the engine's services, outside a single battle's timeline.
 */
#include "game/battle/BattleTimeline.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Translation.hpp"
#include "engine/core/World.hpp"
#include "engine/render/LineChart.hpp"
#include "engine/runtime/Engine.hpp"
#include "game/battle/BattleHooks.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/PoolUnits.hpp"

namespace fb {

namespace {
struct TimelineOutput {
    std::filesystem::path File;
    // Pictures not written since the last one that was: a full disk is said once, not every battle.
    int Failures = 0;
};

TimelineOutput& Output() {
    return Engine::Current().GetServices().Get<TimelineOutput>();
}

// Minutes and seconds: "3:05".
std::string ClockText(double seconds) {
    // Rounds to the nearest second, so 184.6 reads 3:05; a negative time reads 0:00.
    int whole = int(std::lround(std::max(seconds, 0.0)));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

// Fractions in drawing order: computers first, the player on top.
std::vector<int> Fractions(const std::vector<TimelineSample>& samples) {
    // Collected over all samples, so a fraction that has lost its last node keeps its line;
    // neutral nodes, below 0, get none.
    std::set<int> seen;
    for (const TimelineSample& s : samples) {
        for (const auto& [fraction, nodes] : s.Nodes) {
            if (fraction >= 0) {
                seen.insert(fraction);
            }
        }
    }
    std::vector<int> order(seen.begin(), seen.end());
    // The set is in ascending order and the partition keeps it for the computers: 0, 1, 2 becomes
    // 1, 2, 0.
    std::stable_partition(order.begin(), order.end(), [](int f) { return f != 0; });
    return order;
}

// Gives each fraction one value per sample, 0 where it is missing, so all lines have the same
// length. Timed series also carry seconds counted from the first sample; untimed ones leave Xs
// empty and are not stepped.
std::vector<ChartSeries> Series(const std::vector<TimelineSample>& samples, bool units, float scale,
                                const std::function<Color(int)>& colour, bool timed = false) {
    std::vector<ChartSeries> out;
    const double start = samples.empty() ? 0 : samples.front().Seconds;
    for (int fraction : Fractions(samples)) {
        ChartSeries s;
        for (const TimelineSample& sample : samples) {
            const auto& table = units ? sample.Units : sample.Nodes;
            auto it = table.find(fraction);
            s.Values.push_back(it == table.end() ? 0.0f : float(it->second));
            if (timed) {
                s.Xs.push_back(float(sample.Seconds - start));
            }
        }
        // Nodes change hands one at a time: the count holds, then jumps.
        s.Steps = timed && !units;
        s.LineColor = colour(fraction);
        s.LineColor.a = 1;
        s.Thickness = (fraction == 0 ? 7 : 4) * scale;
        s.Outline = fraction == 0 ? Color{0.02f, 0.02f, 0.04f, 0.9f} : Color::Clear();
        out.push_back(std::move(s));
    }
    return out;
}
} // namespace

void BattleTimeline::SetOutputFile(std::filesystem::path file) {
    Output().File = std::move(file);
}

void BattleTimeline::Sample() {
    GameManager* manager = _manager.Get();
    if (!manager) {
        return;
    }
    if (_samples.empty()) {
        _level = manager->Level();
        _stage = GameManager::CurrentStage().Name;
    }
    TimelineSample sample;
    sample.Seconds = GetWorld().GameTime();
    for (const Node* node : manager->Nodes()) {
        // Neutral nodes are counted here under their negative fraction, so code that reads this
        // table has to skip them.
        ++sample.Nodes[node->Fraction()];
        if (node->Fraction() >= 0) {
            // Large node counts can add up past the range of int, where a plain sum would be
            // undefined.
            int& units = sample.Units[node->Fraction()];
            units = SaturatingAdd(units, node->UnitCount());
        }
    }
    if (PoolUnits* pool = PoolUnits::Instance()) {
        for (int i = 0; i < pool->Size(); ++i) {
            const Unit* unit = pool->UnitAt(i);
            if (unit && unit->IsActive() && unit->Fraction() >= 0) {
                int& units = sample.Units[unit->Fraction()];
                units = SaturatingAdd(units, 1);
            }
        }
    }
    // A fraction's look is fixed at the first sample in which it holds a node; later samples do
    // not ask again.
    for (const auto& [fraction, nodes] : sample.Nodes) {
        if (fraction >= 0 && !_described.count(fraction)) {
            _described[fraction] = DescribeFraction(fraction);
        }
    }
    _samples.push_back(std::move(sample));
}

void BattleTimeline::OnFrame() {
    GameManager* manager = _manager.Get();
    if (!manager || _ended) {
        return;
    }
    double now = GetWorld().GameTime();
    if (manager->IsStageEnd()) {
        // The stage's last moment is part of its story, whenever in the second it came.
        _ended = true;
        // Set before WriteOutput, because Heading prints it.
        _outcome = manager->IsStageWon() ? "won" : "lost";
        Sample();
        WriteOutput();
        return;
    }
    if (now >= _nextSample) {
        Sample();
        // Counted from now and not from the time that was due, so one long frame leads to one
        // sample instead of a burst catching up.
        _nextSample = now + SampleSeconds;
    }
}

void BattleTimeline::OnDestroyed() {
    // A battle left before its end (the run quit, the scene changed) still gets its picture.
    if (!_ended && !_samples.empty()) {
        WriteOutput();
    }
}

void BattleTimeline::WriteOutput() {
    TimelineOutput& out = Output();
    if (out.File.empty() || _written) {
        return;
    }
    // Marked before the attempt, so a failed save is not tried again when the component is
    // destroyed.
    _written = true;
    std::string error;
    if (!SavePicture(out.File, &error)) {
        // Three failed battles in a row log one warning; the next success reports 3 failed
        // attempts and starts the count over.
        if (out.Failures++ == 0) {
            Log::Warning("Battle timeline not written: " + error);
        }
        return;
    }
    Log::Info(
        "Battle timeline written: " + out.File.string() +
        (out.Failures > 0 ? " (again after " + std::to_string(out.Failures) + " failed attempts)" : ""));
    out.Failures = 0;
}

// Line thickness follows the height: at 520 pixels the scale is 2 and the player's line is 14
// thick. Colours come from BattleHooks here, not from DescribeFraction.
std::vector<std::uint8_t> BattleTimeline::DrawUnits(int width, int height) const {
    return DrawLineChart(width, height, Series(_samples, true, float(height) / 260.0f, BattleHooks::ColorOf));
}

// The remembered look wins over Describe, so a picture drawn late does not depend on what the
// callback refers to.
TimelineFraction BattleTimeline::DescribeFraction(int fraction) const {
    if (auto it = _described.find(fraction); it != _described.end()) {
        return it->second;
    }
    if (Describe) {
        return Describe(fraction);
    }
    return {fraction == 0 ? "You" : "Computer " + std::to_string(fraction), BattleHooks::ColorOf(fraction)};
}

std::string BattleTimeline::Heading() const {
    // A single sample has no length, so the clock then reads 0:00. The level is stored from 0: a
    // stored 4 is printed as 5.
    double seconds = _samples.size() > 1 ? _samples.back().Seconds - _samples.front().Seconds : 0;
    return "Level " + std::to_string(SaturatingAdd(_level, 1)) + (_stage.empty() ? "" : " \u00b7 " + _stage) +
           " \u00b7 " + _outcome + (_outcome == "unfinished" ? " at " : " after ") + ClockText(seconds);
}

// Paints a heading strip as RGBA pixels, then appends two charts below it. All three parts are
// 1600 pixels wide, so joining the buffers stacks them: 96 + 560 + 300 = 956 rows. A part with
// another width would shear the image.
bool BattleTimeline::SavePicture(const std::filesystem::path& file, std::string* error) const {
    const int width = 1600, headHeight = 96, unitsHeight = 560, nodesHeight = 300;
    const Color text{0.92f, 0.93f, 0.96f, 1};
    const ChartStyle base;
    auto colour = [this](int fraction) { return DescribeFraction(fraction).Colour; };
    // Marks at round minutes or half minutes, about ten across.
    double length = _samples.size() > 1 ? _samples.back().Seconds - _samples.front().Seconds : 1;
    float every = 10;
    // Stops at the first step that leaves at most 12 marks: 200 seconds is 20 steps of 10 and over
    // 13 of 15, so it takes 30. Battles longer than an hour stay at 300.
    for (float step : {10.0f, 15.0f, 30.0f, 60.0f, 120.0f, 300.0f}) {
        every = step;
        if (length / double(step) <= 12) {
            break;
        }
    }
    ChartStyle style;
    style.Padding = 14;
    style.Axes.Show = true;
    style.Axes.XMax = float(std::max(length, 1.0));
    style.Axes.XMarkEvery = every;
    style.Axes.XLabel = [](float x) { return ClockText(double(x)); };
    style.Axes.LabelPixels = 18;

    std::vector<std::uint8_t> picture(std::size_t(width) * headHeight * 4);
    for (std::size_t i = 0; i < picture.size(); i += 4) {
        picture[i] = std::uint8_t(base.Background.r * 255);
        picture[i + 1] = std::uint8_t(base.Background.g * 255);
        picture[i + 2] = std::uint8_t(base.Background.b * 255);
        picture[i + 3] = 255;
    }
    DrawChartText(picture, width, headHeight, 24, 10, Heading(), 30, text);
    // The legend: each fraction's colour and name, the player first.
    std::vector<int> order = Fractions(_samples);
    // Rotating the reversed range by one moves the last entry to the front: 1, 2, 0 becomes 0, 1,
    // 2. An empty list must rotate by 0, as there is no entry to step over.
    std::rotate(order.rbegin(), order.rbegin() + (order.empty() ? 0 : 1), order.rend());
    // Long flag names shrink the legend's text, then lose their ends, so every entry fits the width.
    std::vector<TimelineFraction> entries;
    for (int fraction : order) {
        entries.push_back(DescribeFraction(fraction));
    }
    // A throwaway strip: names are drawn into it only for the width DrawChartText returns.
    std::vector<std::uint8_t> scratch(std::size_t(width) * 40 * 4);
    auto legendWidth = [&](int pixels) {
        // The 24, 46 and 40 must match the start and the advance of the drawing loop below, or the
        // fit is measured wrongly.
        int total = 24;
        for (const TimelineFraction& f : entries) {
            total += 46 + DrawChartText(scratch, width, 40, 0, 0, f.Name, pixels, text) + 40;
        }
        return total;
    };
    int legendPixels = 22;
    if (legendWidth(legendPixels) > width) {
        legendPixels = 17;
    }
    // Limits in bytes go 40, 36 and so on down to 12, then the loop ends even if the row is still
    // too wide. Each limit is 4 lower than the last, so a new cut also removes the earlier
    // ellipsis.
    for (std::size_t longest = 40; legendWidth(legendPixels) > width && longest > 8; longest -= 4) {
        for (TimelineFraction& f : entries) {
            if (f.Name.size() > longest) {
                // Cut on a character's first byte.
                std::size_t cut = longest;
                // In UTF-8 the bytes after a character's first have 10 as their top bits.
                while (cut > 0 && (static_cast<unsigned char>(f.Name[cut]) & 0xC0) == 0x80) {
                    --cut;
                }
                f.Name = f.Name.substr(0, cut) + "\u2026";
            }
        }
    }
    int x = 24;
    for (const TimelineFraction& f : entries) {
        for (int py = 62; py < 82; ++py) {
            // Clipped at the right edge, because a pixel past it would land at the start of the
            // next row.
            for (int px = x; px < x + 36 && px < width; ++px) {
                std::uint8_t* p = &picture[(std::size_t(py) * width + std::size_t(px)) * 4];
                // Converting a float outside the byte's range is undefined, so the channels are
                // clamped first.
                p[0] = std::uint8_t(std::clamp(f.Colour.r, 0.0f, 1.0f) * 255);
                p[1] = std::uint8_t(std::clamp(f.Colour.g, 0.0f, 1.0f) * 255);
                p[2] = std::uint8_t(std::clamp(f.Colour.b, 0.0f, 1.0f) * 255);
            }
        }
        x += 46 + DrawChartText(picture, width, headHeight, x + 46, 58, f.Name, legendPixels, text) + 40;
    }

    style.Axes.YName = Tr("units (in nodes and on the way)");
    // The charts share one time axis, so only the lower one shows its labels.
    style.Axes.XLabels = false;
    std::vector<std::uint8_t> units =
        DrawLineChart(width, unitsHeight, Series(_samples, true, 1.6f, colour, true), style);
    style.Axes.YName = Tr("nodes held");
    style.Axes.XLabels = true;
    style.Axes.YMarkEvery = 0;
    int mostNodes = 1;
    for (const TimelineSample& sample : _samples) {
        for (const auto& [fraction, nodes] : sample.Nodes) {
            mostNodes = std::max(mostNodes, fraction >= 0 ? nodes : 0);
        }
    }
    // Keeps the marks on whole nodes: 8 held gives one per node, 15 every second, 30 every fifth.
    style.Axes.YMarkEvery = mostNodes <= 8 ? 1.0f : mostNodes <= 20 ? 2.0f : 5.0f;
    std::vector<std::uint8_t> nodes =
        DrawLineChart(width, nodesHeight, Series(_samples, false, 1.2f, colour, true), style);
    picture.insert(picture.end(), units.begin(), units.end());
    picture.insert(picture.end(), nodes.begin(), nodes.end());
    return SavePng(file, width, headHeight + unitsHeight + nodesHeight, picture, error);
}

} // namespace fb
