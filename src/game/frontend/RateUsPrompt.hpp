#pragma once
// The game's own review prompt: the panel the store's review flow shows. Registers itself with the
// review service on its first frame; closing it completes the flow.

#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class RateUsPrompt : public Component {
public:
    // Its close callback may capture what a copy must not share.
    RateUsPrompt() = default;
    RateUsPrompt(const RateUsPrompt&) = delete;
    void SetPanel(Handle<SceneObject> panel) { _panel = panel; }
    bool IsShown() const;
    // Hides the panel and tells the review flow that the player is done with it.
    void Close();

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    Handle<SceneObject> _panel;
    std::function<void()> _closed;
};

} // namespace fb
