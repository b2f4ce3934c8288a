#pragma once
// The one-time data-protection consent panel: shown until the player accepts, which is remembered
// until the stored settings are cleared.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class SceneObject;

class GDPRMenu : public Component {
public:
    static constexpr const char* Key = "GDRP";
    // Accepted only when the stored value is exactly 1.
    static bool IsAcceptedGDPR();
    static void SetAcceptedGDPR(bool accepted);

    void SetPanel(Handle<SceneObject> panel) { _panel = panel; }
    // Button target.
    void Accept();

protected:
    void OnFirstFrame() override { ShowIfNeeded(); }

private:
    void ShowIfNeeded();
    Handle<SceneObject> _panel;
};

} // namespace fb
