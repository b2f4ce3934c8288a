/*
 * Writes a node's unit count into its label.
 */
#include "game/battle/UnitCountShower.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"

namespace fb {

void UnitCountShower::OnFirstFrame() {
    WorldText* text = CountText.Get();
    // Two negative x scales cancel out. Checked once, so the node must be mirrored before its
    // first frame.
    if (text && Object().LocalScale().x < 0) {
        text->Object().SetLocalScale({-LabelScale, LabelScale, LabelScale});
    }
}

void UnitCountShower::UpdateCount(int count) {
    if (WorldText* text = CountText.Get()) {
        text->SetText(std::to_string(count));
    }
}

} // namespace fb
