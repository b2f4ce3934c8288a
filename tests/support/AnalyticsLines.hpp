#pragma once
// Reads what the analytics stand-ins wrote for one service in a data directory: one JSON object a line.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fb::test {

inline std::vector<nlohmann::json> AnalyticsLines(const std::filesystem::path& dataDir,
                                                  const std::string& service) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dataDir / "analytics" / (service + ".jsonl"));
    for (std::string line; std::getline(in, line);) {
        out.push_back(nlohmann::json::parse(line));
    }
    return out;
}

} // namespace fb::test
