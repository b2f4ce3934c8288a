#pragma once
// Weak references to scene objects and components. A handle reads as empty once its target has been
// destroyed (at the end of the frame in which destruction was asked for). Resolve it when you use it;
// never keep the raw pointer across a frame or a suspension of a routine. A handle may point at an
// interface of its target: it shares the target's lifetime all the same.

#include <memory>
#include <type_traits>

namespace fb {

template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    explicit Handle(const std::shared_ptr<T>& target) : _weak(target), _raw(target.get()) {}
    // A handle to part of owner (one of its interfaces) that lives exactly as long as owner does.
    template <class U>
    Handle(const std::shared_ptr<U>& owner, T* part) : _weak(std::shared_ptr<T>(owner, part)), _raw(part) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : _weak(other.Weak()), _raw(other.Get()) {}

    // The target, or nullptr when it no longer exists.
    T* Get() const { return _weak.expired() ? nullptr : _raw; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    std::weak_ptr<T> Weak() const { return _weak; }
    void Reset() {
        _weak.reset();
        _raw = nullptr;
    }

private:
    std::weak_ptr<T> _weak;
    T* _raw = nullptr;
};

} // namespace fb
