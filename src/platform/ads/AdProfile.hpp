#pragma once
// How the simulated ad networks answer a run (--ads): every load fills, none does, loads take long,
// fills come and go at random, or every rewarded viewer leaves before the reward.

#include <optional>
#include <string_view>

namespace fb {

enum class AdProfile { Fill, NoFill, Slow, Flaky, Cancel };

// "fill", "no-fill", "slow", "flaky", "cancel"; nullopt for anything else.
std::optional<AdProfile> ParseAdProfile(std::string_view name);
const char* ToString(AdProfile profile);
// The profile of the running engine (Fill when none is set or the engine has none).
AdProfile CurrentAdProfile();

} // namespace fb
