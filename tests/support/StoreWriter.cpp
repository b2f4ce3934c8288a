// Rewrites both stores of a data folder forever, one complete round per flush, until it is killed.
// The store crash test runs it and kills it at random moments. Each round i writes:
//   "counter" = i, "list" = i % 50 copies of i, "float" = i / 4, "date" = 2000-01-01 + i seconds,
//   "text" = "round-<i>"
// so a reader can tell a complete round from a mix of two.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/storage/Stores.hpp"

namespace {

void WriteRound(fb::KeyValueStore& store, int i) {
    store.SetInt("counter", i);
    store.SetIntList("list", std::vector<int>(static_cast<std::size_t>(i % 50), i));
    store.SetFloat("float", static_cast<float>(i) / 4.0f);
    store.SetDateTime("date", fb::DateTime{2000, 1, 1}.AddSeconds(i));
    store.SetString("text", "round-" + std::to_string(i));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    fb::Stores stores(argv[1]);
    // Continue from the furthest round either file reached, so counters only grow across runs.
    int i = std::max(stores.SettingsStore().GetInt("counter", 0), stores.Save().GetInt("counter", 0));
    bool announced = false;
    for (;;) {
        ++i;
        WriteRound(stores.SettingsStore(), i);
        WriteRound(stores.Save(), i);
        stores.FlushAll();
        if (!announced) {
            // The test starts its kill timer here, so slow start-ups (sanitizers, a busy machine) still
            // get killed in the middle of the writing loop rather than before it.
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
            announced = true;
        }
    }
}
