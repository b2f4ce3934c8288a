#pragma once
// The shared state of one running engine: caches, saved lists, the battle's tables, the game's events.
// Each service is made on its first use and lives exactly as long as the engine that made it; the engine
// destroys them after its world (so components may still use them while they are torn down), newest
// first, before the stores are flushed and closed. Two engines never see each other's services, even
// when the second is made at the first one's address.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Handle.hpp"

namespace fb {

namespace detail {
// Each service type gets a fixed slot number on its first use, so a lookup is one index.
std::size_t NextServiceSlot();
template <class T> std::size_t ServiceSlot() {
    static const std::size_t slot = NextServiceSlot();
    return slot;
}
} // namespace detail

class Services {
public:
    Services() = default;
    ~Services() { Clear(); }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The services of the running engine (a programming error with no engine running).
    static Services& Current();

    // The service of this type, made on first use.
    template <class T> T& Get() {
        if (T* found = Find<T>()) {
            return *found;
        }
        return Install<T>(std::make_shared<T>());
    }
    // The service of this type when it has been made, otherwise null.
    template <class T> T* Find() const {
        const std::size_t slot = detail::ServiceSlot<T>();
        return slot < _slots.size() ? static_cast<T*>(_slots[slot].get()) : nullptr;
    }
    // Puts a given instance in the slot of type T (tests install fakes this way), replacing what was
    // there; a replacement keeps the place of the first one in the order of destruction.
    template <class T> T& Install(std::shared_ptr<T> service) {
        const std::size_t slot = detail::ServiceSlot<T>();
        if (slot >= _slots.size()) {
            _slots.resize(slot + 1);
        }
        if (!_slots[slot]) {
            _order.push_back(slot);
        }
        T* raw = service.get();
        _slots[slot] = std::move(service);
        return *raw;
    }
    // The remembered instance of a component the game keeps one of (a pool, a catalogue): a handle, so
    // it reads as empty once that component is destroyed.
    template <class T> Handle<T>& Instance() { return Get<InstanceSlot<T>>().Instance; }

    // Destroys every service, newest first. A service made while another is being destroyed is
    // destroyed too.
    void Clear();

private:
    template <class T> struct InstanceSlot { Handle<T> Instance; };
    std::vector<std::shared_ptr<void>> _slots; // by slot number; empty where not made
    std::vector<std::size_t> _order;           // slots in the order their services were made
};

} // namespace fb
