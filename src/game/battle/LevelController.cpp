#include "game/battle/LevelController.hpp"

namespace fb {

LevelController::LevelController(std::vector<std::string> files, StageReader reader)
    : _files(std::make_shared<Files>()) {
    _files->Read.resize(files.size());
    _files->Paths = std::move(files);
    _files->Reader = std::move(reader);
}

int LevelController::Count() const {
    return _files ? int(_files->Paths.size()) : int(Stages.size());
}

const Stage& LevelController::At(int index) const {
    if (!_files) {
        return Stages[std::size_t(index)];
    }
    // Battles of the server's rooms may ask from several threads; a stage is read once.
    std::lock_guard lock(_files->Lock);
    std::unique_ptr<Stage>& stage = _files->Read[std::size_t(index)];
    if (!stage) {
        stage = std::make_unique<Stage>(_files->Reader(_files->Paths[std::size_t(index)], index));
    }
    return *stage;
}

} // namespace fb
