#pragma once
// The units of one battle: made up front, handed out in a fixed cycle, grown by one whenever the next
// unit of the cycle is still busy, up to a limit.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/battle/Unit.hpp"

namespace fb {

class PoolUnits : public Component {
public:
    explicit PoolUnits(UnitTemplate unitTemplate = {}, int unitCount = 60)
        : _template(unitTemplate), _unitCount(unitCount < 1 ? 1 : unitCount) {}

    // However many sends run at once, the pool grows no further than this (or its start size, when that
    // is larger); a battle as authored never has a tenth of it in flight.
    static constexpr int MostUnits = 2000;

    // The next unit of the running battle's pool, or nullptr when no pool has started or every unit is
    // busy at the limit.
    static IUnit* GetUnit();
    // True when some unit of the running pool is active with a fraction other than playerFrac.
    static bool IsAnyActiveUnit(int playerFrac);
    static PoolUnits* Instance();

    IUnit* GetLocalUnit();
    bool IsAnyActiveUnitLocal(int playerFrac) const;
    int Size() const { return int(_units.size()); }
    Unit* UnitAt(int index) const { return _units.at(std::size_t(index)).Get(); }
    int LastCall() const { return _lastCall; }

protected:
    void OnFirstFrame() override;

private:
    void AddUnit();

    UnitTemplate _template;
    int _unitCount;
    Quat _cameraAngle{};
    std::vector<Handle<Unit>> _units;
    int _lastCall = 0;
    bool _limitReported = false;
};

} // namespace fb
