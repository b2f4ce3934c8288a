#pragma once
// A small line chart drawn into RGBA pixels: a plain background, a few horizontal guides, and each
// series as a thick, smoothed polyline over evenly spaced samples. The pixels make a sprite for the UI
// or a PNG file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace fb {

struct ChartSeries {
    std::vector<float> Values; // one per sample, left to right
    Color LineColor = Color::White();
    float Thickness = 4;            // pixels
    Color Outline = Color::Clear(); // drawn under the line, one pixel wider each side; clear: none
};

struct ChartStyle {
    Color Background{0.1f, 0.12f, 0.18f, 0.92f};
    Color Guide{1, 1, 1, 0.12f};
    int Guides = 3;     // horizontal lines between the bottom and the top
    int Padding = 8;    // pixels around the plot
    float MaxValue = 0; // the top of the plot; 0: the largest value of any series
};

// RGBA bytes, rows top to bottom.
std::vector<std::uint8_t> DrawLineChart(int width, int height, const std::vector<ChartSeries>& series,
                                        const ChartStyle& style = {});

// Writes RGBA bytes (rows top to bottom) as a PNG, as an output file (engine/storage/OutputFile.hpp).
bool SavePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
             std::string* error);

} // namespace fb
