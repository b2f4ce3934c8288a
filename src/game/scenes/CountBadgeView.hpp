#pragma once
// Keeps a node's count readable: the dark badge widens with the number of digits, sits just under the
// ball whatever its size, and pops when the node changes hands.

#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/FillPattern.hpp"

namespace fb {

class Node;
class RegionRenderer;

struct CountBadgeLook {
    // Badge size for one or two digits, node-local units; each further digit adds DigitWidth.
    Vec2 Size{0.36f, 0.25f};
    float DigitWidth = 0.1f;
    // Ball radius per unit of the main ball's scale, and the gap kept between ball and badge.
    float BallRadius = 10;
    float Gap = 0.02f;
    float LabelScale = 0.02f;
    float PopScale = 1.4f;
    float PopSeconds = 0.3f;
};

class CountBadgeView : public Component {
public:
    CountBadgeView(Handle<SceneObject> badge, Handle<SceneObject> label, float badgeSpriteWidth,
                   CountBadgeLook look)
        : _badge(badge), _label(label), _spriteWidth(badgeSpriteWidth), _look(look) {}

    // The badge's place and size for a count and a main-ball scale, node-local.
    static Vec2 Centre(const CountBadgeLook& look, float ballScale);
    static Vec2 Size(const CountBadgeLook& look, int count);
    // Starts the pop (a capture).
    void Pop() { _popT = 0; }
    // Marks over the badge in its owner's pattern: the source gives them for the node's fraction and
    // the badge's height in world units.
    void SetPattern(Handle<RegionRenderer> marks,
                    std::function<FillPattern(int fraction, float height)> source) {
        _marks = marks;
        _patternSource = std::move(source);
    }
    // The badge's colour for the node's fraction (clear colours); without one it keeps its own.
    void SetTintSource(std::function<Color(int fraction)> source) {
        _tintSource = std::move(source);
        Place();
    }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Place();

    Handle<SceneObject> _badge, _label;
    float _spriteWidth;
    CountBadgeLook _look;
    float _popT = -1;
    Handle<RegionRenderer> _marks;
    std::function<FillPattern(int, float)> _patternSource;
    std::function<Color(int)> _tintSource;
};

} // namespace fb
