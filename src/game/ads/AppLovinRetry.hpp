#pragma once
// The pause before the next load after failed ones: 2, 4, 8, 16, 32 seconds, then 64 for good.

#include <algorithm>
#include <cmath>

namespace fb {

inline double AppLovinRetryDelay(int failedLoads) {
    return std::pow(2.0, std::min(6, failedLoads));
}

} // namespace fb
