#include "game/containers/Converter.hpp"

namespace fb::ExtraSerialization {

std::int32_t Converter::ToInt(Color color) {
    // Unsigned arithmetic wraps where the signed sum would overflow; the bits are the same.
    auto channel = [](float c) { return std::uint32_t(std::int64_t(RoundToInt(double(c) * 255.0))); };
    std::uint32_t packed =
        (channel(color.a) << 24) + (channel(color.r) << 16) + (channel(color.g) << 8) + channel(color.b);
    return std::int32_t(packed);
}

Color Converter::ToColor(std::int32_t value) {
    std::uint32_t bits = std::uint32_t(value);
    return {float((bits >> 16) & 255u) / 255.0f, float((bits >> 8) & 255u) / 255.0f,
            float(bits & 255u) / 255.0f, float(bits >> 24) / 255.0f};
}

} // namespace fb::ExtraSerialization
