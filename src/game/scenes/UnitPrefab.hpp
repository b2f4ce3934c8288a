#pragma once
// Dresses the pooled units (a small flag ball with a shade and a death puff) and the drag lines.

#include <memory>

namespace fb {

class ArrowLine;
class Unit;
class World;
struct AnimatorController;
struct SceneLook;

// "Fly" while travelling; "Fight" pops the ball and shrinks it away while the unit dies.
std::shared_ptr<const AnimatorController> UnitAnimatorController(const SceneLook& look);
void DressUnit(World& world, Unit& unit, const SceneLook& look,
               const std::shared_ptr<const AnimatorController>& controller);
void DressArrow(World& world, ArrowLine& arrow, const SceneLook& look);

} // namespace fb
