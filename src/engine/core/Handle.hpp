#pragma once
// Weak references to scene objects and components. A handle reads as empty once its target has been
// destroyed (at the end of the frame in which destruction was asked for). Resolve it when you use it;
// never keep the raw pointer across a frame or a suspension of a routine. A handle may point at an
// interface of its target: it shares the target's lifetime all the same.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace fb {

namespace detail {

// The copy made of one object or component of a subtree. Original and Copy are the addresses of the
// two whole objects, which have the same type and size; Share gives the copy's lifetime from Owner.
struct CopiedTarget {
    const char* Original = nullptr;
    std::size_t Size = 0;
    char* Copy = nullptr;
    void* Owner = nullptr;
    std::shared_ptr<void> (*Share)(void* owner) = nullptr;
};

class CopyMap {
public:
    virtual ~CopyMap() = default;
    // The copied target that part (a whole original or a part of one) lies in, or null.
    virtual const CopiedTarget* Find(const void* part) const = 0;
};

// While a subtree is being copied, every handle made, assigned or destroyed is noted, so that the ones
// inside the copies can be pointed at the copied targets once all of those exist (a component may point
// at one that is copied after it).
class HandleTracking {
public:
    using Retarget = void (*)(void* handle, const CopyMap& copies);
    // A handle noted again (assigned to) keeps one entry.
    void Note(void* handle, Retarget retarget) {
        if (Find(handle) == _handles.rend()) {
            _handles.push_back({handle, retarget});
        }
    }
    // The handles that go away while copying are mostly temporaries, noted last.
    void Forget(void* handle) {
        if (auto it = Find(handle); it != _handles.rend()) {
            _handles.erase(std::next(it).base());
        }
    }
    void RetargetAll(const CopyMap& copies) const {
        for (const Entry& entry : _handles) {
            entry.Fn(entry.Handle, copies);
        }
    }
    // The tracking under way on this thread, if any.
    static HandleTracking*& Active() {
        thread_local HandleTracking* active = nullptr;
        return active;
    }

private:
    struct Entry {
        void* Handle;
        Retarget Fn;
    };
    std::vector<Entry>::reverse_iterator Find(void* handle) {
        return std::find_if(_handles.rbegin(), _handles.rend(),
                            [handle](const Entry& e) { return e.Handle == handle; });
    }
    std::vector<Entry> _handles;
};

} // namespace detail

template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    explicit Handle(const std::shared_ptr<T>& target) : _weak(target), _raw(target.get()) { Note(); }
    // A handle to part of owner (one of its interfaces) that lives exactly as long as owner does.
    template <class U>
    Handle(const std::shared_ptr<U>& owner, T* part) : _weak(std::shared_ptr<T>(owner, part)), _raw(part) {
        Note();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : _weak(other.Weak()), _raw(other.Get()) {
        Note();
    }
    Handle(const Handle& other) : _weak(other._weak), _raw(other._raw) { Note(); }
    Handle(Handle&& other) noexcept : _weak(std::move(other._weak)), _raw(other._raw) {
        other._raw = nullptr;
        Note();
    }
    Handle& operator=(const Handle& other) {
        _weak = other._weak;
        _raw = other._raw;
        Note();
        return *this;
    }
    Handle& operator=(Handle&& other) noexcept {
        _weak = std::move(other._weak);
        _raw = other._raw;
        other._raw = nullptr;
        Note();
        return *this;
    }
    ~Handle() {
        if (detail::HandleTracking* tracking = detail::HandleTracking::Active()) {
            tracking->Forget(this);
        }
    }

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
    void Note() {
        if (detail::HandleTracking* tracking = detail::HandleTracking::Active(); tracking && _raw) {
            tracking->Note(this, &Retarget);
        }
    }
    // Points a handle at the copy of its target, when its target was copied. The part it points at sits
    // at the same place in the copy, which has the same type.
    static void Retarget(void* handle, const detail::CopyMap& copies) {
        auto& self = *static_cast<Handle*>(handle);
        if (self._weak.expired()) {
            return;
        }
        const char* raw = reinterpret_cast<const char*>(self._raw);
        const detail::CopiedTarget* target = copies.Find(raw);
        if (!target) {
            return;
        }
        T* part = reinterpret_cast<T*>(target->Copy + (raw - target->Original));
        self._weak = std::shared_ptr<T>(target->Share(target->Owner), part);
        self._raw = part;
    }

    std::weak_ptr<T> _weak;
    T* _raw = nullptr;
};

} // namespace fb
