#include "game/battle/RandomHelp.hpp"

#include "engine/Math.hpp"
#include "engine/Random.hpp"
#include "engine/Stores.hpp"

namespace fb {

int RandomHelp::Seed() {
    if (!SaveStore::KeyExists(Key)) {
        MakeNewSeed();
    }
    return SaveStore::LoadInt(Key, 0);
}

void RandomHelp::MakeNewSeed() {
    SaveStore::SaveInt(Key, RoundToInt(double(Random::Value()) * 1000.0));
}

} // namespace fb
