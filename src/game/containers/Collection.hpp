#pragma once
// A list the engine's scene storage can keep, with the few list operations the scenes use.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace fb::ExtraSerialization {

template <class T> class Collection {
public:
    std::vector<T> values;

    void Add(const T& value) { values.push_back(value); }
    // Removes the first equal element; false when there is none.
    bool Remove(const T& value) {
        auto it = std::find(values.begin(), values.end(), value);
        if (it == values.end()) {
            return false;
        }
        values.erase(it);
        return true;
    }
    bool Contains(const T& value) const {
        return std::find(values.begin(), values.end(), value) != values.end();
    }
    void Clear() { values.clear(); }
    // Unchecked, like the list it wraps.
    T& operator[](std::size_t i) { return values[i]; }
    const T& operator[](std::size_t i) const { return values[i]; }
};

class IntCollection : public Collection<int> {};
class StringCollection : public Collection<std::string> {};

} // namespace fb::ExtraSerialization
