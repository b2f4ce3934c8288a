#include "game/frontend/LevelShower.hpp"

#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Translation.hpp"
#include "engine/ui/Text.hpp"
#include "game/progress/Level.hpp"

namespace fb {

void LevelShower::OnFirstFrame() {
    if (Text* text = _levelText.Get()) {
        const int shown = _level ? SaturatingAdd(*_level, 1) : Level::Next();
        // TRANSLATORS: the level about to be played, over the menu's ball.
        text->SetText(TrFormat("LEVEL {level}", {{"level", std::to_string(shown)}}));
    }
}

} // namespace fb
