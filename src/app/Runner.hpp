#pragma once
// Runs the game for a parsed command line: builds the engine, registers the scenes, opens the first one
// and loops frames until quit, the frame or time limit, or the end of the scenario.

#include <optional>

#include "engine/core/CommandLine.hpp"
#include "engine/scenario/Scenario.hpp"

namespace fb {
int RunGame(const CommandLine& commandLine, std::optional<Scenario> scenario);
}
