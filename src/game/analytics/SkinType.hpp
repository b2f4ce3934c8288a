#pragma once
// The three kinds of skin the analytics reports; the names are sent as text, so they stay lower case.

#include <cstdint>
#include <string_view>

namespace fb {

enum class SkinType : std::int32_t { hat = 0, face = 1, flag = 2 };

// "hat", "face" or "flag".
std::string_view ToString(SkinType type);

} // namespace fb
