#include "game/cosmetics/SkinFlagChecker.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/cosmetics/MenuSkinChoose.hpp"
#include "game/cosmetics/SkinSaver.hpp"

namespace fb {

void SkinFlagChecker::OnFirstFrame() {
    if (MenuSkinChoose* menu = _menuSkin.Get()) {
        menu->OnChangeFlag.Subscribe([this] { Check(); }, this);
    }
    // A body bought for an ad or with a pack is selected through the saved selection, not the arrows,
    // and the selection moves before the body joins the owned list: look once the frame is done.
    SkinSaver::SavedBodyIdChanged().Subscribe([this](int) { _recheck = true; }, this);
    Check();
}

void SkinFlagChecker::OnAfterFrame() {
    if (_recheck) {
        _recheck = false;
        Check();
    }
}

void SkinFlagChecker::Check() {
    // The saved list decides: a body that counts as owned only through a skins variant still blocks.
    UpdateBuyButton(SkinSaver::IsUnlockedFlag(SkinSaver::SavedBodyId()));
}

void SkinFlagChecker::UpdateBuyButton(bool isSkin) {
    if (SceneObject* o = _skinBuyButton.Get()) {
        o->SetActive(isSkin);
    }
    if (SceneObject* o = _flagBuyButton.Get()) {
        o->SetActive(!isSkin);
    }
    if (Button* b = _startButton.Get()) {
        b->SetInteractable(isSkin);
    }
}

} // namespace fb
