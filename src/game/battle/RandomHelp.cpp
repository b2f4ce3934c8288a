/*
 * Keeps one integer in the save store, and draws and saves it on first use when the key is absent.
 */
#include "game/battle/RandomHelp.hpp"

#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/storage/Stores.hpp"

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
