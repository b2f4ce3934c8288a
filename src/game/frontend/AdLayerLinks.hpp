#pragma once
// What the start-up needs of the ad layer and the publisher's terms: the mediation SDK's initialised
// notice, the terms-accepted notice, whether the ad broker's process-wide manager exists, and the
// broker's initialisation. The start-up scene fills it from the ad layer; tests fill it by hand. An
// event left empty is never raised.

#include <functional>

#include "engine/core/Event.hpp"

namespace fb {

struct AdLayerLinks {
    Event<>* SdkInitialised = nullptr;
    // Whether the SDK has already initialised: a one-time notice raised before the loader listened
    // would otherwise be missed and hold the start-up for ever.
    std::function<bool()> SdkAlreadyInitialised;
    Event<>* TermsAccepted = nullptr;
    std::function<bool()> BrokerExists;
    std::function<void()> InitBroker;
};

} // namespace fb
