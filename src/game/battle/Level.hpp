#pragma once
// The persisted level counter.

namespace fb {

class Level {
public:
    static constexpr const char* Key = "Level";
    // The 0-based level to play; read from the stored settings on every call.
    static int Current();
};

} // namespace fb
