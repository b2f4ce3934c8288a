#pragma once
// Dictionaries that the engine's scene storage can keep: the storage holds plain arrays only, so a
// dictionary turns itself into a key array and a parallel value array just before it is written and
// rebuilds itself from them just after it has been read. The live contents are made on first need; a
// dictionary that was never given an entry stores no arrays.

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fb::ExtraSerialization {

// Base of every serializable dictionary.
class DrawableDictionary {
public:
    virtual ~DrawableDictionary() = default;
};

template <class TKey, class TValue, class Hash = std::hash<TKey>, class KeyEqual = std::equal_to<TKey>>
class SerializableDictionaryBase : public DrawableDictionary {
public:
    using Map = std::unordered_map<TKey, TValue, Hash, KeyEqual>;
    using Pair = std::pair<const TKey, TValue>;

    // The key equality the live dictionary is made with, when one was given.
    struct KeyComparer {
        Hash KeyHash;
        KeyEqual Equal;
    };

    SerializableDictionaryBase() = default;
    explicit SerializableDictionaryBase(KeyComparer comparer) : _comparer(std::move(comparer)) {}

    const std::optional<KeyComparer>& Comparer() const { return _comparer; }

    // Fails as the standard dictionary does when the key is present.
    void Add(const TKey& key, const TValue& value) {
        if (!Dict().emplace(key, value).second) {
            throw std::invalid_argument("An item with the same key has already been added");
        }
    }
    void Add(const Pair& pair) { Add(pair.first, pair.second); }
    // Adds or replaces.
    void Set(const TKey& key, const TValue& value) { Dict().insert_or_assign(key, value); }
    // Fails with the standard key-not-found failure when absent.
    const TValue& Get(const TKey& key) const {
        if (!_dict) {
            throw std::out_of_range("The given key was not present in the dictionary");
        }
        auto it = _dict->find(key);
        if (it == _dict->end()) {
            throw std::out_of_range("The given key was not present in the dictionary");
        }
        return it->second;
    }
    std::vector<TKey> Keys() {
        std::vector<TKey> out;
        for (const auto& [k, v] : Dict()) {
            out.push_back(k);
        }
        return out;
    }
    std::vector<TValue> Values() {
        std::vector<TValue> out;
        for (const auto& [k, v] : Dict()) {
            out.push_back(v);
        }
        return out;
    }

    std::size_t Count() const { return _dict ? _dict->size() : 0; }
    bool ContainsKey(const TKey& key) const { return _dict && _dict->count(key) != 0; }
    bool Remove(const TKey& key) { return _dict && _dict->erase(key) != 0; }
    bool TryGetValue(const TKey& key, TValue& value) const {
        if (_dict) {
            if (auto it = _dict->find(key); it != _dict->end()) {
                value = it->second;
                return true;
            }
        }
        value = TValue{};
        return false;
    }
    void Clear() {
        if (_dict) {
            _dict->clear();
        }
    }
    bool Contains(const Pair& pair) const {
        if (!_dict) {
            return false;
        }
        auto it = _dict->find(pair.first);
        return it != _dict->end() && it->second == pair.second;
    }
    bool Remove(const Pair& pair) { return Contains(pair) && _dict->erase(pair.first) != 0; }
    // Copies the pairs into array from arrayIndex on (growing it when it is too short).
    void CopyTo(std::vector<std::pair<TKey, TValue>>& array, std::size_t arrayIndex) const {
        if (!_dict) {
            return;
        }
        if (array.size() < arrayIndex + _dict->size()) {
            array.resize(arrayIndex + _dict->size());
        }
        for (const auto& [k, v] : *_dict) {
            array[arrayIndex++] = {k, v};
        }
    }
    bool IsReadOnly() const { return false; }

    // Enumeration: an empty sequence while there are no live contents.
    auto begin() const { return _dict ? _dict->begin() : Empty().begin(); }
    auto end() const { return _dict ? _dict->end() : Empty().end(); }

    // Just before the engine writes the dictionary.
    void OnBeforeSerialize() {
        if (!_dict || _dict->empty()) {
            _keys.reset();
            _values.reset();
            return;
        }
        _keys.emplace();
        _values.emplace();
        _keys->reserve(_dict->size());
        _values->reserve(_dict->size());
        for (const auto& [k, v] : *_dict) {
            _keys->push_back(k);
            _values->push_back(v);
        }
    }
    // Just after the engine has read the dictionary: a key that occurs twice keeps the later value, a
    // key without a value gets the default, surplus values are ignored. The arrays are dropped after.
    void OnAfterDeserialize() {
        if (_keys && _values) {
            if (_dict) {
                _dict->clear();
            } else {
                _dict.emplace(MakeMap(_keys->size()));
            }
            for (std::size_t i = 0; i < _keys->size(); ++i) {
                (*_dict)[(*_keys)[i]] = i < _values->size() ? (*_values)[i] : TValue{};
            }
        }
        _keys.reset();
        _values.reset();
    }

    // The stored arrays, as the engine reads and writes them.
    std::optional<std::vector<TKey>>& StoredKeys() { return _keys; }
    std::optional<std::vector<TValue>>& StoredValues() { return _values; }

private:
    Map MakeMap(std::size_t capacity) const {
        return _comparer ? Map(capacity, _comparer->KeyHash, _comparer->Equal) : Map(capacity);
    }
    Map& Dict() {
        if (!_dict) {
            _dict.emplace(MakeMap(0));
        }
        return *_dict;
    }
    static const Map& Empty() {
        static const Map empty;
        return empty;
    }

    std::optional<Map> _dict;
    std::optional<KeyComparer> _comparer;
    std::optional<std::vector<TKey>> _keys;
    std::optional<std::vector<TValue>> _values;
};

class SerializableDictionaryIntInt : public SerializableDictionaryBase<int, int> {};
class SerializableDictionaryIntString : public SerializableDictionaryBase<int, std::string> {};
class SerializableDictionaryStringInt : public SerializableDictionaryBase<std::string, int> {};
class SerializableDictionaryIntDictIntInt
    : public SerializableDictionaryBase<int, SerializableDictionaryIntInt> {};

} // namespace fb::ExtraSerialization
