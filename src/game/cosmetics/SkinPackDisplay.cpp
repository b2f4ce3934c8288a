/*
 * Puts a pack's hat, flag, eye and mouth sprites on four images; a missing pack, part or sprite
 * disables its image, so nothing from an earlier pack stays visible.
 */
#include "game/cosmetics/SkinPackDisplay.hpp"

#include "engine/ui/Image.hpp"
#include "game/cosmetics/SkinPack.hpp"

namespace fb {

namespace {
void Show(const Handle<Image>& image, SpritePtr sprite) {
    if (Image* i = image.Get()) {
        // The null test has to come before the move, which leaves sprite empty.
        i->SetEnabled(sprite != nullptr);
        i->SetSprite(std::move(sprite));
    }
}
} // namespace

void SkinPackDisplay::Paint() {
    const SkinPack* pack = Pack.get();
    Show(_hat, pack && pack->HatPackSkin ? pack->HatPackSkin->Hat() : nullptr);
    Show(_flag, pack && pack->BodyPackSkin ? pack->BodyPackSkin->Flag() : nullptr);
    Show(_faceEye, pack && pack->FacePackSkin ? pack->FacePackSkin->Eye() : nullptr);
    Show(_faceMouth, pack && pack->FacePackSkin ? pack->FacePackSkin->Mouth() : nullptr);
}

} // namespace fb
