#include "game/scenes/BattleZoom.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UiPointer.hpp"
#include "game/battle/CamIn.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/NodeQuery.hpp"
#include "game/battle/TapAreas.hpp"
#include "game/scenes/SceneLook.hpp"

namespace fb {

float Readability::LargestSize(float screenHeight, float density) const {
    // A world unit is screenHeight / (2 size) pixels, a dp is density pixels.
    const float perDp = screenHeight / (2 * std::max(density, 1e-3f));
    float size = INFINITY;
    if (CountTextWorld > 0) {
        size = std::min(size, CountTextWorld * perDp / ReadabilityMinimums::CountTextDp);
    }
    if (SmallestTapWorld > 0) {
        size = std::min(size, SmallestTapWorld * perDp / ReadabilityMinimums::TapAreaDp);
    }
    return size;
}

Readability ReadabilityOf(const std::vector<Node*>& nodes, const SceneLook& look) {
    Readability r;
    const TapAreas* areas = TapAreas::Current();
    float smallest = INFINITY;
    for (const Node* node : nodes) {
        // The count label carries the look's label scale under the node's own.
        const float text = std::fabs(node->Object().LocalScale().y) * look.LabelScale * look.TextScale() *
                           look.LabelFontSize;
        r.CountTextWorld = r.CountTextWorld > 0 ? std::min(r.CountTextWorld, text) : text;
        if (areas) {
            if (float tap = areas->TapDiameter(*node); tap > 0) {
                smallest = std::min(smallest, tap);
            }
        }
    }
    r.SmallestTapWorld = std::isfinite(smallest) ? smallest : 0;
    return r;
}

void BattleZoom::Prepare(Readability readability, Vec2 startAt, Rect map) {
    _readability = readability;
    _startAt = startAt;
    _map = map;
}

CameraPose BattleZoom::Fit(CameraPose whole, Rect band) {
    Camera* camera = Object().GetComponent<Camera>();
    if (_fitted && camera) {
        // A later change of the screen keeps what the middle of the band showed.
        _startAt = camera->ScreenToWorld(_band.Center()).XY();
    }
    _fitted = true;
    _whole = whole;
    _band = band;
    _largest = std::min(whole.Size, _readability.LargestSize(float(Screen::Height()), Screen::Density()));
    _start = {whole.Position, _largest};
    if (camera && StartsCloser()) {
        // Round the start: the whole-map camera at the start's size, moved so the start is in the middle
        // of the band, then kept over the map.
        const Vec3 keepPosition = camera->Object().Position();
        const float keepSize = camera->OrthographicSize();
        camera->SetOrthographicSize(_start.Size);
        camera->Object().SetPosition(whole.Position);
        const Vec2 seen = camera->ScreenToWorld(_band.Center()).XY();
        _start.Position = Clamped(*camera, whole.Position + Vec3{_startAt - seen, 0});
        camera->SetOrthographicSize(keepSize);
        camera->Object().SetPosition(keepPosition);
    }
    return _start;
}

Vec3 BattleZoom::Clamped(Camera& camera, Vec3 position) const {
    // What the band shows on the ground from here (an orthographic camera moved by d on the ground
    // shows the ground moved by d).
    const Vec3 keep = camera.Object().Position();
    camera.Object().SetPosition(position);
    const Vec2 low = camera.ScreenToWorld({_band.x, _band.y}).XY();
    const Vec2 high = camera.ScreenToWorld({_band.x + _band.width, _band.y + _band.height}).XY();
    camera.Object().SetPosition(keep);
    auto along = [](float lo, float hi, float mapLo, float mapHi) {
        if (hi - lo >= mapHi - mapLo) {
            return (mapLo + mapHi - lo - hi) * 0.5f;
        }
        return lo < mapLo ? mapLo - lo : hi > mapHi ? mapHi - hi : 0.0f;
    };
    return position + Vec3{along(low.x, high.x, _map.x, _map.x + _map.width),
                           along(low.y, high.y, _map.y, _map.y + _map.height), 0};
}

void BattleZoom::OnFrame() {
    Camera* camera = Object().GetComponent<Camera>();
    if (!camera || Object().GetComponent<CamIn>()) {
        // The opening zoom owns the camera until it is over.
        _panning = false;
        return;
    }
    const Vec2 pointer = Input::PointerPosition();
    if (Input::PointerDown()) {
        // A press on one of the player's own nodes is a send, one on the HUD, the banner or a panel is
        // theirs; anywhere else it may move the map.
        const Node* node = NodeQuery::At(camera->ScreenToWorld(pointer));
        _panning = !(node && node->Fraction() == 0) && !UiPointer::Raycast(pointer);
        _lastPointer = pointer;
    }
    if (!Input::PointerHeld() || Input::PointerCancelled()) {
        _panning = false;
    }
    if (_panning && (pointer - _lastPointer).SqrLength() > 0) {
        // The ground under the finger stays under it.
        const Vec2 moved = (camera->ScreenToWorld(_lastPointer) - camera->ScreenToWorld(pointer)).XY();
        camera->Object().SetPosition(Clamped(*camera, camera->Object().Position() + Vec3{moved, 0}));
        _lastPointer = pointer;
    }
    if (const float factor = Input::ZoomFactor(); factor != 1) {
        const float size = camera->OrthographicSize();
        // Never further out than the furthest allowed (or than it is: the banner's fit may have eased
        // it out a little), never closer in than the nearest.
        const float next = std::clamp(size / factor, SmallestSize(), std::max(_largest, size));
        // The ground under the zoom's focus stays under it.
        const Vec2 focus = Input::ZoomFocus();
        const Vec3 before = camera->ScreenToWorld(focus);
        camera->SetOrthographicSize(next);
        const Vec2 moved = (before - camera->ScreenToWorld(focus)).XY();
        camera->Object().SetPosition(Clamped(*camera, camera->Object().Position() + Vec3{moved, 0}));
    }
}

} // namespace fb
