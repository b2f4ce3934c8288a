// Must not compile: a wait predicate written inside co_await that owns what it captures (see
// SafeInsideCoAwait in Routine.hpp). CTest compiles this file and expects the refusal's message.
#include <memory>

#include "engine/core/Routine.hpp"

namespace fb {

Routine WaitsOnAnOwningCapture(std::shared_ptr<int> value) {
    co_await WaitUntil([value] { return *value > 0; });
}

} // namespace fb
