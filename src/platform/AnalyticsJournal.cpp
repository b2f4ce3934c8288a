#include "platform/AnalyticsJournal.hpp"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/RotatingFile.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/DataDir.hpp"

namespace fb {

std::string ToText(const AnalyticsValue& value) {
    struct Visitor {
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return nlohmann::json(v).dump(); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(double v) const { return nlohmann::json(v).dump(); }
    };
    return std::visit(Visitor{}, value);
}

namespace {
nlohmann::json ParamJson(const AnalyticsValue& value) {
    struct Visitor {
        nlohmann::json operator()(int v) const { return {{"type", "int"}, {"value", v}}; }
        nlohmann::json operator()(float v) const { return {{"type", "float"}, {"value", v}}; }
        nlohmann::json operator()(const std::string& v) const { return {{"type", "string"}, {"value", v}}; }
        nlohmann::json operator()(bool v) const { return {{"type", "bool"}, {"value", v}}; }
        nlohmann::json operator()(double v) const { return {{"type", "double"}, {"value", v}}; }
    };
    return std::visit(Visitor{}, value);
}
} // namespace

AnalyticsJournal::AnalyticsJournal(std::string service) : _service(std::move(service)) {
    // What is queued belongs to the run that queued it: it goes out when that engine stops, into the
    // data directory the run used.
    _stopping = Engine::Stopping().Subscribe([this] { Flush("exit"); });
}

AnalyticsJournal::~AnalyticsJournal() {
    Engine::Stopping().Unsubscribe(_stopping);
    // A journal that goes before its engine writes what it holds. One that outlives every engine (the
    // services' journals are destroyed at process exit) found its events written when the engine
    // stopped; what is left could not be written, and the data directory's lock is given up by now, so
    // another game may be writing there.
    if (Engine::Exists()) {
        Flush("exit");
    }
}

std::filesystem::path AnalyticsJournal::File() const {
    return DataDir::Get() / "analytics" / (_service + ".jsonl");
}

void AnalyticsJournal::Record(const std::string& eventName, const AnalyticsParams& params, bool sentNow) {
    const std::lock_guard guard(_lock);
    nlohmann::json line;
    line["service"] = _service;
    line["event"] = eventName;
    // An array keeps the order in which the parameters were added.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [name, value] : params.Entries()) {
        nlohmann::json p = ParamJson(value);
        p["name"] = name;
        list.push_back(std::move(p));
    }
    line["params"] = std::move(list);
    line["gameTime"] = Engine::Exists() ? Engine::Current().Time().GameTime : 0.0;
    line["delivery"] = sentNow ? "sent" : "queued";
    if (_pending.size() >= MaxPending) {
        _pending.erase(_pending.begin());
        ++_dropped;
    }
    _pending.push_back({File(), line.dump()});
}

void AnalyticsJournal::Flush(const char* reason) {
    const std::lock_guard guard(_lock);
    // One batch per file, in the order the events came.
    std::vector<std::pair<std::filesystem::path, std::string>> batches;
    std::vector<std::vector<Pending>> sources;
    for (const Pending& p : _pending) {
        // The line is a closed JSON object; the reason goes in as its last member.
        std::string line =
            p.Line.substr(0, p.Line.size() - 1) + ",\"flush\":" + nlohmann::json(reason).dump() + "}\n";
        auto it =
            std::find_if(batches.begin(), batches.end(), [&](const auto& b) { return b.first == p.File; });
        if (it == batches.end()) {
            batches.emplace_back(p.File, std::move(line));
            sources.push_back({p});
        } else {
            it->second += line;
            sources[std::size_t(it - batches.begin())].push_back(p);
        }
    }
    std::vector<Pending> failed;
    std::string firstError;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const auto& [file, lines] = batches[i];
        // Appended in one write and capped like the log: a flush never reads the file back, and a file
        // that has grown large costs no memory. A line cut by a kill is ended before the next one.
        RotatingFile out(file, MaxFileBytes, KeptFiles);
        std::string error;
        if (!out.Append(lines, &error)) {
            if (firstError.empty()) {
                firstError = error;
            }
            failed.insert(failed.end(), sources[i].begin(), sources[i].end());
        }
    }
    // A read-only folder fails every flush the same way, and events come often: one line says so.
    if (!firstError.empty()) {
        if (_failedWrites++ == 0) {
            Log::Warning("Analytics file cannot be written: " + firstError +
                         "; keeping the events in memory and trying again later");
        }
    } else if (_failedWrites > 0 && !batches.empty()) {
        Log::Info("Analytics file " + batches.front().first.string() + " written again after " +
                  std::to_string(_failedWrites) + " failed attempts" +
                  (_dropped > 0 ? "; " + std::to_string(_dropped) + " older events were dropped" : ""));
        _failedWrites = 0;
        _dropped = 0;
    }
    // What could not be written waits for the next flush.
    _pending = std::move(failed);
}

} // namespace fb
