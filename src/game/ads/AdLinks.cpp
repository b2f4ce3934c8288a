/*
 * Gathers handles to whichever broker and SDK exist at the call, leaving the handle of a missing
 * one empty.
 */
#include "game/ads/AdLinks.hpp"

#include "game/ads/AdsWork.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

AdLinks AdLinks::Current() {
    AdLinks links;
    if (AdsWork* broker = AdsWork::Manager()) {
        links.Broker = broker->GetHandle<AdsWork>();
    }
    if (MaxSdk* sdk = MaxSdk::Instance()) {
        links.Sdk = sdk->GetHandle<MaxSdk>();
    }
    return links;
}

} // namespace fb
