#pragma once
// Keeps the battle camera framing the stage for the screen as it is. The stage is framed when the battle
// is built and again whenever the screen's size, its safe area or the banner's strip change (a window
// resized, maximised or turned full screen, a phone rotated): the map stays whole between the banner and
// the HUD at every size and aspect, unless the camera's zoom (BattleZoom) picks a closer view where the
// whole map would leave its counts too small to read. While the opening zoom runs it aims at the new
// framing.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "game/scenes/SceneLook.hpp"

namespace fb {

class Camera;

class StageFramer : public Component {
public:
    explicit StageFramer(const SceneLook& look) : _look(look) {}

    // Frames the stage for the screen now and returns the camera size the framing gives.
    float Frame();

protected:
    void OnFrame() override;

private:
    // What a framing depends on: the screen's size, its safe area and the banner strip's top (pixels).
    struct ScreenKey {
        Vec2 Size;
        Rect SafeArea;
        float BannerTop = 0;
        bool Same(const ScreenKey& o) const;
    };
    static ScreenKey Current();

    SceneLook _look;
    ScreenKey _framedFor;
};

} // namespace fb
