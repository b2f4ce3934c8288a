/*
 * Keeps the consent answer as two settings flags and notifies the listeners registered with the
 * current services.
 */
#include "game/ads/AdConsent.hpp"

#include "engine/core/Services.hpp"
#include "engine/storage/Stores.hpp"

namespace fb {

namespace {
struct ConsentEvents {
    Event<bool> Changed;
};
} // namespace

bool AdConsent::Accepted() {
    return Settings::GetInt(AcceptedKey, 0) == 1;
}

bool AdConsent::Declined() {
    return Settings::GetInt(DeclinedKey, 0) == 1;
}

void AdConsent::Record(bool accepted) {
    Settings::SetInt(AcceptedKey, accepted ? 1 : 0);
    Settings::SetInt(DeclinedKey, accepted ? 0 : 1);
    // Raised after both writes, so a listener that reads the flags sees the new answer.
    Changed().Raise(PersonalisedAds());
}

Event<bool>& AdConsent::Changed() {
    return Services::Current().Get<ConsentEvents>().Changed;
}

} // namespace fb
