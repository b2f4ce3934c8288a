#pragma once
// The world map the menu stands on: the land, its inland seas and a graticule, in map units, laid over
// the sea of the menu's camera and scaled to cover the camera's view whatever the screen's aspect. It
// never changes while the screen keeps its size, so the renderer keeps it under the menu for free.

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/DataFile.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class Camera;
class World;
class SceneObject;
struct SceneLook;

struct MenuMapShape {
    // The map's extent, map units: the lower left and the upper right corner.
    Vec2 Min{-1, -1};
    Vec2 Max{1, 1};
    std::vector<std::vector<Vec2>> Land;
    std::vector<std::vector<Vec2>> Lakes;
    std::vector<std::vector<Vec2>> Graticule;

    static bool Read(const DataFile& file, MenuMapShape& out, std::string* error);
    // A missing or damaged file logs and gives an empty map (the menu then shows its plain sea).
    static MenuMapShape Load(const std::string& assetPath);
};

// Keeps its object centred on the camera's view and scaled so a box (local units) covers the view: the
// box's aspect is kept, and what overflows on the longer side is cut.
class CoverView : public Component {
public:
    void SetCamera(Handle<Camera> camera) { _camera = camera; }
    void SetBox(Vec2 min, Vec2 max) {
        _min = min;
        _max = max;
    }
    // The scale that makes a box of this size cover a view of that size.
    static float CoverScale(Vec2 box, Vec2 view);

protected:
    void OnFirstFrame() override { Follow(); }
    void OnAfterFrame() override { Follow(); }

private:
    void Follow();

    Handle<Camera> _camera;
    Vec2 _min{-1, -1};
    Vec2 _max{1, 1};
};

// The map under everything the camera draws; nullptr when the map is empty.
SceneObject* AddMenuMap(World& world, Camera& camera, const MenuMapShape& shape, const SceneLook& look);

} // namespace fb
