/*
 * Computes where the battle camera stands and how much it shows, as pure functions of the stage,
 * the look and the screen. BattleBand turns pixels into the free rectangle, FrameStage fits the
 * map's box into that rectangle, and LargestSizeOnLand then takes the resulting pose and limits
 * how far out a zoom may start. Both camera functions measure in view space, with the camera at
 * the origin, so a box side's coordinate is its distance from the view's centre.
 */
#include "game/scenes/StageFraming.hpp"

#include <algorithm>

namespace fb {

float HudBottom(const SceneLook& look) {
    return look.ProgressTop + look.ProgressHeight + PauseButtonGap + PauseButtonSize / 2;
}

Rect BattleBand(Vec2 screen, Rect safeArea, float bannerTop, const SceneLook& look) {
    // The HUD's canvas fits the screen: its width on tall screens, its height on wide ones.
    float canvasScale = std::min(screen.x / DesignScreen.x, screen.y / DesignScreen.y);
    float margin = look.MapMargin * canvasScale;
    // With a safe area from 60 to 1820 on a screen 1920 high the inset is 100; the clamp keeps it
    // from going negative.
    float topInset = std::max(0.0f, screen.y - (safeArea.y + safeArea.height));
    float top = screen.y - topInset - HudBottom(look) * canvasScale - margin;
    float bottom = std::max(bannerTop, safeArea.y) + margin;
    return {safeArea.x + margin, bottom, safeArea.width - 2 * margin, top - bottom};
}

CameraPose FrameStage(const Stage& stage, Vec2 screen, Rect band, Vec3 nodeExtent, Vec2 shadowOffset) {
    CameraPose pose{stage.CameraPos, stage.ScreenSize};
    // These guards also protect the divisions by scale and pixelsPerUnit below.
    if (band.width <= 0 || band.height <= 0 || screen.y <= 0 || stage.MapScale.x <= 0) {
        return pose;
    }
    // The map's box in the stage camera's view.
    const Quat toView = Quat::Euler(stage.CameraAngle).Inverse();
    const float scale = stage.MapScale.x;
    auto view = [&](Vec2 local) {
        return toView.Rotate(Vec3{local.x * scale, local.y * scale, 0} - stage.CameraPos);
    };
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto cover = [&](float left, float bottom, float right, float top) {
        x0 = std::min(x0, left);
        y0 = std::min(y0, bottom);
        x1 = std::max(x1, right);
        y1 = std::max(y1, top);
    };
    for (const StageRegion& region : stage.States) {
        for (const auto& ring : region.Outline) {
            for (Vec2 p : ring) {
                Vec3 v = view(p);
                // The offset is in world units while view() multiplies by the map's scale, so it
                // is divided by that scale first.
                Vec3 shadow = view(p + shadowOffset * (1 / scale));
                cover(std::min(v.x, shadow.x), std::min(v.y, shadow.y), std::max(v.x, shadow.x),
                      std::max(v.y, shadow.y));
            }
        }
        Vec3 n = view(region.Node);
        cover(n.x - nodeExtent.x, n.y - nodeExtent.y, n.x + nodeExtent.x, n.y + nodeExtent.z);
    }
    // Without any region the box keeps its inverted start values and fails this test, as does a
    // box with no width or height.
    if (!(x1 > x0 && y1 > y0)) {
        return pose;
    }
    // The tighter axis decides. A box of 10 x 12 units in a band of 1000 x 1500 pixels gives
    // min(100, 125) = 100 pixels per unit, and on a screen 1920 high a size of 9.6, half the
    // visible height.
    float pixelsPerUnit = std::min(band.width / (x1 - x0), band.height / (y1 - y0));
    pose.Size = screen.y / (2 * pixelsPerUnit);
    // The camera moves in its own plane until the box's centre shows at the band's centre.
    Vec2 bandCentre = (band.Center() - screen * 0.5f) * (1 / pixelsPerUnit);
    // The camera moves against the wanted offset: with the box's centre at y 2 and the band's
    // centre 1 unit above the screen's, it moves up by 1.
    Vec2 shift = Vec2{(x0 + x1) / 2, (y0 + y1) / 2} - bandCentre;
    pose.Position = stage.CameraPos + Quat::Euler(stage.CameraAngle).Rotate({shift.x, shift.y, 0});
    return pose;
}

float LargestSizeOnLand(const Stage& stage, const CameraPose& pose, Vec3 cameraAngle, float aspect) {
    if (aspect <= 0) {
        return 0;
    }
    // The camera turns about its X axis only, so the box's sides stay the view's rows and columns.
    const Quat toView = Quat::Euler(cameraAngle).Inverse();
    const float scale = stage.MapScale.x;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto cover = [&](Vec2 local) {
        Vec3 v = toView.Rotate(Vec3{local.x * scale, local.y * scale, 0} - pose.Position);
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    };
    for (const StageRegion& region : stage.States) {
        for (const auto& ring : region.Outline) {
            std::for_each(ring.begin(), ring.end(), cover);
        }
    }
    for (const auto& ring : stage.Land) {
        std::for_each(ring.begin(), ring.end(), cover);
    }
    // Half the view's width is size times aspect, hence the division for the sides. Sides at -9
    // and 12, -14 and 15 with aspect 0.5 give min(18, 24, 14, 15) = 14.
    const float size = std::min({-x0 / aspect, x1 / aspect, -y0, y1});
    return std::max(0.0f, size);
}

} // namespace fb
