#pragma once
// The lines of the gather-and-release input, handed out in a cycle.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/battle/ArrowLine.hpp"

namespace fb {

class ArrowPool : public Component {
public:
    explicit ArrowPool(int arrowCount = 60) : _arrowCount(arrowCount < 1 ? 1 : arrowCount) {}

    // A free line of the running pool, or nullptr (logged) when the next one in the cycle is shown.
    static ArrowLine* GetLine();
    ArrowLine* GetLocalLine();

protected:
    void OnFirstFrame() override;

private:
    int _arrowCount;
    std::vector<Handle<ArrowLine>> _arrows;
    int _lastCall = 0;
};

} // namespace fb
