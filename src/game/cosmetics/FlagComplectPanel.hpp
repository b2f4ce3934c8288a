#pragma once
// The flag set offer: three locked bodies, chosen with the persisted seed, all unlocked for one
// rewarded ad.

#include <array>
#include <vector>

#include "engine/core/Handle.hpp"
#include "game/ui/PopUpWindow.hpp"

namespace fb {

class FlagContainer;
class Image;
class SkinUnlocker;

class FlagComplectPanel : public PopUpWindow {
public:
    static constexpr const char* RewardPlacement = "open_flags_complect";

    // Scene-set: at most three images.
    void SetParts(std::vector<Handle<Image>> ballFlags, Handle<SkinUnlocker> unlocker,
                  Handle<FlagContainer> flags) {
        _ballFlags = std::move(ballFlags);
        _unlocker = unlocker;
        _flags = flags;
    }
    const std::array<int, 3>& BallsId() const { return _ballsId; }

    bool TryOpen() override;
    // The offer's ad button.
    void OpenWithReward();
    // Unlocks the three bodies on offer; the last one really unlocked ends up selected.
    void OpenSkins();

private:
    std::vector<Handle<Image>> _ballFlags;
    Handle<SkinUnlocker> _unlocker;
    Handle<FlagContainer> _flags;
    std::array<int, 3> _ballsId{};
};

} // namespace fb
