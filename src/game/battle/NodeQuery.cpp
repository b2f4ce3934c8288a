#include "game/battle/NodeQuery.hpp"

#include "engine/Camera.hpp"
#include "engine/Input.hpp"
#include "engine/Physics2D.hpp"
#include "engine/SceneObject.hpp"
#include "game/battle/Node.hpp"

namespace fb {

Vec3 NodeQuery::PointerWorld() {
    Camera* camera = Camera::Main();
    return camera ? camera->ScreenToWorld(Input::PointerPosition()) : Vec3{};
}

Node* NodeQuery::At(Vec3 world) {
    // A ray of zero direction is a point test; its 900 units of reach cover every collider of the map.
    Collider2D* hit = Physics2D::Current().OverlapPoint(world.XY(), LayerMask);
    return hit ? hit->Object().GetComponent<Node>() : nullptr;
}

} // namespace fb
