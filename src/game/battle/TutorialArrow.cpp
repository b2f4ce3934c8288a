#include "game/battle/TutorialArrow.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/storage/Stores.hpp"
#include "game/battle/GameManager.hpp"

namespace fb {

bool TutorialArrow::IsFinished() {
    return SaveStore::LoadBool(FinishKey, false);
}

void TutorialArrow::OnFrame() {
    // Any release counts, even one that sends nothing: the hand has done its job once the player has
    // touched the map at all.
    if (Input::PointerUp()) {
        Object().SetActive(false);
        SaveStore::SaveBool(FinishKey, true);
        if (GameManager* manager = _manager.Get()) {
            manager->FinishTutorial();
        }
    }
    const Vec2 p = StartPos + (EndPos - StartPos) * _animationCurve.Evaluate(_t) + Vec2{0, Lift};
    Object().SetPosition({p.x, p.y, 0});
    if (_t < _timer) {
        _t += Time::DeltaTime();
    } else {
        _t = 0;
    }
}

} // namespace fb
