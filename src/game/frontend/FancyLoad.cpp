#include "game/frontend/FancyLoad.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/World.hpp"

namespace fb {

namespace {
// The last load of this run; a stopping engine takes it along so the next run starts with none.
struct LastLoad {
    std::string SceneToLoad;
    std::shared_ptr<AsyncLoad> Load;
};
LastLoad& Last() {
    static LastLoad last;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::Stopping().Subscribe([] { last = LastLoad{}; });
    }
    return last;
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
