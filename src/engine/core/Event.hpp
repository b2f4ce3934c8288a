#pragma once
// Observable events with a fixed argument type. Listeners are called in order of subscription; a
// listener that belongs to a component is skipped (and dropped) once that component is destroyed.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fb {

class Component;

// Names one subscription; Unsubscribe takes it.
struct Subscription {
    std::uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
};

template <class... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    // A copy has no listeners: they are connections made to the original (a copied component is wired
    // anew).
    Event(const Event&) {}
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // A listener with an owner lives as long as the owner: it is skipped once the owner is destroyed.
    Subscription Subscribe(Listener listener, const Component* owner = nullptr);
    void Unsubscribe(Subscription subscription);
    void Clear() { _listeners.clear(); }
    // Listeners whose owner still exists.
    int ListenerCount() const;
    bool HasListeners() const { return ListenerCount() > 0; }

    // Calls every listener subscribed before the call, in order; one unsubscribed meanwhile is skipped.
    void Raise(Args... args);

private:
    struct Entry {
        std::uint64_t Id;
        std::shared_ptr<Listener> Fn;
        std::weak_ptr<const void> Owner;
        bool HasOwner;
        bool Removed = false;
    };
    bool Alive(const Entry& e) const { return !e.Removed && (!e.HasOwner || !e.Owner.expired()); }
    std::vector<Entry> _listeners;
    std::uint64_t _nextId = 1;
};

namespace detail {
// The owner's lifetime token (its control block); expires when the component is destroyed.
std::weak_ptr<const void> OwnerToken(const Component* owner);
} // namespace detail

template <class... Args> Subscription Event<Args...>::Subscribe(Listener listener, const Component* owner) {
    Entry e{_nextId++, std::make_shared<Listener>(std::move(listener)), {}, owner != nullptr};
    if (owner) {
        e.Owner = detail::OwnerToken(owner);
    }
    _listeners.push_back(std::move(e));
    return Subscription{_listeners.back().Id};
}

template <class... Args> void Event<Args...>::Unsubscribe(Subscription subscription) {
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
        if (it->Id == subscription.Id) {
            it->Removed = true;
            _listeners.erase(it);
            return;
        }
    }
}

template <class... Args> int Event<Args...>::ListenerCount() const {
    int n = 0;
    for (const auto& e : _listeners) {
        n += Alive(e) ? 1 : 0;
    }
    return n;
}

template <class... Args> void Event<Args...>::Raise(Args... args) {
    // Snapshot ids so that listeners added during the call wait for the next raise, and removals
    // during the call are honoured.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Listener>>> snapshot;
    snapshot.reserve(_listeners.size());
    for (auto it = _listeners.begin(); it != _listeners.end();) {
        if (it->HasOwner && it->Owner.expired()) {
            it = _listeners.erase(it);
            continue;
        }
        snapshot.emplace_back(it->Id, it->Fn);
        ++it;
    }
    for (auto& [id, fn] : snapshot) {
        bool present = false;
        for (const auto& e : _listeners) {
            if (e.Id == id) {
                present = Alive(e);
                break;
            }
        }
        if (present) {
            (*fn)(args...);
        }
    }
}

} // namespace fb
