/*
 * Turns a skin kind into its lower-case event text, empty for values outside the enum.
 */
#include "game/analytics/SkinType.hpp"

namespace fb {

std::string_view ToString(SkinType type) {
    switch (type) {
    case SkinType::hat:
        return "hat";
    case SkinType::face:
        return "face";
    case SkinType::flag:
        return "flag";
    }
    return "";
}

} // namespace fb
