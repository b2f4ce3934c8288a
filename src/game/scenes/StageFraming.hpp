#pragma once
// The battle camera on the screen the game runs on. The stage files frame each map for the design
// screen (1080 x 1920): the map, with what its nodes show, fills the band between the banner strip and
// the battle's HUD on its limiting axis and is centred on the other. The game frames the same box on
// whatever screen it runs on, so on the design screen it keeps the stage's camera, and a notch, a taller
// phone, a tablet or a window show the whole map clear of the HUD and the banner.

#include "engine/core/Math.hpp"
#include "game/battle/Stage.hpp"
#include "game/scenes/SceneLook.hpp"

namespace fb {

struct CameraPose {
    Vec3 Position;
    float Size = 0;
};

// The battle HUD in canvas units from the top of the screen: the progress bar, then the pause button
// under it (gap to its centre and its size), which reaches lowest.
constexpr float PauseButtonGap = 75;
constexpr float PauseButtonSize = 110;
float HudBottom(const SceneLook& look);

// The design screen the stage files frame their maps for.
constexpr Vec2 DesignScreen{1080, 1920};

// The part of a screen (pixels, origin bottom-left) the map may use: above the banner strip's top
// (bannerTop, pixels), below the HUD (which sits inside the safe area) and inside the safe area's
// sides, each less the look's map margin.
Rect BattleBand(Vec2 screen, Rect safeArea, float bannerTop, const SceneLook& look);

// The camera that fits the stage's map, its land's shadow (shadowOffset, world units) and what its nodes
// show (nodeExtent: side, below, above, in view units) into `band` of a screen, centred; the stage's
// own camera when the band or the map is empty.
CameraPose FrameStage(const Stage& stage, Vec2 screen, Rect band, Vec3 nodeExtent, Vec2 shadowOffset);

// The widest camera size at `pose` whose view on a screen of that aspect (width over height) shows
// nothing beyond the box around the stage's regions and the land drawn around them: the stage files cut
// that land straight where the widest screen they are made for stops, so a view past the box would show
// straight coasts with sea beyond. 0 when the pose stands outside the box.
float LargestSizeOnLand(const Stage& stage, const CameraPose& pose, Vec3 cameraAngle, float aspect);

} // namespace fb
