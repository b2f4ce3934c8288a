#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace fb {

namespace {

// Everything runs on the main thread, so the log keeps plain state and takes no lock. A sink that
// logs from inside its callback is not supported.
struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextToken = 1;
    std::FILE* file = nullptr;
    bool consoleEnabled = true;
    LogLevel consoleLevel = LogLevel::Info;

    ~LogState() {
        if (file != nullptr) {
            std::fclose(file);
        }
    }
};

LogState& State() {
    static LogState state;
    return state;
}

void WriteLine(std::FILE* out, LogLevel level, std::string_view message) {
    std::fprintf(out, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()), message.data());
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
    if (state.file != nullptr) {
        WriteLine(state.file, level, message);
        // Flushed per line: the last lines before a crash are the ones worth reading.
        std::fflush(state.file);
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
    if (state.file != nullptr) {
        std::fclose(state.file);
        state.file = nullptr;
    }
    if (file.empty()) {
        return;
    }
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    state.file = std::fopen(file.c_str(), "a");
    if (state.file == nullptr) {
        Error("Could not open the log file " + file.string());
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
