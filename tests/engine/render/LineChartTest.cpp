#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/LineChart.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

struct Pixel {
    int r, g, b, a;
};
Pixel At(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(LineChart, LinesRunFromTheFirstSampleAtTheLeftToTheLastAtTheRightScaledToTheTop) {
    ChartStyle style;
    style.Background = Color::Black();
    style.Guides = 0;
    style.Padding = 10;
    ChartSeries rising{{0, 5, 10}, Color{1, 0, 0, 1}, 4};
    const int w = 110, h = 60;
    std::vector<std::uint8_t> rgba = DrawLineChart(w, h, {rising}, style);
    ASSERT_EQ(rgba.size(), std::size_t(w * h * 4));
    // Rows run top to bottom: the first sample (0) sits at the bottom left, the last (the maximum) at
    // the top right, the middle one half way.
    EXPECT_GT(At(rgba, w, 10, 50).r, 200);
    EXPECT_GT(At(rgba, w, 100, 10).r, 200);
    EXPECT_GT(At(rgba, w, 55, 30).r, 200);
    // Away from the line: the background.
    Pixel off = At(rgba, w, 100, 50);
    EXPECT_EQ(off.r, 0);
    EXPECT_EQ(off.a, 255);
}

// Whole counts read as steps: flat until the next sample's x, then straight up; with axes the plot
// leaves room on the left for the labels, and the given x values place the points.
TEST(LineChart, StepsHoldTheirValueUntilTheNextXAndAxesMakeRoomForLabels) {
    ChartStyle style;
    style.Background = Color::Black();
    style.Guide = Color::Clear();
    style.Padding = 10;
    style.Axes.Show = true;
    style.Axes.Text = Color::Clear(); // marks and labels out of the way of the pixels looked at
    style.Axes.XMax = 10;
    style.Axes.YMarkEvery = 2;
    style.Axes.XLabels = false;
    style.Axes.LeftRoom = 40;
    ChartSeries step{{0, 2}, Color{0, 1, 0, 1}, 3};
    step.Xs = {0, 8};
    step.Steps = true;
    const int w = 150, h = 70;
    std::vector<std::uint8_t> rgba = DrawLineChart(w, h, {step}, style);
    // The plot runs from x 50 to 140 and y 60 (0) up to 10 (2): at x 6 (104 px) the line is still at 0;
    // it rises at x 8 (122 px) and holds 2 from there, short of the right edge (x 10).
    EXPECT_GT(At(rgba, w, 104, 60).g, 200);
    EXPECT_LT(At(rgba, w, 104, 10).g, 50);
    EXPECT_GT(At(rgba, w, 122, 35).g, 200) << "the rise";
    EXPECT_LT(At(rgba, w, 135, 10).g, 50) << "nothing drawn past the last x";
    EXPECT_LT(At(rgba, w, 30, 60).g, 50) << "the room for the labels stays clear";
}

TEST(LineChart, APictureIsWrittenBesideItsNameAndNeverThroughALink) {
    test::TempDir dir;
    const auto victim = dir / "victim";
    test::WriteBytes(victim, "untouched");
    const auto out = dir / "timeline.png";
    // Links planted where an encoder might put its temp file.
    for (const char* suffix : {".tmp", ".encoding.png"}) {
        std::filesystem::create_symlink(victim, out.string() + suffix);
    }
    const std::vector<std::uint8_t> rgba(4 * 3 * 4, 200);
    std::string error;
    ASSERT_TRUE(SavePng(out, 4, 3, rgba, &error)) << error;
    EXPECT_EQ(test::ReadBytes(victim), "untouched");
    EXPECT_EQ(test::ReadBytes(out).substr(0, 4), "\x89PNG");
    EXPECT_FALSE(std::filesystem::exists(out.string() + ".tmp"));

    // A link at the name itself is refused, and what it points at is left alone.
    const auto linked = dir / "linked.png";
    std::filesystem::create_symlink(victim, linked);
    EXPECT_FALSE(SavePng(linked, 4, 3, rgba, &error));
    EXPECT_NE(error.find("is a link"), std::string::npos) << error;
    EXPECT_EQ(test::ReadBytes(victim), "untouched");
    EXPECT_TRUE(std::filesystem::is_symlink(linked));
}

} // namespace
} // namespace fb
