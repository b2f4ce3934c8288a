#pragma once
// The run's ad broker and mediation SDK as a scene hands them to the ad-driven parts it places. Either
// may be empty: a scene opened on its own has no ad layer, and the parts then show nothing loaded.

#include "engine/core/Handle.hpp"

namespace fb {

class AdsWork;
class MaxSdk;

struct AdLinks {
    Handle<AdsWork> Broker;
    Handle<MaxSdk> Sdk;

    // The live broker and SDK; the scenes ask once when they are built and hand the result on.
    static AdLinks Current();
};

} // namespace fb
