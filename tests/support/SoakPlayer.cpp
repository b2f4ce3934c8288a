// Plays a scripted session against the real stores of a data folder until it is killed. Every frame is
// one step s, continuing from the step stored by the last run:
//   coins := 100 + 25 s and "Level" := s (settings), one more hat owned, so the owned hats become
//   0, 1, ..., s (the save), and the settings mark "SoakStep" := s, which records that the hats up to s
//   are in the save.
// The engine writes the stores after every frame as it does in the game. The kill soak runs this and
// kills it at random moments.

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "game/cosmetics/SkinSaver.hpp"
#include "game/progress/Level.hpp"
#include "game/progress/Money.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    fb::Log::SetConsoleEnabled(false);
    fb::Engine engine({.DataDir = argv[1], .Seed = 1, .LogToFile = false});
    int step = fb::Settings::GetInt("SoakStep", 0);
    bool announced = false;
    for (;;) {
        ++step;
        fb::Money::SetMoneyCount(100 + 25 * step);
        fb::Settings::SetInt(fb::Level::Key, step);
        fb::SkinSaver::SavedBodyHats().push_back(step);
        fb::SkinSaver::Save();
        fb::Settings::SetInt("SoakStep", step);
        engine.Frame(1.0 / 60);
        if (!announced) {
            // The soak starts its kill timer here, so a slow start-up is still killed inside the loop.
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
            announced = true;
        }
    }
}
