#pragma once
// Packs a colour into one 32-bit integer (alpha, red, green, blue from the high byte down) and back.

#include <cstdint>

#include "engine/core/Math.hpp"

namespace fb::ExtraSerialization {

class Converter {
public:
    // Each channel times 255, to the nearest integer with halves to even. Channels outside 0 to 1 are
    // not clamped and spill into the neighbouring byte; alpha from 128 up gives a negative result.
    static std::int32_t ToInt(Color color);
    static Color ToColor(std::int32_t value);
};

} // namespace fb::ExtraSerialization
