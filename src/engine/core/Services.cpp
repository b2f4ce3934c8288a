#include "engine/core/Services.hpp"

#include "engine/core/Engine.hpp"

namespace fb {

Services& Services::Current() {
    return Engine::Current().GetServices();
}

void Services::Clear() {
    while (!_entries.empty()) {
        // Moved out first: the destructor may look services up (and find this one gone).
        std::shared_ptr<void> last = std::move(_entries.back().Service);
        _entries.pop_back();
        last.reset();
    }
}

} // namespace fb
