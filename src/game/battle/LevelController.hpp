#pragma once
// The stage records of the game; stage i is the map of level i.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/battle/Stage.hpp"

namespace fb {

struct LevelController {
    // Reads the stage file at path as the stage of level index.
    using StageReader = std::function<Stage(const std::string& path, int index)>;

    // Stages already read: what tests and tools build or load whole. Unused once files are given.
    std::vector<Stage> Stages;

    LevelController() = default;
    explicit LevelController(std::vector<Stage> stages) : Stages(std::move(stages)) {}
    // A catalogue over stage files: their number is known now, each file is read the first time its
    // stage is asked for and then kept. Copies share what has been read.
    LevelController(std::vector<std::string> files, StageReader reader);

    int Count() const;
    // The stage of level index, 0 <= index < Count().
    const Stage& At(int index) const;

private:
    struct Files {
        std::vector<std::string> Paths;
        StageReader Reader;
        std::mutex Lock;
        std::vector<std::unique_ptr<Stage>> Read;
    };
    std::shared_ptr<Files> _files;
};

} // namespace fb
