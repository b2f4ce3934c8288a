#pragma once
// The battle camera under the player's fingers. A map whose counts or tap areas would come out smaller
// than the readability minimums when it is shown whole starts closer in, round the player's first node,
// and the player moves about it: a drag that starts anywhere but on one of the player's own nodes (their
// ball or their region) or on the HUD, the banner or a panel pans, and the wheel or two fingers zoom, never
// further out than the minimums allow nor past the whole map, never closer in than a few times that. The band
// of the screen the map is framed in (between the HUD and the banner) stays over the map: on an axis where
// the map is wider than the band, the band never passes its edge; where it is narrower, the map stays centred
// in it.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "game/scenes/StageFraming.hpp"

namespace fb {

class Camera;
class Node;
struct SceneLook;

// What every node of a battle must show at least, in dp (1 dp is a pixel of a 160 dpi screen): its count
// at this text size (the font's size, the digits about three quarters of it), and a disc of this diameter
// that a press can land in and count as the node.
struct ReadabilityMinimums {
    static constexpr float CountTextDp = 12;
    static constexpr float TapAreaDp = 32;
};

// What the minimums ask of the camera for these nodes.
struct Readability {
    float CountTextWorld = 0;   // the count's font size on the map
    float SmallestTapWorld = 0; // the smallest tap disc's diameter on the map
    // The largest camera size (half the visible height, world units) at which both minimums hold on a
    // screen of this height in pixels and density (pixels per dp).
    float LargestSize(float screenHeight, float density) const;
};
Readability ReadabilityOf(const std::vector<Node*>& nodes, const SceneLook& look);

class BattleZoom : public Component {
public:
    // How much closer than the furthest view the player may zoom.
    static constexpr float MaxZoomIn = 3;

    // What the minimums ask of the battle's nodes, the point to open round and the map's box on the
    // ground with what its nodes show.
    void Prepare(Readability readability, Vec2 startAt, Rect map);
    // For the screen as it is now: the whole-map framing and the band of the screen it fills (pixels).
    // Gives the view to show: the whole map, or, where the minimums ask for it, the furthest view they
    // allow, round the start the first time and round what the screen showed at a later change.
    CameraPose Fit(CameraPose whole, Rect band);
    // The size and place the battle opens at (the opening zoom ends there).
    CameraPose StartPose() const { return _start; }
    CameraPose WholePose() const { return _whole; }
    Rect Band() const { return _band; }
    Rect MapBox() const { return _map; }
    bool StartsCloser() const { return _start.Size < _whole.Size - 1e-4f; }
    float LargestSize() const { return _largest; }
    float SmallestSize() const { return _largest / MaxZoomIn; }
    bool Panning() const { return _panning; }

protected:
    void OnFrame() override;

private:
    // Where the camera at this position and its current size keeps the band over the map.
    Vec3 Clamped(Camera& camera, Vec3 position) const;

    Readability _readability;
    Vec2 _startAt;
    bool _fitted = false;
    CameraPose _whole, _start;
    Rect _band, _map;
    float _largest = 0;
    bool _panning = false;
    Vec2 _lastPointer;
};

} // namespace fb
