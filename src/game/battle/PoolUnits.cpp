#include "game/battle/PoolUnits.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"

namespace fb {

namespace {
Handle<PoolUnits>& RunningPool() {
    return Services::Current().Instance<PoolUnits>();
}
} // namespace

PoolUnits* PoolUnits::Instance() {
    return RunningPool().Get();
}

IUnit* PoolUnits::GetUnit() {
    PoolUnits* pool = Instance();
    return pool ? pool->GetLocalUnit() : nullptr;
}

bool PoolUnits::IsAnyActiveUnit(int playerFrac) {
    PoolUnits* pool = Instance();
    return pool && pool->IsAnyActiveUnitLocal(playerFrac);
}

void PoolUnits::OnFirstFrame() {
    RunningPool() = GetHandle<PoolUnits>();
    _units.clear();
    _units.reserve(std::size_t(_unitCount) + 20);
    if (Camera* camera = Camera::Main()) {
        _cameraAngle = camera->Object().Rotation();
    }
    for (int i = 0; i < _unitCount; ++i) {
        AddUnit();
    }
}

void PoolUnits::AddUnit() {
    Unit* unit = Unit::Create(GetWorld(), _template, &Object(), _cameraAngle);
    _units.push_back(unit->GetHandle<Unit>());
    unit->Disable();
}

IUnit* PoolUnits::GetLocalUnit() {
    if (_units.empty()) {
        return nullptr;
    }
    // The cycle runs over every unit the pool holds, so a unit added while its slot was busy is handed
    // out again once it is free: the pool grows only as far as the most units ever busy at once.
    int i = (_lastCall + 1) % int(_units.size());
    _lastCall = i;
    Unit* unit = _units[std::size_t(i)].Get();
    if (!unit || unit->IsActive()) {
        if (int(_units.size()) >= std::max(MostUnits, _unitCount)) {
            // A full pool still hands out any unit that is free, next in the cycle first.
            for (int k = 1; k < int(_units.size()); ++k) {
                int j = (i + k) % int(_units.size());
                Unit* free = _units[std::size_t(j)].Get();
                if (free && !free->IsActive()) {
                    _lastCall = j;
                    return free;
                }
            }
            // Only hostile counts get here (a save edited to give a node millions): the send that asked
            // ends, and the node keeps what it did not send.
            if (!_limitReported) {
                _limitReported = true;
                Log::Warning("Unit pool full at " + std::to_string(_units.size()) +
                             " units: sends stop early");
            }
            return nullptr;
        }
        AddUnit();
        _lastCall = int(_units.size()) - 1;
    }
    return _units[std::size_t(_lastCall)].Get();
}

bool PoolUnits::IsAnyActiveUnitLocal(int playerFrac) const {
    auto busy = [&](int index) {
        const Unit* unit = _units[std::size_t(index)].Get();
        return unit && unit->IsActive() && unit->Fraction() != playerFrac;
    };
    int count = int(_units.size());
    // The two loops together visit each index once; the clamps keep them in range for an empty
    // pool too.
    for (int i = std::min(_lastCall - 1, count - 1); i >= 0; --i) {
        if (busy(i)) {
            return true;
        }
    }
    for (int i = std::max(_lastCall, 0); i < count; ++i) {
        if (busy(i)) {
            return true;
        }
    }
    return false;
}

} // namespace fb
