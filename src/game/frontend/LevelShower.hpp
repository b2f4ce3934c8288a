#pragma once
// Shows the level about to be played, counted from 1.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Text;

class LevelShower : public Component {
public:
    // Scene-set: the text that shows the level.
    void SetLevelText(Handle<Text> text) { _levelText = text; }

protected:
    void OnFirstFrame() override;

private:
    Handle<Text> _levelText;
};

} // namespace fb
