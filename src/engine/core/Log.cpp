#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/RotatingFile.hpp"

namespace fb {

namespace {

// Engines may run on several threads at once (a server steps many matches), so every use of the state
// holds its lock. The lock is recursive so that a sink may remove itself from inside its callback; a
// sink that logs from inside its callback is not supported.
struct LogState {
    std::recursive_mutex lock;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextToken = 1;
    std::unique_ptr<RotatingFile> file;
    // Lines the file did not take since the last one it did.
    int fileLinesLost = 0;
    bool consoleEnabled = true;
    LogLevel consoleLevel = LogLevel::Info;
};

LogState& State() {
    static LogState state;
    return state;
}

// The length of the UTF-8 character at the start of text and its code point, or 0 when the first byte
// does not start a well-formed one (a stray continuation byte, an overlong form, a surrogate, a cut-off
// sequence).
std::size_t DecodeUtf8(std::string_view text, char32_t& point) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char c = at(i);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) {
            return 0;
        }
        point = (point << 6) | (c & 0x3F);
    }
    return length;
}

// Characters a terminal acts on or that break a line where none is: the C1 controls (U+009B starts a
// terminal command like ESC [), the line and paragraph separators, and the direction overrides and
// isolates that make a line read differently from its bytes.
bool Hidden(char32_t point) {
    return (point >= 0x80 && point <= 0x9F) || (point >= 0x2028 && point <= 0x202E) ||
           (point >= 0x2066 && point <= 0x2069);
}

// One line of text as the console and the file show it. Logged text can hold anything a player, a file
// or a peer put in it (a key name, a path): control characters are escaped, so no text can end its line
// early or forge a line of its own, and a line is cut at MaxLineBytes, saying how much went.
std::string FormatLine(LogLevel level, std::string_view message) {
    return std::string("[") + ToString(level) + "] " + Log::Escape(message, Log::MaxLineBytes) + "\n";
}

void WriteLine(std::FILE* out, LogLevel level, std::string_view message) {
    const std::string line = FormatLine(level, message);
    std::fwrite(line.data(), 1, line.size(), out);
}

} // namespace

std::string Log::Escape(std::string_view text, std::size_t maxBytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 16);
    std::size_t used = 0;
    // Whole characters only: the cut never falls inside one or inside an escape.
    while (used < text.size() && out.size() < maxBytes) {
        const auto c = static_cast<unsigned char>(text[used]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) {
                out += c == '\n'   ? std::string("\\n")
                       : c == '\t' ? std::string("\\t")
                       : c == '\r' ? std::string("\\r")
                                   : std::string("\\x") + hex[c >> 4] + hex[c & 15];
            } else if (c == '\\') {
                out += "\\\\";
            } else {
                out += char(c);
            }
            ++used;
            continue;
        }
        char32_t point = 0;
        const std::size_t length = DecodeUtf8(text.substr(used), point);
        if (length == 0) {
            out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
            ++used;
        } else if (Hidden(point)) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) {
                out += hex[(point >> shift) & 15];
            }
            used += length;
        } else {
            out.append(text.substr(used, length));
            used += length;
        }
    }
    if (used < text.size()) {
        out += " [" + std::to_string(text.size() - used) + " more bytes cut]";
    }
    return out;
}

const char* ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Misuse(std::string_view message) {
    Write(LogLevel::Error, message);
#ifndef NDEBUG
    WriteLine(stderr, LogLevel::Error, message);
    std::abort();
#endif
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    const std::lock_guard guard(state.lock);
    if (state.consoleEnabled && level >= state.consoleLevel) {
        WriteLine(stderr, level, message);
    }
    if (state.file) {
        // One write per line, unbuffered: the last lines before a crash are the ones worth reading.
        std::string error;
        const bool ok = state.file->Append(FormatLine(level, message), &error);
        if (!ok && state.fileLinesLost++ == 0 && state.consoleEnabled) {
            // Said once on the console; logging it would only fail again.
            WriteLine(stderr, LogLevel::Warning, "The log file cannot be written: " + error);
        } else if (ok && state.fileLinesLost > 0) {
            // The file shows where its gap is and how large.
            state.file->Append(FormatLine(LogLevel::Info, "The log file is written again after " +
                                                              std::to_string(state.fileLinesLost) +
                                                              " lines it could not take"),
                               &error);
            state.fileLinesLost = 0;
        }
    }
    // Iterate over a copy so a sink may remove itself (LogCapture going out of scope in a callback).
    const auto sinks = state.sinks;
    for (const auto& [token, sink] : sinks) {
        sink(level, message);
    }
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    const std::lock_guard guard(state.lock);
    const int token = state.nextToken++;
    state.sinks.emplace_back(token, std::move(sink));
    return token;
}

void Log::RemoveSink(int token) {
    const std::lock_guard guard(State().lock);
    auto& sinks = State().sinks;
    std::erase_if(sinks, [token](const auto& entry) { return entry.first == token; });
}

void Log::OpenFile(const std::filesystem::path& file) {
    LogState& state = State();
    const std::lock_guard guard(state.lock);
    state.file.reset();
    state.fileLinesLost = 0;
    if (file.empty()) {
        return;
    }
    state.file = std::make_unique<RotatingFile>(file, MaxFileBytes, KeptFiles);
    std::string error;
    if (!state.file->Append("", &error)) {
        state.file.reset();
        Error("Could not open the log file: " + error);
    }
}

void Log::SetConsoleEnabled(bool enabled) {
    const std::lock_guard guard(State().lock);
    State().consoleEnabled = enabled;
}
void Log::SetConsoleLevel(LogLevel level) {
    const std::lock_guard guard(State().lock);
    State().consoleLevel = level;
}

LogCapture::LogCapture() {
    _token = Log::AddSink([this](LogLevel level, std::string_view message) {
        _lines.emplace_back(level, std::string(message));
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_token);
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(_lines.begin(), _lines.end(), [&](const auto& line) {
        return line.first == level && line.second.find(text) != std::string::npos;
    });
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const auto& line) {
        return line.second.find(text) != std::string::npos;
    }));
}

} // namespace fb
