#include "game/battle/BattleTimeline.hpp"

#include <algorithm>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Services.hpp"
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

// Fractions in drawing order: computers first, the player on top.
std::vector<int> Fractions(const std::vector<TimelineSample>& samples) {
    std::set<int> seen;
    for (const TimelineSample& s : samples) {
        for (const auto& [fraction, nodes] : s.Nodes) {
            if (fraction >= 0) {
                seen.insert(fraction);
            }
        }
    }
    std::vector<int> order(seen.begin(), seen.end());
    std::stable_partition(order.begin(), order.end(), [](int f) { return f != 0; });
    return order;
}

std::vector<ChartSeries> Series(const std::vector<TimelineSample>& samples, bool units, float scale) {
    std::vector<ChartSeries> out;
    for (int fraction : Fractions(samples)) {
        ChartSeries s;
        for (const TimelineSample& sample : samples) {
            const auto& table = units ? sample.Units : sample.Nodes;
            auto it = table.find(fraction);
            s.Values.push_back(it == table.end() ? 0.0f : float(it->second));
        }
        s.LineColor = BattleHooks::ColorOf(fraction);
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
    TimelineSample sample;
    sample.Seconds = GetWorld().GameTime();
    for (const Node* node : manager->Nodes()) {
        ++sample.Nodes[node->Fraction()];
        if (node->Fraction() >= 0) {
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
        Sample();
        TimelineOutput& out = Output();
        std::string error;
        if (out.File.empty()) {
            return;
        }
        if (!SavePicture(out.File, &error)) {
            if (out.Failures++ == 0) {
                Log::Warning("Battle timeline not written: " + error);
            }
            return;
        }
        Log::Info(
            "Battle timeline written: " + out.File.string() +
            (out.Failures > 0 ? " (again after " + std::to_string(out.Failures) + " failed attempts)" : ""));
        out.Failures = 0;
        return;
    }
    if (now >= _nextSample) {
        Sample();
        _nextSample = now + SampleSeconds;
    }
}

std::vector<std::uint8_t> BattleTimeline::DrawUnits(int width, int height) const {
    return DrawLineChart(width, height, Series(_samples, true, float(height) / 260.0f));
}

bool BattleTimeline::SavePicture(const std::filesystem::path& file, std::string* error) const {
    const int width = 1600, unitsHeight = 600, nodesHeight = 300;
    std::vector<std::uint8_t> units = DrawLineChart(width, unitsHeight, Series(_samples, true, 1.6f));
    std::vector<std::uint8_t> nodes = DrawLineChart(width, nodesHeight, Series(_samples, false, 1.2f));
    units.insert(units.end(), nodes.begin(), nodes.end());
    return SavePng(file, width, unitsHeight + nodesHeight, units, error);
}

} // namespace fb
