// The kill soak: runs the soak player (SoakPlayer.cpp) over a data folder, kills it with SIGKILL at a
// random moment, and checks what the stores hold after each kill:
//  - both files load without a warning (a kill never damages a file);
//  - the settings hold one committed step s whole: coins 100 + 25 s and "Level" s, never a mix;
//  - the owned hats in the save are exactly 0, 1, ..., m for one committed round m;
//  - the mark never stands without its data: m >= s;
//  - nothing goes back: s and m never fall from one kill to the next.
// Usage: kill_soak <kill points> [seed]. Prints "<n> passed, <n> failed"; exits 1 when any failed.
// A fresh folder is used every 100 kill points, so the files stay the size a real save has.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/storage/Stores.hpp"
#include "support/KillChild.hpp"

namespace {

constexpr const char* PlayerPath = FLAGBALL_SOAK_PLAYER;

struct Seen {
    int Step = 0;
    int Hats = 0;
};

// Checks the folder against the rules above; appends what is wrong to problems.
void Check(const std::filesystem::path& dir, Seen& last, std::vector<std::string>& problems) {
    fb::LogCapture log;
    fb::Stores stores(dir);
    for (const auto& [level, line] : log.Lines()) {
        problems.push_back("loading logged: " + line);
    }
    const fb::KeyValueStore& settings = stores.SettingsStore();
    const int step = settings.GetInt("SoakStep", 0);
    if (step > 0) {
        if (settings.GetInt("Money", -1) != 100 + 25 * step) {
            problems.push_back("coins " + std::to_string(settings.GetInt("Money", -1)) + " with step " +
                               std::to_string(step));
        }
        if (settings.GetInt("Level", -1) != step) {
            problems.push_back("level " + std::to_string(settings.GetInt("Level", -1)) + " with step " +
                               std::to_string(step));
        }
    }
    const std::vector<int> hats = stores.Save().GetIntList("SavedBodyHatsArray", {0});
    for (std::size_t i = 0; i < hats.size(); ++i) {
        if (hats[i] != int(i)) {
            problems.push_back("owned hats are not 0.." + std::to_string(hats.size() - 1) + " (item " +
                               std::to_string(i) + " is " + std::to_string(hats[i]) + ")");
            break;
        }
    }
    const int lastHat = int(hats.size()) - 1;
    if (lastHat < step) {
        problems.push_back("the mark says step " + std::to_string(step) +
                           " but the save owns hats only up to " + std::to_string(lastHat));
    }
    if (step < last.Step || lastHat < last.Hats) {
        problems.push_back("went back from step " + std::to_string(last.Step) + ", hat " +
                           std::to_string(last.Hats) + " to step " + std::to_string(step) + ", hat " +
                           std::to_string(lastHat));
    }
    last = {step, lastHat};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <kill points> [seed]\n", argv[0]);
        return 2;
    }
    const int points = std::stoi(argv[1]);
    const unsigned seed = argc == 3 ? unsigned(std::stoul(argv[2])) : std::random_device{}();
    std::fprintf(stderr, "kill soak: %d kill points, seed %u\n", points, seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lifeMicros(0, 30000);
    fb::Log::SetConsoleEnabled(false);

    const auto base =
        std::filesystem::temp_directory_path() / ("flagball-soak-" + std::to_string(::getpid()));
    int passed = 0;
    int failed = 0;
    Seen last;
    for (int point = 0; point < points; ++point) {
        const auto dir = base / std::to_string(point / 100);
        if (point % 100 == 0) {
            last = {};
        }
        std::vector<std::string> problems;
        if (std::string error =
                fb::test::RunAndKill(PlayerPath, dir, std::chrono::microseconds(lifeMicros(random)));
            !error.empty()) {
            problems.push_back(error);
        } else {
            Check(dir, last, problems);
        }
        if (problems.empty()) {
            ++passed;
        } else {
            ++failed;
            for (const auto& p : problems) {
                std::fprintf(stderr, "kill point %d: %s\n", point, p.c_str());
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
