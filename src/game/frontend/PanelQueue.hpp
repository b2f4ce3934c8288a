#pragma once
// One panel at a time: a panel that opens while another one it waits for is open (the data consent
// comes before everything) is held back hidden, and opens once the other has closed.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class SceneObject;

class PanelQueue : public Component {
public:
    // Scene-set: `waiting` does not show while `first` is open.
    void Hold(Handle<SceneObject> first, Handle<SceneObject> waiting);

protected:
    // After the frame's own hooks, so a panel opened on its first frame never shows in that frame.
    void OnAfterFrame() override;

private:
    struct Pair {
        Handle<SceneObject> First, Waiting;
        bool Held = false;
    };
    std::vector<Pair> _pairs;
};

} // namespace fb
