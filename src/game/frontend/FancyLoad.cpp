#include "game/frontend/FancyLoad.hpp"

#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"

namespace fb {

namespace {
// The last load of this run, held by the running engine.
struct LastLoad {
    std::string SceneToLoad;
    std::shared_ptr<AsyncLoad> Load;
};
LastLoad& Last() {
    return Services::Current().Get<LastLoad>();
}
} // namespace

void FancyLoad::LoadScene(const std::string& sceneName) {
    LastLoad& last = Last();
    last.SceneToLoad = sceneName;
    last.Load = World::Current().LoadSceneAsync(sceneName);
}

float FancyLoad::LoadPercent() {
    const LastLoad& last = Last();
    return last.Load ? last.Load->Progress() / 0.9f : 0.0f;
}

const std::string& FancyLoad::SceneToLoad() {
    return Last().SceneToLoad;
}

} // namespace fb
