/*
 * Steps through the owned items by position and saves each choice by catalogue index. UpdateSkin
 * derives the positions from the saved ids; a Change method moves its position, hands the item
 * found there to GetSkin, which saves the id and raises the event, and then updates the arrows.
 * The position counts in the owned list, so it differs from the saved id as soon as an earlier
 * item is locked.
 */
#include "game/cosmetics/MenuSkinChoose.hpp"

#include "engine/ui/Button.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinSaver.hpp"

namespace fb {

namespace {
template <class T> int FirstIndexOf(const std::vector<std::shared_ptr<T>>& list, const T* item) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == item) {
            return int(i);
        }
    }
    return -1;
}

template <class T> const T* At(const std::vector<std::shared_ptr<T>>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)].get() : nullptr;
}

void SetInteractable(const Handle<Button>& button, bool on) {
    if (Button* b = button.Get()) {
        b->SetInteractable(on);
    }
}
} // namespace

void MenuSkinChoose::OnFirstFrame() {
    UpdateSkin();
}

void MenuSkinChoose::UpdateSkin() {
    const SkinArray& catalogue = *_catalogue;
    // Goes from saved id to item to place among the owned. If bodies 0, 3 and 7 are owned in that
    // order, saved id 3 gives flagId 1, while saved id 5 gives -1, as that body is not in the
    // owned list.
    flagId = FirstIndexOf(catalogue.UnlockedFlags, At(catalogue.AllFlags, SkinSaver::SavedBodyId()));
    hatId = FirstIndexOf(catalogue.UnlockedHats, At(catalogue.AllHats, SkinSaver::SavedHatId()));
    faceId = FirstIndexOf(catalogue.UnlockedFaces, At(catalogue.AllFaces, SkinSaver::SavedFaceId()));
    UpdateBodyArrows();
    UpdateHatArrows();
    UpdateFaceArrows();
}

void MenuSkinChoose::UpdateBodyArrows() {
    const SkinArray& catalogue = *_catalogue;
    const int owned = int(catalogue.UnlockedFlags.size());
    SetInteractable(_arrows.PrevBody, flagId > 0);
    // With 3 owned bodies, position 2 switches the next arrow off. Position -1 keeps it on as long
    // as something is owned, and a step of 1 then lands on the first owned body.
    SetInteractable(_arrows.NextBody, flagId < owned - 1 && flagId < catalogue.FlagCount() - 1);
    if (SkinSaver::IsUnlockedFlag(SkinSaver::SavedBodyId())) {
        UpdateFaceArrows();
        UpdateHatArrows();
        return;
    }
    for (const Handle<Button>* b :
         {&_arrows.PrevHat, &_arrows.NextHat, &_arrows.PrevFace, &_arrows.NextFace}) {
        SetInteractable(*b, false);
    }
}

void MenuSkinChoose::UpdateHatArrows() {
    const SkinArray& catalogue = *_catalogue;
    const int owned = int(catalogue.UnlockedHats.size());
    SetInteractable(_arrows.PrevHat, hatId > 0);
    SetInteractable(_arrows.NextHat, hatId < owned - 1 && hatId < catalogue.HatCount() - 1);
}

void MenuSkinChoose::UpdateFaceArrows() {
    const SkinArray& catalogue = *_catalogue;
    const int owned = int(catalogue.UnlockedFaces.size());
    SetInteractable(_arrows.PrevFace, faceId > 0);
    SetInteractable(_arrows.NextFace, faceId < owned - 1 && faceId < catalogue.FaceCount() - 1);
}

void MenuSkinChoose::ChangeBody(int value) {
    const SkinArray& catalogue = *_catalogue;
    // A body bought while the preview stood on one it did not own has no place in the owned list to
    // step from; the saved selection is the place then.
    if (flagId < 0 && value == 0) {
        UpdateSkin();
        return;
    }
    flagId += value;
    // Has to run before the arrows are updated, because it saves the body id that UpdateBodyArrows
    // checks for ownership.
    GetSkin(At(catalogue.UnlockedFlags, flagId));
    UpdateBodyArrows();
}

void MenuSkinChoose::ChangeHat(int value) {
    hatId += value;
    GetSkin(At(_catalogue->UnlockedHats, hatId));
    UpdateHatArrows();
}

void MenuSkinChoose::ChangeFace(int value) {
    faceId += value;
    GetSkin(At(_catalogue->UnlockedFaces, faceId));
    UpdateFaceArrows();
}

void MenuSkinChoose::GetSkin(const SkinElement* skin) {
    if (!skin) {
        return;
    }
    const SkinArray& catalogue = *_catalogue;
    // Converts the item back to its catalogue index: owned position 1 in a list of bodies 0, 3 and
    // 7 saves 3. The id is saved before the event is raised, so listeners already read the new
    // selection.
    if (int i = catalogue.IndexOfFlag(skin); i >= 0) {
        SkinSaver::SetSavedBodyId(i);
        OnChangeFlag.Raise();
    } else if (int i = catalogue.IndexOfHat(skin); i >= 0) {
        SkinSaver::SetSavedHatId(i);
        OnChangeHat.Raise();
    } else if (int i = catalogue.IndexOfFace(skin); i >= 0) {
        SkinSaver::SetSavedFaceId(i);
        OnChangeFace.Raise();
    }
}

} // namespace fb
