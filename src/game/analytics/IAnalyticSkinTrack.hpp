#pragma once
// Reports a newly unlocked skin to analytics; sits on the same object as the unlocker.

#include "game/analytics/SkinType.hpp"

namespace fb {

class IAnalyticSkinTrack {
public:
    virtual ~IAnalyticSkinTrack() = default;
    virtual void UnlockNewSkin(SkinType skinType) = 0;
};

} // namespace fb
