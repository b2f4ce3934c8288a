#pragma once
// The player's answer to the data consent, as the ad layer reads it. "GDRP" holds 1 once the consent is
// given; "GDRPDeclined" holds 1 once it is declined (the two are written together, so at most one is
// set). Ads are personalised only while the consent is given; before any answer, and after a decline,
// they are not. Every change is told to the ad layer at once.

#include "engine/core/Event.hpp"

namespace fb {

class AdConsent {
public:
    static constexpr const char* AcceptedKey = "GDRP";
    static constexpr const char* DeclinedKey = "GDRPDeclined";

    // Consent given: "GDRP" is exactly 1.
    static bool Accepted();
    static bool Declined();
    // Answered either way: the consent panel stops asking.
    static bool Answered() { return Accepted() || Declined(); }
    // Given and not declined (a store holding both reads as declined).
    static bool PersonalisedAds() { return Accepted() && !Declined(); }
    // Stores the answer (true: given, false: declined) and raises Changed with PersonalisedAds().
    static void Record(bool accepted);
    static Event<bool>& Changed();
};

} // namespace fb
