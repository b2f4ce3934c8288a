#pragma once
// A small line chart drawn into RGBA pixels: a plain background, a few horizontal guides, and each
// series as a thick, smoothed polyline over evenly spaced samples (or at given x values, or as steps).
// With axes it has marks and labels along x and y, for a picture to read rather than glance at. The
// pixels make a sprite for the UI or a PNG file.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace fb {

struct ChartSeries {
    std::vector<float> Values; // one per sample, left to right
    Color LineColor = Color::White();
    float Thickness = 4;            // pixels
    Color Outline = Color::Clear(); // drawn under the line, one pixel wider each side; clear: none
    // The x of each value (same length as Values); empty: evenly spaced from left to right.
    std::vector<float> Xs;
    // Held flat until the next value, then straight up or down: for whole counts.
    bool Steps = false;
};

// Marks and labels around the plot.
struct ChartAxes {
    bool Show = false;
    float XMax = 0;       // the x at the right edge (the left edge is 0); 0: the largest x
    float XMarkEvery = 0; // a mark and its label every so much x; 0: none
    float YMarkEvery = 0; // the same up the y axis; 0: about four marks
    bool XLabels = true;  // labels under the x marks
    std::string YName;    // written over the y labels
    int LabelPixels = 16; // text height
    Color Text{0.85f, 0.87f, 0.92f, 1};
    // How an x mark reads; unset: the number.
    std::function<std::string(float)> XLabel;
    // Room for the labels: left of the plot and under it.
    int LeftRoom = 64, BottomRoom = 26;
};

struct ChartStyle {
    Color Background{0.1f, 0.12f, 0.18f, 0.92f};
    Color Guide{1, 1, 1, 0.12f};
    int Guides = 3;     // horizontal lines between the bottom and the top
    int Padding = 8;    // pixels around the plot
    float MaxValue = 0; // the top of the plot; 0: the largest value of any series
    ChartAxes Axes;
};

// RGBA bytes, rows top to bottom.
std::vector<std::uint8_t> DrawLineChart(int width, int height, const std::vector<ChartSeries>& series,
                                        const ChartStyle& style = {});

// Writes text into RGBA bytes (rows top to bottom) with the game's regular font, its top left at (x, y);
// returns the text's width in pixels (0 when the font cannot be had). An x of -1 centres it.
int DrawChartText(std::vector<std::uint8_t>& rgba, int width, int height, int x, int y,
                  const std::string& text, int pixels, Color colour);

// Writes RGBA bytes (rows top to bottom) as a PNG, as an output file (engine/storage/OutputFile.hpp).
bool SavePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
             std::string* error);

} // namespace fb
