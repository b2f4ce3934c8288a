#include "engine/core/Services.hpp"

#include <atomic>

#include "engine/core/EngineCore.hpp"

namespace fb {

namespace detail {
std::size_t NextServiceSlot() {
    // Engines on several threads may meet a service type for the first time at once.
    static std::atomic<std::size_t> next = 0;
    return next++;
}
} // namespace detail

Services& Services::Current() {
    return EngineCore::Current().GetServices();
}

void Services::Clear() {
    while (!_order.empty()) {
        // Moved out first: the destructor may look services up (and find this one gone).
        std::shared_ptr<void> last = std::move(_slots[_order.back()]);
        _order.pop_back();
        last.reset();
    }
    _slots.clear();
}

} // namespace fb
