#include "game/analytics/AppMetricSkinTrack.hpp"

#include <string>

#include "platform/EventsService.hpp"

namespace fb {

void AppMetricSkinTrack::UnlockNewSkin(SkinType skinType) {
    std::string type(ToString(skinType));
    AnalyticsParams params;
    // Rarity and unlock type are the same for every skin, however it was obtained.
    params.Add("skin_type", type)
        .Add("skin_name", "new_" + type)
        .Add("skin_rarity", std::string("common"))
        .Add("unlock_type", std::string("random_currency"));
    EventsService::ReportEvent("skin_unlock", params);
}

} // namespace fb
