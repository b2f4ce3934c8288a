#pragma once
// The developer console's text line: typing, history, completion of command names, "help", and the
// last log lines shown above the line. It runs the engine's named commands; the overlay that draws it
// is DeveloperConsoleView.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.hpp"

namespace fb {

class DeveloperConsole {
public:
    // A command is a few words: the line takes this many bytes and no more (a paste is cut between two
    // characters), so the history holds lines no longer than this; the history keeps this many lines.
    static constexpr std::size_t MaxLineBytes = 1024;
    static constexpr std::size_t MaxHistory = 100;

    explicit DeveloperConsole(std::size_t keptLines = 14);
    ~DeveloperConsole();
    DeveloperConsole(const DeveloperConsole&) = delete;
    DeveloperConsole& operator=(const DeveloperConsole&) = delete;

    bool IsOpen() const { return _open; }
    void SetOpen(bool open) { _open = open; }

    // The line being typed.
    const std::string& Line() const { return _line; }
    // Log lines and answers, oldest first; at most keptLines of them, each shown as the log file shows
    // it (Log::Escape: control characters escaped, cut at Log::MaxLineBytes).
    const std::deque<std::string>& Output() const { return _output; }

    // Applies one frame of typing: text, Backspace, Enter (run), Tab (complete), Up and Down (history),
    // Escape (close). The console key and its character are the overlay's, never typed.
    void Apply(const std::vector<TypedInput>& typed);
    void Type(std::string_view text);
    void Backspace();
    // Runs the line: "help" lists the commands, anything else goes to the named commands.
    void Submit();
    // Completes the command name being typed: in full when one name fits, else to the longest shared
    // start, listing the names that fit.
    void Complete();
    void HistoryPrevious();
    void HistoryNext();

private:
    void Print(std::string line);
    std::size_t _keptLines;
    bool _open = false;
    std::string _line;
    std::deque<std::string> _output;
    std::vector<std::string> _history;
    std::size_t _historyCursor = 0; // == _history.size() while editing a new line
    std::string _draft;             // the new line, kept while browsing the history
    int _logToken = 0;
};

} // namespace fb
