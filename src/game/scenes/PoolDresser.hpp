#pragma once
// Dresses what the battle's pools make on their own: every unit as soon as the unit pool holds it
// (the pool grows during play) and the drag lines once the input and the line pool have made them.

#include <memory>

#include "engine/core/Component.hpp"
#include "game/scenes/SceneLook.hpp"

namespace fb {

struct AnimatorController;

class PoolDresser : public Component {
public:
    explicit PoolDresser(SceneLook look);

protected:
    void OnFrame() override;

private:
    void DressArrows();

    SceneLook _look;
    std::shared_ptr<const AnimatorController> _unitController;
    int _dressedUnits = 0;
    int _arrowScans = 0;
};

} // namespace fb
