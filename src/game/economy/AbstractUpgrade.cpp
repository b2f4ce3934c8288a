#include "game/economy/AbstractUpgrade.hpp"

#include <charconv>

#include "engine/storage/Stores.hpp"

namespace fb {

int AbstractUpgrade::Count() {
    if (_count == -1) {
        _count = StoredCount(UpgradeCode());
    }
    return _count;
}

int AbstractUpgrade::StoredCount(const std::string& code) {
    return Settings::GetInt(StoredKey(code), 0);
}

void AbstractUpgrade::SetCount(int count) {
    Settings::SetInt(StoredKey(), count);
    _count = count;
}

std::string AbstractUpgrade::FormatValue(float value) {
    // to_chars without a precision gives the shortest text that reads back as the same float.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace fb
