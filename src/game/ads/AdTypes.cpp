/*
 * Gives the ad enumerations their report names and converts a floating-point payment to whole
 * millionths.
 */
#include "game/ads/AdTypes.hpp"

#include <cmath>

namespace fb {

const char* ToString(AdType type) {
    switch (type) {
    case AdType::interstitial:
        return "interstitial";
    case AdType::rewarded:
        return "rewarded";
    case AdType::banner:
        return "banner";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

const char* ToString(AdResult result) {
    switch (result) {
    case AdResult::empty:
        return "empty";
    case AdResult::success:
        return "success";
    case AdResult::not_available:
        return "not_available";
    case AdResult::waited:
        return "waited";
    case AdResult::start:
        return "start";
    case AdResult::watched:
        return "watched";
    case AdResult::clicked:
        return "clicked";
    case AdResult::canceled:
        return "canceled";
    }
    return "?";
}

AdRevenue AdRevenue::FromDouble(double amount, std::string currency) {
    // Rounds rather than truncates: 0.0123456 becomes 12345.6 and is stored as 12346; halves round
    // away from zero.
    return {std::int64_t(std::llround(amount * 1e6)), std::move(currency)};
}

} // namespace fb
