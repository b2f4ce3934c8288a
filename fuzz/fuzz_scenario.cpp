// Any bytes given to the scenario parser give steps or a clean error with a line number.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/scenario/Scenario.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fb::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    fb::ScenarioError error;
    // A called file is never read: what the fuzzer writes must not reach the disk.
    auto scenario = fb::ParseScenario(
        text, "fuzz.scn", &error, [](const std::filesystem::path&) { return std::optional<std::string>(); });
    if (!scenario) {
        // A failure always names a line of the input and says what is wrong.
        if (error.Line < 1 || error.Message.empty()) {
            std::abort();
        }
        return 0;
    }
    for (const auto& step : scenario->Steps) {
        if (step.Line < 1 || step.Seconds < 0) {
            std::abort();
        }
    }
    return 0;
}
