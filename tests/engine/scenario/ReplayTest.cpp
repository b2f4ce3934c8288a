/*
 * Checks that a replay written as text reads back unchanged, and that damaged, cut or oversized
 * text is refused with a message. Most tests start from the text that Sample().Write() gives; the
 * damage cases swap one of its lines through WithLine or cut off its tail, then hand it to
 * ParseReplay. The line numbers in those cases rest on the order and number of parts in Sample, so
 * an input, store or hash added there shifts them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scenario/Replay.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

Replay Sample() {
    Replay r;
    r.GameVersion = "1.2.3";
    r.Seed = 42;
    r.Scene = "Gameplay";
    r.ScreenWidth = 540;
    r.ScreenHeight = 960;
    // Quotes, line breaks and a doubled backslash must survive a format that is read line by line,
    // so Write has to encode them and ParseReplay has to undo that exactly.
    r.Stores["settings.json"] =
        std::string("{\n    \"Level\": {\"type\": \"int\", \"value\": 3},\n    \"Name\": \"a\\\\b\"\n}\n");
    // A store without a value is kept apart from one with an empty text; comparing the whole map
    // would show the difference.
    r.Stores["SaveFile.es3"] = std::nullopt;
    r.Meta["stage"] = "3 The Balkans";
    r.Dpi = 220.5f;
    // Filled in place: GCC 12 at -O3 takes a moved-from temporary's empty text for an uninitialised one.
    auto add = [&](std::uint64_t frame, std::uint64_t step, InputKind kind, double x,
                   double y) -> ReplayInput& {
        ReplayInput& input = r.Inputs.emplace_back();
        input.Frame = frame;
        input.PhysicsStep = step;
        input.Event.Kind = kind;
        input.X = x;
        input.Y = y;
        // The reference holds only until the next add, as emplace_back may move the inputs, so
        // extra fields are set in the same statement.
        return input;
    };
    add(10, 8, InputKind::Down, 0.1 / 540, 1919.875 / 1920);
    // 1.0 / 3 has no finite decimal form, so it comes back equal only if enough digits are
    // written. The next input's -0.0125 lies outside the 0 to 1 range and must be kept, not
    // clamped.
    add(11, 9, InputKind::Move, 1.0 / 3, 1e-3);
    add(12, 10, InputKind::Up, -0.0125, 0.7);
    add(12, 10, InputKind::Key, 0, 0).Event.KeyValue = Key::Escape;
    add(13, 10, InputKind::Text, 0, 0).Event.Text = "money 5\nx";
    add(14, 11, InputKind::Move, 0, 0).Command = "Level 3";
    add(15, 12, InputKind::Cancel, 0.25, 0.5);
    add(15, 12, InputKind::Zoom, 0.5, 0.75).Event.Amount = 1.1f;
    r.Resizes.push_back({300, 600, 1067});
    r.Commands.push_back({12, "send 3 5 to 9 at 10", 0});
    r.Hashes[60] = "111";
    r.Hashes[120] = "222";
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
    EXPECT_EQ(back->Dpi, 220.5f);
    EXPECT_EQ(back->Stores, r.Stores);
    EXPECT_EQ(back->Meta, r.Meta);
    ASSERT_EQ(back->Inputs.size(), r.Inputs.size());
    for (std::size_t i = 0; i < r.Inputs.size(); ++i) {
        const ReplayInput& a = r.Inputs[i];
        const ReplayInput& b = back->Inputs[i];
        EXPECT_EQ(a.Frame, b.Frame);
        EXPECT_EQ(a.PhysicsStep, b.PhysicsStep);
        EXPECT_EQ(a.Command, b.Command);
        EXPECT_EQ(int(a.Event.Kind), int(b.Event.Kind));
        // Places come back bit for bit, so a replayed tap hits the same pixel.
        EXPECT_EQ(a.X, b.X);
        EXPECT_EQ(a.Y, b.Y);
        EXPECT_EQ(int(a.Event.KeyValue), int(b.Event.KeyValue));
        EXPECT_EQ(a.Event.Text, b.Event.Text);
        EXPECT_EQ(a.Event.Amount, b.Event.Amount);
    }
    ASSERT_EQ(back->Resizes.size(), 1u);
    EXPECT_EQ(back->Resizes[0].Frame, 300u);
    EXPECT_EQ(back->Resizes[0].Height, 1067);
    ASSERT_EQ(back->Commands.size(), 1u);
    EXPECT_EQ(back->Commands[0].Frame, 12u);
    EXPECT_EQ(back->Commands[0].Text, "send 3 5 to 9 at 10");
    EXPECT_EQ(back->Hashes, r.Hashes);
    EXPECT_EQ(back->EndFrame, 600u);
    EXPECT_EQ(back->EndHash, "1234567890");
}

// A file saved with Windows line ends (an editor, a mail attachment) reads the same.
TEST(Replay, CrlfFilesReadAsTheirLfForm) {
    std::string text = Sample().Write();
    std::string crlf;
    for (char c : text) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    ReplayError error;
    auto back = ParseReplay(crlf, &error);
    ASSERT_TRUE(back) << error.Line << ": " << error.Message;
    // The check line was computed over the LF text, so the added \r characters must not count in
    // the checksum, nor end up in any value.
    EXPECT_EQ(back->Write(), text);
}

// A huge file is refused from its size, before it is read.
TEST(Replay, FilesBeyondTheSizeCapAreRefusedUnread) {
    test::TempDir dir;
    const auto file = dir.Path() / "huge.replay";
    { std::ofstream(file) << Sample().Write(); }
    std::filesystem::resize_file(file, 200u * 1024 * 1024); // sparse: no disk used
    ReplayError error;
    EXPECT_FALSE(LoadReplay(file, &error));
    EXPECT_NE(error.Message.find("more than a replay may hold"), std::string::npos) << error.Message;
    // One byte over the limit, this time in memory. Such a text is no replay either, so the
    // expected message shows that the size is looked at first.
    std::string big(Replay::MaxBytes + 1, 'x');
    EXPECT_FALSE(ParseReplay(big, &error));
    EXPECT_NE(error.Message.find("more than a replay may hold"), std::string::npos) << error.Message;
}

// A pixel of the recorded surface, read back as a share and replayed on a surface of the same size,
// is the same pixel again, to the bit.
TEST(Replay, FormatOneFilesAreReadWithTheirPixelsAsShares) {
    const std::string body = "flagball-replay 1\nversion 1.2.3\nseed 1\nscene Gameplay\nscreen 540 960\n"
                             "input 10 8 down 270.25 959.875\nend 20 5\n";
    // The check line holds the 32-bit FNV-1a hash of every byte before it, line breaks included,
    // as eight lowercase hex digits. It is worked out here because the format 1 body is typed by
    // hand; the unsigned arithmetic wraps as the hash needs.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : body) {
        hash = (hash ^ c) * 16777619u;
    }
    char check[32];
    std::snprintf(check, sizeof check, "check %08x\n", hash);
    ReplayError error;
    auto replay = ParseReplay(body + check, &error);
    ASSERT_TRUE(replay) << error.Line << ": " << error.Message;
    EXPECT_EQ(replay->Format, 1);
    EXPECT_EQ(replay->Dpi, 0);
    ASSERT_EQ(replay->Inputs.size(), 1u);
    // The file says pixel 270.25 on a 540 wide screen, so X holds about 0.50046; multiplied by 540
    // and narrowed to float it must give 270.25 again.
    EXPECT_EQ(float(replay->Inputs[0].X * 540), 270.25f);
    EXPECT_EQ(float(replay->Inputs[0].Y * 960), 959.875f);
}

// Replaces one line of a written replay (1-based).
std::string WithLine(std::string text, int lineNo, const std::string& line) {
    // Steps past lineNo - 1 line breaks, then replaces up to the next one, which stays, so the
    // later lines keep their numbers. The text must have that line. The check line is not updated.
    std::size_t start = 0;
    for (int i = 1; i < lineNo; ++i) {
        start = text.find('\n', start) + 1;
    }
    std::size_t end = text.find('\n', start);
    return text.replace(start, end - start, line);
}

TEST(Replay, DamagedFilesAreRefusedNamingTheLine) {
    const std::string good = Sample().Write();
    // Each line ends in a line break, so this count is also the number of the last line, the
    // check.
    const int lines = int(std::count(good.begin(), good.end(), '\n'));
    struct Case {
        const char* Name;
        std::string Text;
        int Line;
        const char* Message;
    };
    // A swapped line also breaks the checksum, yet the error must name the swapped line: only the
    // changed seed, still a valid line, gets as far as the check. The command at frame 601 is
    // faulted at the end line, since only there is the end frame, 600, known. Hash 30 fails
    // because it follows the hash of frame 60. For a cut text the line is the one after the last
    // line left, where the missing part should have stood.
    const Case cases[] = {
        {"not a replay", "hello\n", 1, "not a replay file"},
        {"another format", WithLine(good, 1, "flagball-replay 9"), 1, "replay format 9"},
        {"a changed seed", WithLine(good, 3, "seed 43"), lines, "checksum does not match"},
        {"a truncated input line", WithLine(good, 10, "input 10 8 down 0.1"), 10,
         "needs a place on the screen"},
        {"a command after the end", WithLine(good, 19, "command 601 send 1 to 2 at 3"), lines - 1,
         "comes after the end"},
        {"hashes out of order", WithLine(good, 20, "hash 30 5"), 20, "hashes must come in frame order"},
        {"cut before the end", good.substr(0, good.find("\nend ") + 1), lines - 1, "cut short"},
        {"cut before the check", good.substr(0, good.find("check ")), lines, "cut short"},
        {"a zoom without its factor", WithLine(good, 16, "input 15 12 zoom 0.5 0.75"), 16, "and a factor"},
        {"a zoom that turns the view inside out", WithLine(good, 16, "input 15 12 zoom 0.5 0.75 -2"), 16,
         "factor above 0.01"},
        {"a store that names a path", WithLine(good, 6, "store ../x -"), 6, "names a file, not a path"},
        {"an unknown line", WithLine(good, 8, "teleport 1 2"), 8, "cannot read 'teleport 1 2'"},
        // --screen wants at least 64 pixels a side; so does a replay.
        {"a screen of one pixel", WithLine(good, 5, "screen 1 1"), 5, "screen must be two sizes"},
        // A replay plays to its end frame even headless: one that would play for ever is refused.
        {"an end beyond any replay", WithLine(good, 21, "end 18446744073709551615 1"), 21, "longer than"},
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
