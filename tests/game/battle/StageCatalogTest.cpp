#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "game/battle/StageCatalog.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// A damaged stage file keeps its place in the list, so the levels after it keep their maps.
TEST(StageCatalog, DamagedStageFilesKeepTheirSlotMarkedDamagedAndAreLoggedByFileAndKey) {
    test::TempDir assets;
    std::filesystem::create_directories(assets / "stages");
    // 001 breaks off inside the JSON, while 002 parses but has text where the node needs two
    // numbers, so parsing and field checking each fail once.
    const std::pair<const char*, const char*> files[] = {
        {"000.json", R"({"name": "A", "regions": [{"name": "r", "node": [0, 0]}], "fractionPosition": [0]})"},
        {"001.json", R"({"name": "B", "regions": [)"},
        {"002.json",
         R"({"name": "C", "regions": [{"name": "r", "node": "middle"}], "fractionPosition": [0]})"},
        {"003.json", R"({"name": "D", "regions": [{"name": "r", "node": [1, 1]}], "fractionPosition": [0]})"},
    };
    for (const auto& [name, text] : files) {
        std::ofstream(assets / "stages" / name) << text;
    }
    const std::filesystem::path previous = Resources::Root();
    Resources::SetRoot(assets.Path());
    LogCapture log;
    LevelController levels = StageCatalog::LoadStages("stages");
    Resources::SetRoot(previous);

    ASSERT_EQ(levels.Stages.size(), 4u);
    const char* names[] = {"A", "", "", "D"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(levels.Stages[i].Damaged, i == 1 || i == 2) << i;
        EXPECT_EQ(levels.Stages[i].Name, names[i]) << i;
    }
    // Dropping the damaged files would have moved D up to slot 1; finding its node (1, 1) in slot
    // 3 shows the gaps were kept.
    EXPECT_EQ(levels.Stages[3].States.at(0).Node, (Vec2{1, 1}));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "level 1 draws a random stage: stages/001.json: not valid JSON"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "level 2 draws a random stage: stages/002.json: regions[0].node: "
                             "expected 2 numbers"));
}

// An outline far beyond what the stage checker lets through still loads whole, every point in order.
TEST(StageCatalog, AnOutlineOfAHundredThousandPointsLoadsWhole) {
    constexpr int N = 100000;
    std::string ring;
    for (int i = 0; i < N; ++i) {
        ring += (i ? ",[" : "[") + std::to_string(i % 1000) + "," + std::to_string(i / 1000) + "]";
    }
    const std::string text =
        R"({"name": "Big", "fractionPosition": [0], "regions": [{"name": "r", "node": [0, 0],
        "outline": [[)" +
        ring + "]]}]}";
    Stage stage;
    std::string error;
    ASSERT_TRUE(StageCatalog::ParseStage(text, stage, &error)) << error;
    ASSERT_EQ(stage.States.size(), 1u);
    ASSERT_EQ(stage.States[0].Outline.size(), 1u);
    const auto& points = stage.States[0].Outline[0];
    ASSERT_EQ(points.size(), std::size_t(N));
    for (int i = 0; i < N; i += 997) {
        EXPECT_EQ(points[std::size_t(i)], (Vec2{float(i % 1000), float(i / 1000)})) << i;
    }
    EXPECT_EQ(points.back(), (Vec2{999, 99}));
}

// An opened catalogue counts its files at once but reads a file only when its stage is first asked
// for; what it read it keeps, for every copy (each battle's request holds one).
TEST(StageCatalog, OpenedStagesAreReadWhenFirstAskedForAndThenKept) {
    test::TempDir assets;
    std::filesystem::create_directories(assets / "stages");
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(assets / "stages" / name) << text;
    };
    auto stage = [](const std::string& name) {
        return R"({"name": ")" + name +
               R"(", "regions": [{"name": "r", "node": [0, 0]}], "fractionPosition": [0]})";
    };
    write("000.json", stage("A"));
    write("001.json", stage("B"));
    write("002.json", stage("C"));
    const std::filesystem::path previous = Resources::Root();
    Resources::SetRoot(assets.Path());
    LogCapture log;
    const LevelController levels = StageCatalog::OpenStages("stages");
    EXPECT_EQ(levels.Count(), 3);
    EXPECT_EQ(levels.At(0).Name, "A");

    // Changed after the catalogue opened: the files not read yet are read as they are now.
    write("000.json", stage("changed"));
    write("001.json", R"({"name": "B", "regions": [)");
    std::filesystem::remove(assets / "stages" / "002.json");
    const LevelController copy = levels;
    EXPECT_EQ(copy.At(0).Name, "A");
    EXPECT_TRUE(copy.At(1).Damaged);
    EXPECT_TRUE(levels.At(2).Damaged);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "level 1 draws a random stage: stages/001.json: not valid JSON"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "level 2 draws a random stage: stages/002.json: could not be read"));

    // Read once: mended files change nothing, and nothing more is logged.
    write("001.json", stage("B"));
    EXPECT_TRUE(levels.At(1).Damaged);
    EXPECT_EQ(log.Count("level 1 draws a random stage"), 1);
    Resources::SetRoot(previous);
}

} // namespace
} // namespace fb
