#include "engine/core/Application.hpp"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/EngineCore.hpp"
#include "engine/core/Log.hpp"

namespace fb {

namespace {
std::function<bool(const std::string&)>& Launcher() {
    static std::function<bool(const std::string&)> launcher;
    return launcher;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

#ifdef __EMSCRIPTEN__
bool LaunchBrowser(const std::string& url) {
    // In the browser a link opens in a new tab, with no way back to the game's page from it.
    // window.open gives nothing back once noopener is asked for, so a blocked pop-up cannot be told.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
}
#else
bool LaunchBrowser(const std::string& url) {
    // The URL goes to xdg-open as one argument vector entry: no shell ever parses it. A double fork
    // leaves no zombie and never blocks the frame on the browser. The grandchild reports a failed exec
    // (no opener installed) through a pipe that a successful exec closes, so the answer is true only
    // when an opener really started.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::close(report[0]);
        pid_t grandchild = fork();
        if (grandchild == 0) {
            char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
            execvp("xdg-open", argv);
            const int err = errno;
            [[maybe_unused]] ssize_t n = ::write(report[1], &err, sizeof err);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    ::close(report[1]);
    int status = 0;
    waitpid(child, &status, 0);
    int err = 0;
    ssize_t n = 0;
    do {
        n = ::read(report[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (n > 0) {
        Log::Warning(std::string("Link not opened: no program to open it (xdg-open: ") + std::strerror(err) +
                     ")");
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif
} // namespace

const char* Application::Version() {
    return FLAGBALL_VERSION;
}

bool Application::IsOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty()) {
        return false;
    }
    for (char c : url) {
        if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ') {
            return false;
        }
    }
    return true;
}

bool Application::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("Link not opened (only http and https links are): " + url);
        return false;
    }
    if (Launcher()) {
        return Launcher()(url);
    }
    return LaunchBrowser(url);
}

void Application::SetUrlLauncher(std::function<bool(const std::string&)> launcher) {
    Launcher() = std::move(launcher);
}

bool Application::InternetReachable() {
    return !(EngineCore::Exists() && EngineCore::Current().Offline());
}

} // namespace fb
