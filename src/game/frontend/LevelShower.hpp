#pragma once
// Shows the level about to be played, counted from 1.

#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Text;

class LevelShower : public Component {
public:
    // Scene-set: the text that shows the level.
    void SetLevelText(Handle<Text> text) { _levelText = text; }
    // The 0-based level to show, for a battle that plays its own; unset, the stored counter's.
    void SetLevel(int level) { _level = level; }

protected:
    void OnFirstFrame() override;

private:
    Handle<Text> _levelText;
    std::optional<int> _level;
};

} // namespace fb
