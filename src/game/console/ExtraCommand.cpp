#include "game/console/ExtraCommand.hpp"

#include "engine//core/Commands.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "game/battle/Level.hpp"

namespace fb {

void ExtraCommand::Register() {
    // The argument counts levels from 1, the stored counter from 0: "Level 1" replays the first stage.
    Commands::Register("Level", "Load some level", CommandArg::Int, [](int level, bool) {
        Settings::SetInt(Level::Key, SaturatingAdd(level, -1));
        World::Current().LoadScene("Gameplay");
    });
}

} // namespace fb
