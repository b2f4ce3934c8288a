/*
 * Creates the arrow lines up front and hands them out round robin. The pool enters itself in the
 * engine's services on its first frame, and GetLine returns nullptr before that. A line counts as
 * taken from the moment it is handed out until Shown is cleared.
 */
#include "game/battle/ArrowPool.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"

namespace fb {

namespace {
Handle<ArrowPool>& RunningPool() {
    return Services::Current().Instance<ArrowPool>();
}
} // namespace

ArrowLine* ArrowPool::GetLine() {
    ArrowPool* pool = RunningPool().Get();
    return pool ? pool->GetLocalLine() : nullptr;
}

void ArrowPool::OnFirstFrame() {
    RunningPool() = GetHandle<ArrowPool>();
    for (int i = 0; i < _arrowCount; ++i) {
        SceneObject* object = GetWorld().CreateObject("Arrow", &Object());
        _arrows.push_back(object->AddComponent<ArrowLine>()->GetHandle<ArrowLine>());
    }
}

ArrowLine* ArrowPool::GetLocalLine() {
    if (_arrows.empty()) {
        return nullptr;
    }
    // With 60 arrows, 59 is followed by 0. The position advances even if the line turns out to be
    // taken, so the next call tries another one.
    int i = (_lastCall + 1) % _arrowCount;
    _lastCall = i;
    ArrowLine* line = _arrows[std::size_t(i)].Get();
    if (!line || line->Shown) {
        Log::Error("Out of Units");
        return nullptr;
    }
    line->Shown = true;
    return line;
}

} // namespace fb
