#pragma once
// Draws the player's selected body, hat and face on four renderers and follows every change of the
// selection or the skins variant while its scene is loaded.

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "game/cosmetics/SkinArray.hpp"

namespace fb {

class SpriteRenderer;

class CurrentSkinDisplayer : public Component {
public:
    // Scene-set.
    void SetRenderers(Handle<SpriteRenderer> flag, Handle<SpriteRenderer> hat, Handle<SpriteRenderer> eye,
                      Handle<SpriteRenderer> mouth) {
        _flagRenderer = flag;
        _hatRenderer = hat;
        _eyeRenderer = eye;
        _mouthRenderer = mouth;
    }
    void Refresh();

    // Scene data: the catalogue the selection names items of.
    void SetCatalogue(SkinArray& catalogue) { _catalogue.Set(catalogue); }

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    Handle<SpriteRenderer> _flagRenderer;
    Handle<SpriteRenderer> _hatRenderer;
    Handle<SpriteRenderer> _eyeRenderer;
    Handle<SpriteRenderer> _mouthRenderer;
    Subscription _body, _face, _hat, _variant;
    SkinArrayLink _catalogue;
};

} // namespace fb
