// Asset folders that come on demand (the browser's flag styles): a sprite of such a folder is sized from
// the pack list, shows its stand-in until its pack has come, then its own pixels; a pack that is not
// one of its folder, is cut short, or is missing is refused, logged, and leaves the stand-in. Packs
// marked "later" come unasked one after another; a scene that needs a pack waits for it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/AssetPacks.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/runtime/Engine.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// Reads the whole file unchanged; a file that can't be opened gives an empty string, which SetUp
// checks for.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Points the resource root at a temporary folder whose packs.txt lists one pack, Style, holding
// one image. The pack file itself is not written here, so each test decides what arrives, if
// anything.
class AssetPacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before any ASSERT can end SetUp early, because TearDown still runs then and
        // restores this root.
        previous = Resources::Root();
        png = Bytes(previous / "UI" / "plus.png");
        ASSERT_FALSE(png.empty());
        // The real image has to be read before the root moves, as it exists only under the old
        // one. Its size goes into the list, so a sprite can be sized without its file.
        SpritePtr real = Sprite::Load("UI/plus.png");
        ASSERT_TRUE(real);
        width = real->Width();
        Resources::SetRoot(dir.Path());
        // The stream is a temporary, closed at the end of the statement, so the list is complete
        // on disk before anything reads it.
        std::ofstream(dir / "packs.txt") << "# on demand\npack packs/Style.data Style\nimage Style/a.png "
                                         << width << " " << real->Height() << "\n";
        std::filesystem::create_directories(dir / "packs");
    }
    void TearDown() override { Resources::SetRoot(previous); }
    void WritePack(const std::string& contents) {
        std::ofstream(dir / "packs" / "Style.data", std::ios::binary) << contents;
    }
    // Builds a pack of one file: a header line, a line with the body's size and path, a blank
    // line, then the raw bytes. A body "hello" for Style/a.png gives "5 Style/a.png" as the second
    // line.
    std::string Pack(const std::string& path, const std::string& body) {
        return "flagball-pack 1\n" + std::to_string(body.size()) + " " + path + "\n\n" + body;
    }

    test::TempDir dir;
    std::filesystem::path previous;
    std::string png;
    int width = 0;
    // Declared last and so destroyed first, while the temporary folder still exists.
    Engine engine;
};

TEST_F(AssetPacksTest, ASpriteShowsItsStandInUntilItsPackHasCome) {
    WritePack(Pack("Style/a.png", png));
    LogCapture log;
    EXPECT_EQ(AssetPacks::StateOf("Style/a.png"), AssetPacks::State::Absent);
    EXPECT_EQ(AssetPacks::StateOf("UI/other.png"), AssetPacks::State::Local);
    SpritePtr sprite = Sprite::Load("Style/a.png");
    ASSERT_TRUE(sprite) << "sized from the pack list before its file is there";
    EXPECT_EQ(sprite->Width(), width);
    SpritePtr standIn = Sprite::FromRgba("stand-in", 1, 1, {255, 0, 0, 255});
    sprite->SetStandIn(standIn);
    EXPECT_TRUE(sprite->IsPending());
    EXPECT_EQ(sprite->Data(), standIn->Data()) << "asked for, not there yet";
    EXPECT_FALSE(std::filesystem::exists(dir / "Style" / "a.png"));
    // The pack comes in at the next question; the sprite then decodes its own file.
    EXPECT_NE(sprite->Data(), standIn->Data());
    EXPECT_TRUE(sprite->Data());
    EXPECT_FALSE(sprite->IsPending());
    EXPECT_FALSE(AssetPacks::AnyFetching());
    // The unpacked file is written under the resource root, byte for byte as it was packed.
    EXPECT_EQ(Bytes(dir / "Style" / "a.png"), png);
    EXPECT_TRUE(log.Contains("Asset pack loaded: Style/ (1 files)"));
}

TEST_F(AssetPacksTest, APackThatIsNotOneOfItsFolderIsRefused) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"outside its folder", Pack("Other/a.png", png)},
        {"a way out", Pack("Style/../a.png", png)},
        {"cut short", Pack("Style/a.png", png).substr(0, 40)},
        {"not a pack", png},
        {"missing", ""},
    };
    for (const auto& [what, contents] : cases) {
        SCOPED_TRACE(what);
        // A new engine for each case, so the pack starts out unasked for and not already failed by
        // the case before.
        Engine fresh;
        if (contents.empty()) {
            std::filesystem::remove(dir / "packs" / "Style.data");
        } else {
            WritePack(contents);
        }
        LogCapture log;
        SpritePtr sprite = Sprite::Load("Style/a.png");
        ASSERT_TRUE(sprite);
        SpritePtr standIn = Sprite::FromRgba("stand-in", 1, 1, {255, 0, 0, 255});
        sprite->SetStandIn(standIn);
        sprite->Data(); // asked for; the next question takes what came
        EXPECT_EQ(sprite->Data(), standIn->Data());
        EXPECT_EQ(AssetPacks::StateOf("Style/a.png"), AssetPacks::State::Failed);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Asset pack")) << "the failure is logged";
        // These are the places the cases could have written to: the root for the path with "..",
        // Other for the foreign folder, and Style for the truncated body.
        EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
        EXPECT_FALSE(std::filesystem::exists(dir / "Other" / "a.png"));
        EXPECT_FALSE(std::filesystem::exists(dir / "Style" / "a.png"));
    }
}

