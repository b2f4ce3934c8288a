#pragma once
// Draws one drag line of the battle (plain data) as a thick arrow in the player's colour with a dark
// outline, running from the edge of the ball it starts on to the edge of the ball under the finger (or
// to the finger itself between balls).

#include "engine/core/Math.hpp"
#include "game/scenes/PlainDataView.hpp"

namespace fb {

class ArrowLine;
class LineRenderer;

class ArrowLineView : public PlainDataView {
public:
    // characterScale: the ball rig's scale inside a node, to find the balls' edges; headSize: the
    // width of the head, whose tip ends the arrow.
    explicit ArrowLineView(float characterScale = 0, float headSize = 0)
        : _characterScale(characterScale), _headSize(headSize) {}
    void Sync() override;

private:
    float _characterScale;
    float _headSize;
    Handle<ArrowLine> _arrow;
    Handle<LineRenderer> _line;
    bool _hidden = false; // synced as hidden, and hidden since
};

} // namespace fb
