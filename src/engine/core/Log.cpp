#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/RotatingFile.hpp"

namespace fb {

namespace {

// Everything runs on the main thread, so the log keeps plain state and takes no lock. A sink that
// logs from inside its callback is not supported.
struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextToken = 1;
    std::unique_ptr<RotatingFile> file;
    bool fileFailing = false;
    bool consoleEnabled = true;
    LogLevel consoleLevel = LogLevel::Info;
};

LogState& State() {
    static LogState state;
    return state;
}

// One line of text as the console and the file show it. Logged text can hold anything a player, a file
// or a peer put in it (a key name, a path): control characters are escaped, so no text can end its line
// early or forge a line of its own, and a line is cut at MaxLineBytes, saying how much went.
std::string FormatLine(LogLevel level, std::string_view message) {
    std::string line = std::string("[") + ToString(level) + "] ";
    const std::size_t start = line.size();
    std::size_t used = 0;
    for (; used < message.size() && line.size() - start < Log::MaxLineBytes; ++used) {
        const auto c = static_cast<unsigned char>(message[used]);
        if (c < 0x20 || c == 0x7f) {
            static constexpr char hex[] = "0123456789abcdef";
            line += c == '\n'   ? std::string("\\n")
                    : c == '\t' ? std::string("\\t")
                    : c == '\r' ? std::string("\\r")
                                : std::string("\\x") + hex[c >> 4] + hex[c & 15];
        } else if (c == '\\') {
            line += "\\\\";
        } else {
            line += char(c);
        }
    }
    if (used < message.size()) {
        line += " [" + std::to_string(message.size() - used) + " more bytes cut]";
    }
    line += '\n';
    return line;
}

void WriteLine(std::FILE* out, LogLevel level, std::string_view message) {
    const std::string line = FormatLine(level, message);
    std::fwrite(line.data(), 1, line.size(), out);
}

} // namespace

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
    if (state.consoleEnabled && level >= state.consoleLevel) {
        WriteLine(stderr, level, message);
    }
    if (state.file) {
        // One write per line, unbuffered: the last lines before a crash are the ones worth reading.
        std::string error;
        const bool ok = state.file->Append(FormatLine(level, message), &error);
        if (!ok && !state.fileFailing && state.consoleEnabled) {
            // Said once on the console; logging it would only fail again.
            WriteLine(stderr, LogLevel::Warning, "The log file cannot be written: " + error);
        }
        state.fileFailing = !ok;
    }
    // Iterate over a copy so a sink may remove itself (LogCapture going out of scope in a callback).
    const auto sinks = state.sinks;
    for (const auto& [token, sink] : sinks) {
        sink(level, message);
    }
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    const int token = state.nextToken++;
    state.sinks.emplace_back(token, std::move(sink));
    return token;
}

void Log::RemoveSink(int token) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [token](const auto& entry) { return entry.first == token; });
}

void Log::OpenFile(const std::filesystem::path& file) {
    LogState& state = State();
    state.file.reset();
    state.fileFailing = false;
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
    State().consoleEnabled = enabled;
}
void Log::SetConsoleLevel(LogLevel level) {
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
