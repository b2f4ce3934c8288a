/*
 * Checks each registered pair after every frame, with Held marking a waiting panel that the queue
 * itself hid.
 */
#include "game/frontend/PanelQueue.hpp"

#include "engine/core/SceneObject.hpp"

namespace fb {

void PanelQueue::Hold(Handle<SceneObject> first, Handle<SceneObject> waiting) {
    _pairs.push_back({first, waiting});
}

void PanelQueue::OnAfterFrame() {
    for (Pair& p : _pairs) {
        SceneObject* first = p.First.Get();
        SceneObject* waiting = p.Waiting.Get();
        if (!waiting) {
            continue;
        }
        const bool firstOpen = first && first->ActiveSelf();
        if (firstOpen && waiting->ActiveSelf()) {
            waiting->SetActive(false);
            p.Held = true;
        } else if (!firstOpen && p.Held) {
            // Only a panel hidden here is reopened. A first panel that is gone counts as closed,
            // so it releases the waiting one.
            p.Held = false;
            waiting->SetActive(true);
        }
    }
}

} // namespace fb
