/*
 * Checks that a replay survives being written to text and parsed back, and that damaged text is
 * refused with the right line number. Both tests start from one filled-in sample. The first
 * compares the parsed copy with it, and the second writes it once, spoils one line or cuts off the
 * tail, and matches the reported line and message. The line numbers in that table depend on what
 * the sample holds, so changing the sample can shift them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/scenario/Replay.hpp"

namespace fb {
namespace {

Replay Sample() {
    Replay r;
    r.GameVersion = "1.2.3";
    r.Seed = 42;
    r.Scene = "Gameplay";
    r.ScreenWidth = 540;
    r.ScreenHeight = 960;
    r.Stores["settings.json"] =
        std::string("{\n    \"Level\": {\"type\": \"int\", \"value\": 3},\n    \"Name\": \"a\\\\b\"\n}\n");
    // An empty optional must come back as empty, distinct from a store that holds text.
    r.Stores["SaveFile.es3"] = std::nullopt;
    r.Meta["stage"] = "3 The Balkans";
    // 0.1f has no exact binary form while 1919.875 does, so the pair exercises both kinds of
    // float.
    r.Inputs.push_back({10, 8, {InputKind::Down, {0.1f, 1919.875f}, Key::None, {}}, {}});
    r.Inputs.push_back({11, 9, {InputKind::Move, {333.333f, 1e-3f}, Key::None, {}}, {}});
    r.Inputs.push_back({12, 10, {InputKind::Up, {-5.5f, 7}, Key::None, {}}, {}});
    // Shares frame 12 and step 10 with the input before it, so only list order separates the two.
    r.Inputs.push_back({12, 10, {InputKind::Key, {}, Key::Escape, {}}, {}});
    // The space and line break must survive a format that is read line by line.
    r.Inputs.push_back({13, 10, {InputKind::Text, {}, Key::None, "money 5\nx"}, {}});
    r.Inputs.push_back({14, 11, {}, "Level 3"});
    r.EndFrame = 600;
    r.EndHash = "1234567890";
    return r;
}

TEST(Replay, WritesAndReadsBackEveryPartExactly) {
    Replay r = Sample();
    ReplayError error;
    auto back = ParseReplay(r.Write(), &error);
    ASSERT_TRUE(back) << error.Line << ": " << error.Message;
    EXPECT_EQ(back->GameVersion, r.GameVersion);
    EXPECT_EQ(back->Seed, r.Seed);
    EXPECT_EQ(back->Scene, r.Scene);
    EXPECT_EQ(back->ScreenWidth, 540);
    EXPECT_EQ(back->Stores, r.Stores);
    EXPECT_EQ(back->Meta, r.Meta);
    // Stops here on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(back->Inputs.size(), r.Inputs.size());
    for (std::size_t i = 0; i < r.Inputs.size(); ++i) {
        const ReplayInput& a = r.Inputs[i];
        const ReplayInput& b = back->Inputs[i];
        EXPECT_EQ(a.Frame, b.Frame);
        EXPECT_EQ(a.PhysicsStep, b.PhysicsStep);
        EXPECT_EQ(a.Command, b.Command);
        EXPECT_EQ(int(a.Event.Kind), int(b.Event.Kind));
        // Positions come back bit for bit, so a replayed tap hits the same pixel.
        EXPECT_EQ(a.Event.Position.x, b.Event.Position.x);
        EXPECT_EQ(a.Event.Position.y, b.Event.Position.y);
        EXPECT_EQ(int(a.Event.KeyValue), int(b.Event.KeyValue));
        EXPECT_EQ(a.Event.Text, b.Event.Text);
    }
    EXPECT_EQ(back->EndFrame, 600u);
    EXPECT_EQ(back->EndHash, "1234567890");
}

// Replaces one line of a written replay (1-based).
std::string WithLine(std::string text, int lineNo, const std::string& line) {
    std::size_t start = 0;
    for (int i = 1; i < lineNo; ++i) {
        start = text.find('\n', start) + 1;
    }
    std::size_t end = text.find('\n', start);
    return text.replace(start, end - start, line);
}

TEST(Replay, DamagedFilesAreRefusedNamingTheLine) {
    const std::string good = Sample().Write();
    const int lines = int(std::count(good.begin(), good.end(), '\n'));
    struct Case {
        const char* Name;
        std::string Text;
        int Line;
        const char* Message;
    };
    // A malformed line is reported at its own number, although its checksum would be wrong too.
    // The changed seed still reads well, so it surfaces at the last line, where the checksum
    // stands. A cut file is reported one past what remains: cutting before "end " leaves lines - 2
    // newlines and gives lines - 1.
    const Case cases[] = {
        {"not a replay", "hello\n", 1, "not a replay file"},
        {"another format", WithLine(good, 1, "flagball-replay 9"), 1, "replay format 9"},
        {"a changed seed", WithLine(good, 3, "seed 43"), lines, "checksum does not match"},
        {"a truncated input line", WithLine(good, 10, "input 10 8 down 0.1"), 10, "needs a screen position"},
        {"cut before the end", good.substr(0, good.find("end ")), lines - 1, "cut short"},
        {"cut before the check", good.substr(0, good.find("check ")), lines, "cut short"},
        {"a store that names a path", WithLine(good, 6, "store ../x -"), 6, "names a file, not a path"},
        {"an unknown line", WithLine(good, 8, "teleport 1 2"), 8, "cannot read 'teleport 1 2'"},
    };
    for (const Case& c : cases) {
        ReplayError error;
        EXPECT_FALSE(ParseReplay(c.Text, &error)) << c.Name;
        EXPECT_EQ(error.Line, c.Line) << c.Name;
        EXPECT_NE(error.Message.find(c.Message), std::string::npos) << c.Name << ": " << error.Message;
    }
}

} // namespace
} // namespace fb
