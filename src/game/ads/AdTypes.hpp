#pragma once
// The kinds of ad, the outcomes an adapter records for a request, and what an impression paid. The
// analytics report the enumerations by these exact names.

#include <cstdint>
#include <string>

namespace fb {

enum class AdType : std::int32_t { interstitial = 0, rewarded = 1, banner = 2 };

// not_available and waited are part of the vocabulary of the reports but never recorded.
enum class AdResult : std::int32_t {
    empty = 0,
    success = 1,
    not_available = 2,
    waited = 3,
    start = 4,
    watched = 5,
    clicked = 6,
    canceled = 7
};

const char* ToString(AdType type);
const char* ToString(AdResult result);

// An amount of money kept exactly, in millionths of the currency unit.
struct AdRevenue {
    std::int64_t Micros = 0;
    std::string Currency = "USD";

    // A network's floating-point figure, rounded to the nearest millionth.
    static AdRevenue FromDouble(double amount, std::string currency);
    double Amount() const { return double(Micros) / 1e6; }
    bool operator==(const AdRevenue&) const = default;
};

} // namespace fb
