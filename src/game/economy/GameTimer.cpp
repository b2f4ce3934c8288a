#include "game/economy/GameTimer.hpp"

#include <optional>

#include "engine/core/DateTime.hpp"
#include "engine/core/Math.hpp"
#include "engine/storage/Stores.hpp"

namespace fb {

int GameTimer::GetHoursSinceLastTime(const std::string& bonusName) {
    const std::string key = KeyPrefix + bonusName;
    DateTime now = Clock::Now();
    // The stamp is written in one fixed form, so it reads back the same whatever the machine's regional
    // settings; anything else found under the key is taken for the present moment.
    std::optional<DateTime> last = DateTime::Parse(Settings::GetString(key, now.ToIso()));
    DateTime from = last && last->IsValid() ? *last : now;
    long long hours = (now.ToSeconds() - from.ToSeconds()) / 3600;
    Settings::SetString(key, now.ToIso());
    return SaturateToInt(hours);
}

} // namespace fb
