#pragma once
// The ad debug panel's controller: F2 shows or hides the panel (the adapter opens the SDK's own
// diagnostics on the same key), and its button opens the mediation debugger.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/ads/AdLinks.hpp"

namespace fb {

class DebugMenu : public Component {
public:
    // Scene-set: the panel of lights that F2 toggles.
    void SetPanel(Handle<SceneObject> panel) { _panel = panel; }
    // Button target.
    void OpenDebug();

    // Scene-set: the SDK whose diagnostics it opens.
    void SetAds(AdLinks ads) { _ads = std::move(ads); }

protected:
    void OnFrame() override;

private:
    Handle<SceneObject> _panel;
    AdLinks _ads;
};

} // namespace fb