// Lists three packs of one text file each. A and B are marked "later" and C is not, so the tests
// can tell packs that come by themselves from those that must be asked for.
class LaterPacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Resources::Root();
        Resources::SetRoot(dir.Path());
        std::ofstream(dir / "packs.txt") << "pack packs/A.data A\nlater packs/A.data\npack packs/B.data B\n"
                                            "later packs/B.data\npack packs/C.data C\n";
        for (const char* name : {"A", "B", "C"}) {
            std::filesystem::create_directories(dir / "packs");
            // Each body names its pack, so a read shows which pack the bytes came from: "bytes of
            // A" is 10 long and its entry line reads "10 A/f.txt".
            const std::string body = std::string("bytes of ") + name;
            std::ofstream(dir / "packs" / (std::string(name) + ".data"), std::ios::binary)
                << "flagball-pack 1\n"
                << body.size() << " " << name << "/f.txt\n\n"
                << body;
        }
    }
    void TearDown() override { Resources::SetRoot(previous); }

    test::TempDir dir;
    std::filesystem::path previous;
    Engine engine;
};

TEST_F(LaterPacksTest, LaterPacksComeUnaskedOneAfterAnotherAndOthersOnlyWhenAsked) {
    LogCapture log;
    // A file of a pack's folder that is there already (the start-up download's) reads at once.
    std::filesystem::create_directories(dir / "B");
    std::ofstream(dir / "B" / "kept.txt") << "kept";
    EXPECT_EQ(AssetPacks::StateOf("B/kept.txt"), AssetPacks::State::Local);
    EXPECT_EQ(AssetPacks::StateOf("B/f.txt"), AssetPacks::State::Absent);
    AssetPacks::FetchLater();
    EXPECT_EQ(AssetPacks::StateOf("A/f.txt"), AssetPacks::State::Ready);
    EXPECT_EQ(AssetPacks::StateOf("B/f.txt"), AssetPacks::State::Ready);
    EXPECT_EQ(AssetPacks::StateOf("C/f.txt"), AssetPacks::State::Absent) << "not marked later, not asked for";
    std::string text;
    // Joins the log into one text, so that the order of two messages can be compared by their
    // positions.
    for (const auto& [level, line] : log.Lines()) {
        text += line + "\n";
    }
    const auto comingA = text.find("Asset pack coming: A/"), loadedA = text.find("Asset pack loaded: A/"),
               comingB = text.find("Asset pack coming: B/");
    // Only this position needs its own check. A missing message gives npos, the largest value,
    // which would let the last comparison pass; a missing comingA or loadedA makes one of the
    // comparisons fail.
    ASSERT_NE(comingB, std::string::npos);
    EXPECT_LT(comingA, loadedA);
    EXPECT_LT(loadedA, comingB) << "one at a time, in the list's order";
    std::string read;
    EXPECT_TRUE(Resources::ReadText("B/f.txt", read));
    EXPECT_EQ(read, "bytes of B");
}

TEST_F(LaterPacksTest, ASceneWaitsForThePacksItNeeds) {
    World& world = engine.GetWorld();
    int built = 0;
    std::string read;
    world.RegisterScene("Needy",
                        [&](World&) {
                            ++built;
                            EXPECT_TRUE(Resources::ReadText("C/f.txt", read))
                                << "built only once its pack is there";
                        },
                        {"C/"});
    LogCapture log;
    world.LoadSceneNow("Needy");
    // LoadSceneNow returns without building while the pack is on its way; the frames run below
    // finish the load.
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(log.Contains("Scene waits for its assets: Needy"));
    engine.RunFrames(2);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(world.ActiveScene(), "Needy");
    EXPECT_EQ(read, "bytes of C");
    // Once there, a load is at once.
    world.LoadSceneNow("Needy");
    // No frame is run in between, so the second build happened inside the call itself.
    EXPECT_EQ(built, 2);

    // A pack that fails lets the scene load (the failure is logged), rather than wait for ever.
    std::filesystem::remove(dir / "packs" / "A.data");
    // A second engine starts with no pack state of its own, and the file was removed before it
    // could ask for it.
    Engine fresh;
    int failedBuilt = 0;
    fresh.GetWorld().RegisterScene("AfterFailure", [&](World&) { ++failedBuilt; }, {"A/"});
    fresh.GetWorld().LoadSceneNow("AfterFailure");
    fresh.RunFrames(3);
    EXPECT_EQ(failedBuilt, 1);
}

} // namespace
} // namespace fb
