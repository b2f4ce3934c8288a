// Any bytes given to the replay parser give a replay or a clean error; a replay read back from what it
// writes writes the same again, and each battle command it holds reads back as its own text form.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/scenario/Replay.hpp"
#include "game/battle/BattleCommand.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fb::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fb::ReplayError error;
    std::optional<fb::Replay> replay = fb::ParseReplay(text, &error);
    if (!replay) {
        // A refusal always says what is wrong.
        if (error.Message.empty() || error.Line < 0) {
            std::abort();
        }
        return 0;
    }
    if (replay->EndFrame > fb::Replay::MaxFrames || replay->ScreenWidth < 64 || replay->ScreenHeight < 64) {
        std::abort();
    }
    const std::string written = replay->Write();
    std::optional<fb::Replay> again = fb::ParseReplay(written, &error);
    if (!again || again->Write() != written) {
        std::abort();
    }
    for (const fb::ReplayCommand& command : replay->Commands) {
        if (auto parsed = fb::BattleCommand::Parse(command.Text);
            parsed && parsed->ToText() != command.Text) {
            std::abort();
        }
    }
    return 0;
}
