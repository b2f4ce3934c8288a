#pragma once
// The persisted level counter.

namespace fb {

class Level {
public:
    static constexpr const char* Key = "Level";
    // The 0-based level to play; read from the stored settings on every call. A negative stored value
    // (the console's "Level 0" stores -1) reads as 0.
    static int Current();
    // The level after the current one, which is also the 1-based number shown for the current one;
    // it stays at the largest int.
    static int Next();
};

} // namespace fb
