#pragma once
// Where the analytics stand-ins record what they would have sent: one JSON object per line in
// <data dir>/analytics/<service>.jsonl. Events are kept in memory until Flush appends them. A file rotates
// at MaxFileBytes like the log ("<service>.jsonl.1" and so on, KeptFiles in all). Events that cannot be
// written (a full or read-only disk) wait for the next flush; the first failure of a stretch is logged,
// and the write that ends it gives the count. Nothing is written once the engine has stopped: the run no
// longer holds its data directory then.

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "platform/AnalyticsParams.hpp"

namespace fb {

class AnalyticsJournal {
public:
    explicit AnalyticsJournal(std::string service);
    ~AnalyticsJournal();
    AnalyticsJournal(const AnalyticsJournal&) = delete;
    AnalyticsJournal& operator=(const AnalyticsJournal&) = delete;

    // Records one event; sentNow tells whether the service would have sent it at once or queued it.
    void Record(const std::string& eventName, const AnalyticsParams& params, bool sentNow);
    // Appends every recorded event to its file, noting why it went out ("send_now", "schedule", "exit").
    void Flush(const char* reason = "send_now");
    // Flushes that could not write everything since the last one that could.
    int FailedWrites() const { return _failedWrites; }
    std::size_t PendingCount() const { return _pending.size(); }
    static constexpr std::size_t MaxFileBytes = 1024 * 1024;
    // Events kept while the files cannot be written; past this the oldest go, and are counted.
    static constexpr std::size_t MaxPending = 2000;
    static constexpr int KeptFiles = 3;
    // The file of this service in the data directory now in use.
    std::filesystem::path File() const;

private:
    struct Pending {
        std::filesystem::path File;
        std::string Line;
    };
    std::string _service;
    // Engines on several threads (a server's matches) may report at once.
    std::recursive_mutex _lock;
    std::vector<Pending> _pending;
    int _failedWrites = 0;
    int _dropped = 0;
    Subscription _stopping;
};

} // namespace fb
