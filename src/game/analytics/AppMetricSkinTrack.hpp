#pragma once
// Reports every newly unlocked hat, face or flag as "skin_unlock" to the events service; sits on the
// skin unlocker's object, which finds it there.

#include "engine/core/Component.hpp"
#include "game/analytics/IAnalyticSkinTrack.hpp"

namespace fb {

class AppMetricSkinTrack : public Component, public IAnalyticSkinTrack {
public:
    void UnlockNewSkin(SkinType skinType) override;
};

} // namespace fb
