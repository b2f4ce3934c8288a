#pragma once
// The engine log: three levels, written to the console and to a log file in the data directory.
// Tests capture it with LogCapture and assert the game's exact log lines.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fb {

enum class LogLevel { Info, Warning, Error };

const char* ToString(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // A programming error, such as asking for the running engine when there is none: logged as an
    // error, and in debug builds the process stops here (after writing the message to stderr) so the
    // mistake cannot go unnoticed.
    static void Misuse(std::string_view message);

    // Adds a receiver of every line; returns a token for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);

    // Appends every later line to this file (created with its folder); an empty path closes it. The file
    // rotates at MaxFileBytes, KeptFiles files kept ("flagball.log", "flagball.log.1", ...), and is
    // closed in programs the game launches.
    static void OpenFile(const std::filesystem::path& file);
    static constexpr std::size_t MaxFileBytes = 1024 * 1024;
    static constexpr int KeptFiles = 3;
    // The console and the file escape control characters (a newline shows as \n, ESC as \x1b: Escape)
    // and cut a line longer than this, saying how many bytes went; sinks receive the message as it was
    // logged.
    static constexpr std::size_t MaxLineBytes = 4096;
    // Text as the console and the file show it, for anything else that writes text from a file or a
    // player to a terminal (a scenario's failure, a replay's refusal): control characters (C0, DEL and
    // C1), the line and paragraph separators and the direction overrides are escaped (\n, \x1b,
    // \u0085, \u2028), bytes that are not UTF-8 show as \xNN and a backslash as \\, and text
    // beyond maxBytes is cut between two characters, saying how many bytes went.
    static std::string Escape(std::string_view text, std::size_t maxBytes = MaxLineBytes);
    // Console output (stderr) is on by default; tests and quiet tools turn it off.
    static void SetConsoleEnabled(bool enabled);
    // Lines below this level are not written to the console (they still reach sinks and the file).
    static void SetConsoleLevel(LogLevel level);
};

// Collects every log line written while it exists.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // True when some line contains the text (at any level, or at the given level).
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(std::string_view text) const;
    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return _lines; }
    void Clear() { _lines.clear(); }

private:
    int _token = 0;
    std::vector<std::pair<LogLevel, std::string>> _lines;
};

} // namespace fb
