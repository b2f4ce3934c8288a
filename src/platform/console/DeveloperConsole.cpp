/*
 * Turns typed input into edits of one command line, runs that line and keeps a bounded list of
 * output. Apply hands each input to an editing or history method, and Submit stores the line and
 * passes it to Commands. Answers return by way of the log: the constructor registers a sink that
 * ends in Print, so messages logged elsewhere appear among them. Browsing the history swaps _line
 * for older entries, and _draft brings the unfinished line back.
 */
#include "platform/console/DeveloperConsole.hpp"

#include <algorithm>

#include "engine/core/Commands.hpp"
#include "engine/core/Log.hpp"

namespace fb {

namespace {
const char* ArgumentHint(CommandArg arg) {
    switch (arg) {
    case CommandArg::Int:
        return " <number>";
    case CommandArg::Bool:
        return " <true|false>";
    case CommandArg::None:
        break;
    }
    return "";
}

// Drops the last UTF-8 character, not just its last byte.
void PopCharacter(std::string& text) {
    // Continuation bytes have the form 10xxxxxx. For "é" (C3 A9), A9 is removed and the loop goes
    // on; C3 is removed and ends it.
    while (!text.empty()) {
        unsigned char last = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((last & 0xC0) != 0x80) {
            break;
        }
    }
}
} // namespace

DeveloperConsole::DeveloperConsole(std::size_t keptLines) : _keptLines(std::max<std::size_t>(keptLines, 1)) {
    _logToken = Log::AddSink([this](LogLevel level, std::string_view message) {
        std::string line = level == LogLevel::Info ? std::string() : std::string(ToString(level)) + ": ";
        line.append(message);
        Print(std::move(line));
    });
}

DeveloperConsole::~DeveloperConsole() {
    // The sink captured this, so it must not stay registered after the object is gone.
    Log::RemoveSink(_logToken);
}

void DeveloperConsole::Print(std::string line) {
    _output.push_back(Log::Escape(line));
    while (_output.size() > _keptLines) {
        _output.pop_front();
    }
}

void DeveloperConsole::Apply(const std::vector<TypedInput>& typed) {
    for (const TypedInput& input : typed) {
        // Tested for each input, because an Escape earlier in the same frame closes the console
        // and the rest must not be typed.
        if (!_open) {
            return;
        }
        switch (input.KeyValue) {
        case Key::None: {
            std::string text = input.Text;
            text.erase(std::remove(text.begin(), text.end(), '`'), text.end());
            Type(text);
            break;
        }
        case Key::Backspace:
            Backspace();
            break;
        case Key::Enter:
            Submit();
            break;
        case Key::Tab:
            Complete();
            break;
        case Key::Up:
            HistoryPrevious();
            break;
        case Key::Down:
            HistoryNext();
            break;
        case Key::Escape:
            _open = false;
            break;
        default:
            break;
        }
    }
}

void DeveloperConsole::Type(std::string_view text) {
    for (char c : text) {
        // The line may run one byte over the limit, which shows the cut below whether a character
        // straddles it. With 1023 ASCII bytes and then "é", byte 1024 is a continuation, so the
        // cut moves back to 1023 and the whole "é" goes.
        if (_line.size() > MaxLineBytes) {
            break; // the rest of a paste would only be cut off below
        }
        // One line only: control characters (a pasted newline, a tab) are not part of a command.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            _line.push_back(c);
        }
    }
    if (_line.size() > MaxLineBytes) {
        // Cut before the character the limit falls in, not through it.
        std::size_t cut = MaxLineBytes;
        while (cut > 0 && (static_cast<unsigned char>(_line[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        _line.resize(cut);
    }
}

void DeveloperConsole::Backspace() {
    PopCharacter(_line);
}

void DeveloperConsole::Submit() {
    std::string line = _line;
    _line.clear();
    _draft.clear();
    // A line that is empty or all spaces is neither stored nor run; it only ends any history
    // browsing.
    auto first = line.find_first_not_of(' ');
    if (first == std::string::npos) {
        _historyCursor = _history.size();
        return;
    }
    // Only a direct repeat is skipped: a, b, a keeps all three.
    if (_history.empty() || _history.back() != line) {
        _history.push_back(line);
        if (_history.size() > MaxHistory) {
            _history.erase(_history.begin(), _history.begin() + std::ptrdiff_t(_history.size() - MaxHistory));
        }
    }
    // Set after the trimming above, which changes the size that marks a new line.
    _historyCursor = _history.size();
    Print("> " + line);
    // A view into the local copy, which stays valid while the command runs even though _line is
    // already cleared. "  help " becomes "help".
    std::string_view trimmed = std::string_view(line).substr(first);
    while (!trimmed.empty() && trimmed.back() == ' ') {
        trimmed.remove_suffix(1);
    }
    if (trimmed == "help") {
        // Through the log, so the list also lands in the log file of the session.
        for (const CommandInfo& info : Commands::List()) {
            Log::Info(info.Name + ArgumentHint(info.Arg) + " - " + info.Description);
        }
        return;
    }
    // Unknown commands and bad arguments are logged by the commands themselves, so they show here too.
    Commands::Execute(trimmed);
}

void DeveloperConsole::Complete() {
    if (_line.find(' ') != std::string::npos) {
        return; // only the command name completes
    }
    std::vector<std::string> names = Commands::Complete(_line);
    // "help" is handled in Submit and so is added by hand. "he" and an empty line match; "helpx"
    // does not, as substr stops at four characters.
    if (std::string_view("help").substr(0, _line.size()) == _line) {
        names.insert(names.begin(), "help");
    }
    if (names.empty()) {
        return;
    }
    if (names.size() == 1) {
        // The space makes room for an argument, and also makes a further Tab do nothing.
        _line = names.front() + " ";
        return;
    }
    // Starts as the first name and shrinks with each one: "help" and "hide" leave "h".
    std::string shared = names.front();
    for (const std::string& name : names) {
        std::size_t n = 0;
        while (n < shared.size() && n < name.size() && shared[n] == name[n]) {
            ++n;
        }
        shared.resize(n);
    }
    _line = shared;
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "" : "  ") + name;
    }
    Print(list);
}

void DeveloperConsole::HistoryPrevious() {
    if (_history.empty() || _historyCursor == 0) {
        return;
    }
    // Saved only on leaving the new line; further steps up must not overwrite it with a history
    // entry.
    if (_historyCursor == _history.size()) {
        _draft = _line;
    }
    --_historyCursor;
    _line = _history[_historyCursor];
}

void DeveloperConsole::HistoryNext() {
    if (_historyCursor >= _history.size()) {
        return;
    }
    // With three entries, Down from index 2 reaches 3, which is the new line, so the draft
    // returns.
    ++_historyCursor;
    _line = _historyCursor == _history.size() ? _draft : _history[_historyCursor];
}

} // namespace fb
