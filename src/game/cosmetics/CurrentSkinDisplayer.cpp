/*
 * Turns the ids saved in SkinSaver into sprites: a change of body, face, hat or variant leads to
 * one full Refresh, which looks the selected items up in the catalogue and hands their sprites to
 * the renderers. OnFirstFrame subscribes and then draws once, because the events report only later
 * changes; OnDestroyed ends the subscriptions. The catalogue must be set before the first frame,
 * as Refresh uses it at once.
 */
#include "game/cosmetics/CurrentSkinDisplayer.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/FaceSkin.hpp"
#include "game/cosmetics/HatSkin.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinSaver.hpp"

namespace fb {

namespace {
// An id outside the list gives nullptr: with 5 items, both -1 and 5 draw nothing instead of
// reading past the ends.
template <class T> const T* At(const std::vector<std::shared_ptr<T>>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)].get() : nullptr;
}

void Show(const Handle<SpriteRenderer>& renderer, SpritePtr sprite) {
    if (SpriteRenderer* r = renderer.Get()) {
        r->SetSprite(std::move(sprite));
    }
}
} // namespace

void CurrentSkinDisplayer::OnFirstFrame() {
    auto refresh = [this](int) { Refresh(); };
    _body = SkinSaver::SavedBodyIdChanged().Subscribe(refresh, this);
    _face = SkinSaver::SavedFaceIdChanged().Subscribe(refresh, this);
    _hat = SkinSaver::SavedHatIdChanged().Subscribe(refresh, this);
    _variant = SkinSaver::CurrentVariantChanged().Subscribe(refresh, this);
    Refresh();
}

void CurrentSkinDisplayer::OnDestroyed() {
    // The callbacks capture this, so they must not stay subscribed beyond the component's life.
    SkinSaver::SavedBodyIdChanged().Unsubscribe(_body);
    SkinSaver::SavedFaceIdChanged().Unsubscribe(_face);
    SkinSaver::SavedHatIdChanged().Unsubscribe(_hat);
    SkinSaver::CurrentVariantChanged().Unsubscribe(_variant);
}

void CurrentSkinDisplayer::Refresh() {
    const SkinArray& catalogue = *_catalogue;
    const BodySkin* body = At(catalogue.AllFlags, SkinSaver::SavedBodyId());
    Show(_flagRenderer, body ? body->Flag() : nullptr);
    const HatSkin* hat = At(catalogue.AllHats, SkinSaver::SavedHatId());
    SpritePtr hatSprite = hat ? hat->Hat() : nullptr;
    // A hat without a sprite in this variant hides its renderer instead of drawing nothing in its place.
    if (SpriteRenderer* r = _hatRenderer.Get()) {
        r->Object().SetActive(hatSprite != nullptr);
        r->SetSprite(hatSprite);
    }
    const FaceSkin* face = At(catalogue.AllFaces, SkinSaver::SavedFaceId());
    Show(_eyeRenderer, face ? face->Eye() : nullptr);
    Show(_mouthRenderer, face ? face->Mouth() : nullptr);
}

} // namespace fb
