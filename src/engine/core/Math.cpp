/*
 * Rounds a double to int through its floor, mapping NaN to 0 and infinities to the int limits.
 */
#include "engine/core/Math.hpp"

#include <climits>
#include <cmath>

namespace fb {

int RoundToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    double floor = std::floor(value);
    double diff = value - floor;
    double result = floor;
    // -2.5 has floor -3, which is odd, so it goes up to -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0)) {
        result = floor + 1.0;
    }
    if (result >= double(INT_MAX)) {
        return INT_MAX;
    }
    if (result <= double(INT_MIN)) {
        return INT_MIN;
    }
    return int(result);
}

} // namespace fb
