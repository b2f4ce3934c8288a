#pragma once
// The number over a node. On a mirrored node the label is flipped back so it reads correctly.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/render/WorldText.hpp"

namespace fb {

class UnitCountShower : public Component {
public:
    static constexpr float LabelScale = 0.02f;

    // Scene-set: the label.
    Handle<WorldText> CountText;

    // Listener of the node's OnUnitCountChange.
    void UpdateCount(int count);

protected:
    void OnFirstFrame() override;
};

} // namespace fb
