#pragma once
// While a flag style is on its way (the browser fetches the styles a player does not wear only when one
// is shown), a ring turns over the menu's ball, which wears its default flag meanwhile.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class SpriteRenderer;

class StyleLoading : public Component {
public:
    // Scene-set: the ring, shown and turned only while a style is coming.
    void SetRing(Handle<SpriteRenderer> ring) { _ring = ring; }

protected:
    void OnFrame() override;

private:
    Handle<SpriteRenderer> _ring;
    float _angle = 0;
};

} // namespace fb
