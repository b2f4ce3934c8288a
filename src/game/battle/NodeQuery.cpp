#include "game/battle/NodeQuery.hpp"

#include "engine/core/Handle.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/TapAreas.hpp"

namespace fb {

namespace {
struct LastMainCamera {
    Handle<fb::Camera> Camera;
};
} // namespace

Vec3 NodeQuery::PointerWorld() {
    // The input asks every frame; finding the main camera scans every component of the scene, so the
    // last one found is kept while it is still the active main camera.
    Handle<Camera>& last = Services::Current().Get<LastMainCamera>().Camera;
    Camera* camera = last.Get();
    if (!camera || !camera->IsMain() || !camera->IsActive()) {
        camera = Camera::Main();
        last = camera ? camera->GetHandle<Camera>() : Handle<Camera>();
    }
    return camera ? camera->ScreenToWorld(Input::PointerPosition()) : Vec3{};
}

Node* NodeQuery::At(Vec3 world) {
    Node* ball = BallAt(world);
    return ball ? ball : RegionAt(world);
}

Node* NodeQuery::BallAt(Vec3 world) {
    // A ray of zero direction is a point test; its 900 units of reach cover every collider of the map.
    Collider2D* hit = Physics2D::Current().OverlapPoint(world.XY(), LayerMask);
    return hit ? hit->Object().GetComponent<Node>() : nullptr;
}

Node* NodeQuery::RegionAt(Vec3 world) {
    const TapAreas* areas = TapAreas::Current();
    return areas ? areas->RegionAt(world.XY()) : nullptr;
}

} // namespace fb
