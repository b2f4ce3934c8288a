#pragma once
// Hides the parts of a screen that an open panel would partly cover: each child of this object whose
// rectangle meets the card of an open panel is faded out (its canvas group at 0) until the panel closes,
// so a button is never seen half under a pop-up, at any aspect. The cards are the objects named
// "...Card" under the panel layer given, found on the first frame, and any added by hand.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class CanvasGroup;
class SceneObject;

class HideUnderPanels : public Component {
public:
    void SetPanelLayer(Handle<SceneObject> layer) { _layer = layer; }
    void AddCard(Handle<SceneObject> card) { _cards.push_back(card); }

protected:
    void OnFirstFrame() override;
    void OnAfterFrame() override;

private:
    Handle<SceneObject> _layer;
    std::vector<Handle<SceneObject>> _cards;
    std::vector<Handle<CanvasGroup>> _groups; // one a child, added on the first frame
};

} // namespace fb
