#pragma once
// A small persisted seed for random picks that must repeat across app restarts.

namespace fb {

class RandomHelp {
public:
    static constexpr const char* Key = "RANDOM_SEED";
    // The stored seed (0 to 1000); drawn and saved first when absent.
    static int Seed();
    // Draws a new seed and saves it over the old one.
    static void MakeNewSeed();
};

} // namespace fb
