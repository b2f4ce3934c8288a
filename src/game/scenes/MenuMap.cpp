/*
 * Loads the outline of a map from a data file and draws it behind the menu, scaled to cover the
 * camera's view. Read turns the file into a MenuMapShape or rejects it, Load adds the logging and
 * the fallback to an empty shape, and AddMenuMap turns a shape into at most three renderer layers
 * under one object. That object's CoverView fits it again after each frame, so a change of the
 * screen's size is followed.
 */
#include "game/scenes/MenuMap.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RegionRenderer.hpp"
#include "game/scenes/SceneLook.hpp"

namespace fb {

namespace {

// Under everything else the menu's camera draws.
constexpr int MenuMapOrder = -100;

// A ring of fewer than three points is reported and left out, and reading goes on, so that one
// pass collects the problems of the whole list. The report still makes Read reject the file at the
// end.
std::vector<std::vector<Vec2>> ReadRings(const DataValue& list) {
    std::vector<std::vector<Vec2>> rings;
    for (const DataValue& ring : list.Items()) {
        std::vector<Vec2> points;
        for (const DataValue& p : ring.Items()) {
            points.push_back(p.ToVec2({}));
        }
        if (points.size() < 3) {
            ring.Problem("a ring needs three points");
            continue;
        }
        rings.push_back(std::move(points));
    }
    return rings;
}

} // namespace

bool MenuMapShape::Read(const DataFile& file, MenuMapShape& out, std::string* error) {
    const DataValue root = file.Root();
    // Everything is read into a local shape and moved to out only on success, so a rejected file
    // leaves out as it was.
    MenuMapShape s;
    s.Min = root.Required("min").ToVec2(s.Min);
    s.Max = root.Required("max").ToVec2(s.Max);
    // Written as a negated "greater than" so that a NaN corner is refused too.
    if (!(s.Max.x > s.Min.x && s.Max.y > s.Min.y)) {
        root.Problem("the box is empty");
    }
    s.Land = ReadRings(root.Required("land"));
    s.Lakes = ReadRings(root["lakes"]);
    s.Graticule = ReadRings(root["graticule"]);
    // Has to follow the last lookup, since a key read after this would still count as unread.
    file.CheckAllKeysRead();
    if (error) {
        *error = file.ProblemText();
    }
    if (file.HasProblems()) {
        return false;
    }
    out = std::move(s);
    return true;
}

// A missing file is a warning and a damaged one an error. Both give the default shape, whose empty
// Land makes AddMenuMap return nullptr.
MenuMapShape MenuMapShape::Load(const std::string& assetPath) {
    MenuMapShape shape;
    DataFile file = DataFile::Load(assetPath);
    if (!file.Found()) {
        Log::Warning("Menu map missing: " + assetPath);
        return {};
    }
    if (!Read(file, shape, nullptr)) {
        file.LogProblems(LogLevel::Error, "Menu map, plain sea shown: ");
        return {};
    }
    return shape;
}

// The larger ratio covers both directions, where the smaller would leave a bare strip. A 2 by 1
// box in a 4 by 3 view has ratios 2 and 3; scale 3 makes it 6 by 3, and 2 of the width is cut. A
// box without area gives 1 and avoids a division by zero.
float CoverView::CoverScale(Vec2 box, Vec2 view) {
    if (box.x <= 0 || box.y <= 0) {
        return 1;
    }
    return std::max(view.x / box.x, view.y / box.y);
}

void CoverView::Follow() {
    const Camera* camera = _camera.Get();
    if (!camera || Screen::Width() <= 0 || Screen::Height() <= 0) {
        return;
    }
    // The view is measured between two opposite screen corners at the object's own depth, and that
    // depth is kept when the object moves.
    const float z = Object().Position().z;
    const Vec3 low = camera->ScreenToWorld({0, 0}, z);
    const Vec3 high = camera->ScreenToWorld({float(Screen::Width()), float(Screen::Height())}, z);
    const Vec2 view{std::abs(high.x - low.x), std::abs(high.y - low.y)};
    const float scale = CoverScale(_max - _min, view);
    const Vec2 middle = (_min + _max) * 0.5f;
    // Scaling works about the object's origin, which need not be the box's middle, so the scaled
    // middle is subtracted. For a box from 0 to 2, scale 3 and a view centred on 5: 5 - 1 * 3 = 2,
    // and the box spans 2 to 8.
    const Vec3 at{(low.x + high.x) * 0.5f - middle.x * scale, (low.y + high.y) * 0.5f - middle.y * scale, z};
    // Set only when it moved: a new transform makes the renderer draw the map again.
    if (Object().Position() != at) {
        Object().SetPosition(at);
    }
    if (Object().LocalScale() != Vec3{scale, scale, 1}) {
        Object().SetLocalScale({scale, scale, 1});
    }
}

SceneObject* AddMenuMap(World& world, Camera& camera, const MenuMapShape& shape, const SceneLook& look) {
    if (shape.Land.empty()) {
        return nullptr;
    }
    SceneObject* map = world.CreateObject("MenuMap");
    auto* cover = map->AddComponent<CoverView>();
    cover->SetCamera(camera.GetHandle<Camera>());
    cover->SetBox(shape.Min, shape.Max);
    // Land, then the seas inside it, then the lines over both; each layer one renderer, kept by the
    // renderer under the menu as long as the screen keeps its size.
    auto layer = [&](const char* name, const std::vector<std::vector<Vec2>>& rings, Color fill,
                     std::optional<Color> border, float borderWidth, int order) {
        if (rings.empty()) {
            return;
        }
        SceneObject* o = world.CreateObject(name, map);
        auto* renderer = o->AddComponent<RegionRenderer>();
        renderer->SetRings(rings);
        renderer->SetFillColor(fill);
        renderer->SetBorderColor(border);
        renderer->SetBorderWidth(borderWidth);
        renderer->SetSortingOrder(order);
        renderer->SetBackdrop(true);
    };
    // The orders are -100, -99 and -98, which puts the lakes over the land and the lines over
    // both.
    layer("Land", shape.Land, look.MenuLand, look.MenuCoast, look.MenuCoastWidth, MenuMapOrder);
    // Lakes are not holes in the land: they are painted over it in the menu's background colour.
    layer("Lakes", shape.Lakes, look.MenuBackground, look.MenuCoast, look.MenuCoastWidth, MenuMapOrder + 1);
    layer("Graticule", shape.Graticule, look.MenuGraticule, look.MenuGraticule, 0, MenuMapOrder + 2);
    return map;
}

} // namespace fb
