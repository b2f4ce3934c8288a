#pragma once
// What a drag is about to do, drawn while the finger is down: a ring on every selected ball (several
// rings when the gather gesture has picked up several), a white ring on the ball under the finger, and
// at the arrow's tip the number of units that will leave.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Sprite.hpp"

namespace fb {

class ControlSystem;
class MultiControlSystem;
class Node;
class SpriteRenderer;
class WorldText;

struct DragLook {
    float CharacterScale = 7.8f;
    SpritePtr Ring, Badge;
    float RingScale = 1.25f;
    Color TargetRing{1, 1, 1, 0.95f};
    Color BadgeColor{0.08f, 0.1f, 0.15f, 0.85f};
    Color TextColor{1, 1, 1, 1};
    float FontSize = 0.3f;
    Vec2 CountOffset{0, 0.32f};
    int Order = 21;
    // Rings made up front; a gather over more balls than this rings the first ones.
    int Rings = 12;
    // A ball joining a gather pops its ring this much larger, settling over JoinPopSeconds.
    float JoinPop = 0.4f;
    float JoinPopSeconds = 0.25f;
};

class DragView : public Component {
public:
    explicit DragView(DragLook look) : _look(std::move(look)) {}

    // The units a send from these nodes takes away now: all but one of each.
    static int UnitsLeaving(const std::vector<Node*>& sources);
    // Shown while a drag is on (tests and screenshots).
    int ShownCount() const { return _shownCount; }

protected:
    void OnCreate() override;
    void OnAfterFrame() override;

private:
    void Ring(std::size_t index, Node* node, Color color, float pulse);
    void Hide();

    struct Joined {
        Handle<fb::Node> Node;
        double At = 0;
    };

    DragLook _look;
    // Kept between frames so a held drag allocates nothing.
    std::vector<Node*> _sources;
    std::vector<Joined> _joined;
    std::vector<Handle<SpriteRenderer>> _rings;
    Handle<SpriteRenderer> _badge;
    Handle<WorldText> _count;
    Handle<ControlSystem> _single;
    Handle<MultiControlSystem> _multi;
    bool _lookedUp = false;
    bool _shown = true;
    int _shownCount = -1;
};

} // namespace fb
