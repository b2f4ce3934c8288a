#pragma once
// Whole seconds since the last end-of-stage ad request closed or the last win bonus was granted. One
// live instance counts in real time for the whole run; later copies remove their own object.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class TimeSinceLastAds : public Component {
public:
    static constexpr int StartValue = 1000;

    // The count of the running engine. Starts high so that the first interstitial of a run is never
    // held back; never persisted.
    static int& Sec();

    // The counting instance, or nullptr before the first one's first frame.
    static TimeSinceLastAds* Instance();

protected:
    void OnFirstFrame() override;

private:
    Routine Count();
};

} // namespace fb
