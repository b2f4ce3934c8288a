#pragma once
// Dresses the pooled units (a small outlined flag ball with a shade, a trail and a death puff) and the
// drag lines.

#include <memory>

namespace fb {

class ArrowLine;
class Unit;
class World;
struct AnimatorController;
struct SceneLook;

// "Fly" while travelling; "Fight" pops the ball and shrinks it away while the unit dies.
std::shared_ptr<const AnimatorController> UnitAnimatorController(const SceneLook& look);
// poolIndex: the unit's place in its pool, which picks its lane.
void DressUnit(World& world, Unit& unit, int poolIndex, const SceneLook& look,
               const std::shared_ptr<const AnimatorController>& controller);
void DressArrow(World& world, ArrowLine& arrow, const SceneLook& look);

} // namespace fb
