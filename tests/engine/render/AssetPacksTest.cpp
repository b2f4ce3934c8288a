// Asset folders that come on demand (the browser's flag styles): a sprite of such a folder is sized from
// the pack list, shows its stand-in until its pack has come, then its own pixels; a pack that is not
// one of its folder, is cut short, or is missing is refused, logged, and leaves the stand-in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/AssetPacks.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/runtime/Engine.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AssetPacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Resources::Root();
        png = Bytes(previous / "UI" / "plus.png");
        ASSERT_FALSE(png.empty());
        SpritePtr real = Sprite::Load("UI/plus.png");
        ASSERT_TRUE(real);
        width = real->Width();
        Resources::SetRoot(dir.Path());
        std::ofstream(dir / "packs.txt") << "# on demand\npack packs/Style.data Style\nimage Style/a.png "
                                         << width << " " << real->Height() << "\n";
        std::filesystem::create_directories(dir / "packs");
    }
    void TearDown() override { Resources::SetRoot(previous); }
    void WritePack(const std::string& contents) {
        std::ofstream(dir / "packs" / "Style.data", std::ios::binary) << contents;
    }
    std::string Pack(const std::string& path, const std::string& body) {
        return "flagball-pack 1\n" + std::to_string(body.size()) + " " + path + "\n\n" + body;
    }

    test::TempDir dir;
    std::filesystem::path previous;
    std::string png;
    int width = 0;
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
        EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
        EXPECT_FALSE(std::filesystem::exists(dir / "Other" / "a.png"));
        EXPECT_FALSE(std::filesystem::exists(dir / "Style" / "a.png"));
    }
}

} // namespace
} // namespace fb
