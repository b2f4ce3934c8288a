#include "engine/core/Application.hpp"

#include <cctype>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Engine.hpp"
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

bool LaunchBrowser(const std::string& url) {
    // The URL goes to xdg-open as one argument vector entry: no shell ever parses it. A double fork
    // leaves no zombie and never blocks the frame on the browser.
    pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
            execvp("xdg-open", argv);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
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
    return !(Engine::Exists() && Engine::Current().Offline());
}

} // namespace fb
