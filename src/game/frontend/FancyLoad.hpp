#pragma once
// Asynchronous scene loads behind a progress display. The name and handle of the last load started
// are kept for the rest of the run (they are not cleared when the scene has changed).

#include <memory>
#include <string>

#include "engine/core/Component.hpp"

namespace fb {

class AsyncLoad;

class FancyLoad : public Component {
public:
    // Starts loading the scene in the background; it replaces the current one as soon as it is ready.
    static void LoadScene(const std::string& sceneName);
    // Engine progress divided by 0.9 (loading runs to 0.9): 0.45 reads 0.5, and a finished load
    // about 1.11. 0 before any load has been started. Not clamped.
    static float LoadPercent();
    // The scene of the last load started, empty before any.
    static const std::string& SceneToLoad();
};

} // namespace fb
