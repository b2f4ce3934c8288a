// Every file under assets/ goes through the loader the game reads it with, and any warning or error
// fails: a damaged or misspelled data file, art that does not decode, or a file no loader reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Translation.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Fonts.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/runtime/Engine.hpp"
#include "game/battle/StageCatalog.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/scenes/MenuMap.hpp"
#include "game/scenes/SceneLook.hpp"
#include "platform/ads/AdSdkSettings.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// Joins the captured lines above Info level, one per line with the level in front. An empty result
// means nothing was reported, and comparing the text itself lets a failing test print the
// offending lines.
std::string Logged(const LogCapture& log) {
    std::string out;
    for (const auto& [level, line] : log.Lines()) {
        if (level != LogLevel::Info) {
            out += std::string(ToString(level)) + ": " + line + "\n";
        }
    }
    return out;
}

TEST(ShippedContent, EveryAssetLoadsThroughTheGamesLoadersWithoutAWarning) {
    test::TempDir dir;
    Engine engine({.DataDir = dir.Path(), .Seed = 1, .LogToFile = false});
    LogCapture log;

    // Files per folder that a loader reads; what is left over at the end is read by nothing.
    std::map<std::string, std::size_t> files;
    const std::filesystem::path root = Resources::Root();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[entry.path().lexically_relative(root).generic_string()] = 0;
        }
    }
    ASSERT_FALSE(files.empty()) << root;
    auto taken = [&](const std::string& path) { return files.erase(path) == 1; };

    LevelController levels = StageCatalog::LoadStages("stages");
    ASSERT_FALSE(levels.Stages.empty());
    for (const std::string& path : Resources::ListFolder("stages", ".json")) {
        EXPECT_TRUE(taken(path));
    }
    for (std::size_t i = 0; i < levels.Stages.size(); ++i) {
        EXPECT_FALSE(levels.Stages[i].Damaged) << "stage " << i;
        EXPECT_FALSE(levels.Stages[i].FractionPosition.empty()) << "stage " << i;
    }
    EXPECT_FALSE(StageCatalog::LoadBalance("balance.json").Levels.empty());
    StageCatalog::LoadTuning("battle.json");
    const SceneLook look = SceneLook::Load("scene_look.json");
    AdSdkSettings::Load("ads.json");
    EXPECT_FALSE(MenuMapShape::Load(look.MenuMap).Land.empty());
    for (const char* path : {"balance.json", "battle.json", "scene_look.json", "accessibility.json",
                             "ads.json", look.MenuMap.c_str()}) {
        EXPECT_TRUE(taken(path)) << path;
    }

    // Every listed language's catalogue reads without a problem; the languages file lists them all.
    ASSERT_FALSE(Translations::Available().empty());
    EXPECT_TRUE(taken("locale/languages.json"));
    for (const LanguageInfo& language : Translations::Available()) {
        EXPECT_TRUE(Translations::Current()->Use(language.Code)) << language.Code;
        EXPECT_TRUE(language.Code == "en" || taken("locale/" + language.Code + ".po")) << language.Code;
    }
    Translations::Current()->Use("en");
    // Country names in every language a catalogue is written for, one per shipped flag.
    for (const std::string& path : Resources::ListFolder("locale/territories", ".json")) {
        EXPECT_EQ(Translations::ReadRegionNames(path).size(),
                  Resources::ListFolder(SkinArray::BodiesFolder, ".json").size())
            << path;
        EXPECT_TRUE(taken(path));
    }

    SkinArray& catalogue = SkinArray::Instance();
    const std::pair<const char*, std::size_t> kinds[] = {
        {SkinArray::BodiesFolder, catalogue.AllFlags.size()},
        {SkinArray::HatsFolder, catalogue.AllHats.size()},
        {SkinArray::FacesFolder, catalogue.AllFaces.size()},
        {SkinArray::PacksFolder, catalogue.AllPacks.size()},
        {SkinArray::FlagVariantsFolder, catalogue.AllFlagVariants.size()},
    };
    for (const auto& [folder, count] : kinds) {
        std::vector<std::string> paths = Resources::ListFolder(folder, ".json");
        EXPECT_GT(count, 0u) << folder;
        EXPECT_EQ(count, paths.size()) << folder;
        for (const std::string& path : paths) {
            EXPECT_TRUE(taken(path));
        }
    }

    // Both fonts are opened by drawing a regular and a bold text.
    SceneObject* label = engine.GetWorld().CreateObject("Label");
    label->AddComponent<WorldText>()->SetText("Flagball 0123");
    auto* regular = engine.GetWorld().CreateObject("Regular")->AddComponent<WorldText>();
    regular->SetText("Level 1");
    regular->SetBold(false);
    SceneObject* cameraObject = engine.GetWorld().CreateObject("Camera");
    cameraObject->AddComponent<Camera>();
    // The other scripts' faces, regular and bold, by the languages' own names (which every face has).
    for (const char* name : {"العربية", "हिन्दी", "日本語", "한국어", "简体中文"}) {
        engine.GetWorld().CreateObject(name)->AddComponent<WorldText>()->SetText(name);
        auto* regularScript = engine.GetWorld().CreateObject(name)->AddComponent<WorldText>();
        regularScript->SetText(name);
        regularScript->SetBold(false);
    }
    Renderer::Offscreen(64, 64)->DrawFrame(engine.GetWorld());
    for (const char* font : Fonts::AllFiles()) {
        EXPECT_TRUE(taken(font)) << font;
    }

    for (auto it = files.begin(); it != files.end();) {
        const std::string& path = it->first;
        const std::string extension = std::filesystem::path(path).extension().string();
        bool read = true;
        if (extension == ".png" || extension == ".webp") {
            SpritePtr sprite = Sprite::Load(path);
            EXPECT_TRUE(sprite && sprite->Data()) << path; // decoded, not only sized
        } else if (extension == ".wav" || extension == ".ogg") {
            EXPECT_TRUE(AudioClip::Load(path)) << path;
        } else if (extension == ".md" || extension == ".txt") {
            // Notes and licences for people, not for the game.
        } else {
            read = false;
        }
        it = read ? files.erase(it) : std::next(it);
    }
    for (const auto& [path, unused] : files) {
        ADD_FAILURE() << "no loader of the game reads " << path;
    }
    EXPECT_EQ(Logged(log), "");
}

} // namespace
} // namespace fb
