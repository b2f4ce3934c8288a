#include "game/scenes/PoolDresser.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "game/battle/ArrowLine.hpp"
#include "game/battle/PoolUnits.hpp"
#include "game/scenes/ArrowLineView.hpp"
#include "game/scenes/UnitPrefab.hpp"

namespace fb {

namespace {
// The input makes its line when it is created and the line pool on its first frame; a few frames'
// scans see both.
constexpr int ArrowScanFrames = 3;
} // namespace

PoolDresser::PoolDresser(SceneLook look)
    : _look(std::move(look)), _unitController(UnitAnimatorController(_look)) {}

void PoolDresser::OnFrame() {
    if (PoolUnits* pool = PoolUnits::Instance()) {
        for (; _dressedUnits < pool->Size(); ++_dressedUnits) {
            if (Unit* unit = pool->UnitAt(_dressedUnits)) {
                DressUnit(GetWorld(), *unit, _dressedUnits, _look, _unitController);
            }
        }
    }
    if (_arrowScans < ArrowScanFrames) {
        ++_arrowScans;
        DressArrows();
    }
}

void PoolDresser::DressArrows() {
    for (ArrowLine* arrow : GetWorld().FindObjectsOfType<ArrowLine>(true)) {
        if (!arrow->Object().GetComponent<ArrowLineView>()) {
            DressArrow(GetWorld(), *arrow, _look);
        }
    }
}

} // namespace fb
