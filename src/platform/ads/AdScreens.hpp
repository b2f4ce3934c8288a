#pragma once
// What the simulated ads look like: objects under the SDK's kept canvas, built once and switched on
// and off. The full-screen ads block every tap to the game beneath them; each carries an "Ad" tag so
// it reads as an advertisement and not as part of the game.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class Component;
class SceneObject;
class Text;

class AdScreens {
public:
    static constexpr const char* CloseButtonName = "AdCloseButton";
    static constexpr const char* SkipButtonName = "AdSkipButton";
    static constexpr const char* CreativeName = "AdCreative";
    static constexpr const char* BannerName = "AdBanner";
    // What the strip shows while no creative has filled it.
    static constexpr const char* BannerEmptyName = "AdBannerEmpty";
    static constexpr const char* DebuggerName = "MediationDebugger";
    static constexpr const char* DebuggerCloseName = "DebuggerCloseButton";

    struct Actions {
        std::function<void()> Close, Skip, Click;
    };

    // Builds under root (an object with a canvas); the buttons' listeners belong to owner.
    AdScreens(SceneObject& root, const Component& owner, Actions actions);

    // A full-screen ad with the creative of this impression; rewarded ads show their skip button.
    void ShowFullScreen(bool rewarded, int creative);
    void SetCountdown(const std::string& text);
    void ShowCloseButton();
    void HideFullScreen();

    // The strip in canvas units (origin bottom-left of the canvas); loaded shows the creative, else the
    // empty slot's marking over the background.
    void SetBanner(bool shown, bool loaded, Color background, int creative, Rect area);

    void HideDebugger();
    void ShowDebugger(const std::vector<std::string>& lines);

private:
    Handle<SceneObject> _root;
    Handle<SceneObject> _fullScreen, _close, _skip, _banner, _bannerCreative, _debugger;
    Handle<Text> _title, _tagline, _countdown, _bannerTitle, _debuggerText;
    Handle<SceneObject> _creativePanel, _bannerEmpty;
    Handle<Text> _bannerEmptyLabel;
    // What the shown strip was last laid out for: the frames that ask for the same again change nothing.
    struct BannerLayout {
        bool Loaded;
        Color Background;
        int Creative;
        Rect Area;
        std::string Language;
        bool operator==(const BannerLayout&) const = default;
    };
    std::optional<BannerLayout> _bannerLayout;
};

} // namespace fb
