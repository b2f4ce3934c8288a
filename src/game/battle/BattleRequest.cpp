#include "game/battle/BattleRequest.hpp"

#include <algorithm>

#include "game/battle/Node.hpp"

namespace fb {

void BattleRequest::Bound() {
    Level = std::max(Level, 0);
    // Written so that NaN takes the default as well.
    StartUnits = StartUnits >= 0 ? std::min(StartUnits, float(Node::UnitLimit)) : 10.0f;
    Production = Production >= 1 ? std::min(Production, MostProduction) : 1.0f;
    Humans = std::clamp(Humans, 1, MostHumans);
    if (Online) {
        StartUnits = 10;
        Production = 1;
    }
}

} // namespace fb
