#pragma once
// Platform odds and ends: the version, opening web links, and whether the internet is reachable.

#include <functional>
#include <string>
#include <string_view>

namespace fb {

class Application {
public:
    // The game's version ("0.1.0").
    static const char* Version();
    // Only http:// and https:// links with something after the scheme are opened.
    static bool IsOpenableUrl(std::string_view url);
    // Opens the link in the system browser (no shell involved); other links are refused with a warning.
    static bool OpenUrl(const std::string& url);
    // Replaces the launcher behind OpenUrl (tests); an empty function restores the system browser.
    static void SetUrlLauncher(std::function<bool(const std::string&)> launcher);
    // Reachable unless the engine runs offline (--offline).
    static bool InternetReachable();
};

} // namespace fb
