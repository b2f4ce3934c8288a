#pragma once
// The parameter table of an analytics event: names in the order they were added, typed values.

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace fb {

using AnalyticsValue = std::variant<int, float, std::string, bool, double>;

class AnalyticsParams {
public:
    AnalyticsParams& Add(std::string name, AnalyticsValue value) {
        _entries.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    const std::vector<std::pair<std::string, AnalyticsValue>>& Entries() const { return _entries; }

private:
    std::vector<std::pair<std::string, AnalyticsValue>> _entries;
};

// The value as plain text: decimal numbers, "true"/"false", the string itself.
std::string ToText(const AnalyticsValue& value);

} // namespace fb
