/*
 * Checks which links are handed to a browser, how reachability follows the engine options, and in
 * what order resource files are listed. The link and listing tests change process-wide state (the
 * launcher, PATH, the resource root) and put it back before they end, so that later tests start
 * from the usual setup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/runtime/Engine.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

TEST(Links, OnlyWebLinksReachTheBrowser) {
    std::vector<std::string> opened;
    Application::SetUrlLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* Url;
        bool Opens;
    };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"-x", false},
        {"--help", false},
        {"https://", false},
        {"https://a b", false},
        {"ftp://example.com", false},
    };
    LogCapture log;
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_EQ(Application::OpenUrl(c.Url), c.Opens) << c.Url;
        // Counting launcher calls as well catches a link that is reported as refused but was
        // launched anyway.
        EXPECT_EQ(opened.size(), c.Opens ? 1u : 0u) << c.Url;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "javascript:alert(1)"));
    // The launcher captures a local vector by reference, so it must not stay installed once this
    // test returns.
    Application::SetUrlLauncher({});
}

TEST(Links, NoOpenerProgramMeansTheLinkWasNotOpened) {
    test::TempDir empty;
    const char* path = std::getenv("PATH");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string saved = path != nullptr ? path : "";
    ::setenv("PATH", empty.Path().c_str(), 1);
    LogCapture log;
    // The result is kept so that PATH is restored before anything is checked.
    const bool opened = Application::OpenUrl("https://example.com");
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no program to open it"));
}

TEST(Reachability, FollowsTheOfflineOption) {
    EngineOptions online;
    Engine a(online);
    EXPECT_TRUE(Application::InternetReachable());
    EngineOptions offline;
    offline.Offline = true;
    // The first engine is still alive here, so the static query has to follow the engine made
    // last.
    Engine b(offline);
    EXPECT_FALSE(Application::InternetReachable());
}

TEST(ResourceOrder, FilesComeInNameOrderWhateverTheirCreationOrder) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "Skins/Hats/sub");
    std::vector<std::string> names = {"000_cap.json", "001_crown.json", "002_horns.json",
                                      "010_top.json", "003_band.json",  "100_last.json"};
    std::vector<std::string> shuffled = names;
    std::mt19937 random(7);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    for (const auto& n : shuffled) {
        std::ofstream(dir / "Skins/Hats" / n) << "{}";
    }
    // Two files that must not be listed: one with another extension, one in a subfolder.
    std::ofstream(dir / "Skins/Hats/readme.txt") << "x";
    std::ofstream(dir / "Skins/Hats/sub/000_inner.json") << "{}";

    std::filesystem::path previous = Resources::Root();
    Resources::SetRoot(dir.Path());
    auto listed = Resources::ListFolder("Skins/Hats", ".json");
    Resources::SetRoot(previous);

    // Plain string order is enough because the numbers are zero-padded: 003_band.json comes before
    // 010_top.json, and 100_last.json ends the list.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(listed.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(listed[i], "Skins/Hats/" + names[i]);
    }
}

} // namespace
} // namespace fb
