#include "game/frontend/LevelShower.hpp"

#include <string>

#include "engine/core/Math.hpp"
#include "engine/ui/Text.hpp"
#include "game/progress/Level.hpp"

namespace fb {

void LevelShower::OnFirstFrame() {
    if (Text* text = _levelText.Get()) {
        text->SetText("LEVEL " + std::to_string(_level ? SaturatingAdd(*_level, 1) : Level::Next()));
    }
}

} // namespace fb
