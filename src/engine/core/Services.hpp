#pragma once
// The shared state of one running engine: caches, saved lists, the battle's tables, the game's events.
// Each service is made on its first use and lives exactly as long as the engine that made it; the engine
// destroys them after its world (so components may still use them while they are torn down), newest
// first, before the stores are flushed and closed. Two engines never see each other's services, even
// when the second is made at the first one's address.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace fb {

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
        for (const Entry& entry : _entries) {
            if (entry.Type == std::type_index(typeid(T))) {
                return static_cast<T*>(entry.Service.get());
            }
        }
        return nullptr;
    }
    // Puts a given instance in the slot of type T (tests install fakes this way), replacing what was there.
    template <class T> T& Install(std::shared_ptr<T> service) {
        T* raw = service.get();
        for (Entry& entry : _entries) {
            if (entry.Type == std::type_index(typeid(T))) {
                entry.Service = std::move(service);
                return *raw;
            }
        }
        _entries.push_back({std::type_index(typeid(T)), std::move(service)});
        return *raw;
    }
    // Destroys every service, newest first. A service made while another is being destroyed is
    // destroyed too.
    void Clear();

private:
    struct Entry {
        std::type_index Type;
        std::shared_ptr<void> Service;
    };
    std::vector<Entry> _entries;
};

} // namespace fb
