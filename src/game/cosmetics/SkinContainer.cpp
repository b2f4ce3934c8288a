/*
 * Builds appearance sets from catalogue positions and remembers the container created last. Each
 * creation replaces one handle kept in the engine's services, and Instance() resolves that handle
 * at the call. Counts and lists are read from the linked catalogue each time, with no copy kept
 * here.
 */
#include "game/cosmetics/SkinContainer.hpp"

#include "engine/core/Services.hpp"

namespace fb {

namespace {

Handle<SkinContainer>& Latest() {
    return Services::Current().Instance<SkinContainer>();
}

// The sign is tested before the cast: -1 as std::size_t would be a huge index.
template <class T> std::shared_ptr<T> At(const std::vector<std::shared_ptr<T>>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)] : nullptr;
}

} // namespace

SkinContainer* SkinContainer::Instance() {
    return Latest().Get();
}

void SkinContainer::OnCreate() {
    Latest() = GetHandle<SkinContainer>();
}

int SkinContainer::FlagCount() const {
    return _catalogue->FlagCount();
}
int SkinContainer::HatCount() const {
    return _catalogue->HatCount();
}
int SkinContainer::FaceCount() const {
    return _catalogue->FaceCount();
}

const std::vector<std::shared_ptr<BodySkin>>& SkinContainer::BodySkins() const {
    return _catalogue->AllFlags;
}
const std::vector<std::shared_ptr<HatSkin>>& SkinContainer::HatSkins() const {
    return _catalogue->AllHats;
}
const std::vector<std::shared_ptr<FaceSkin>>& SkinContainer::FaceSkins() const {
    return _catalogue->AllFaces;
}

std::shared_ptr<FractionComplect> SkinContainer::GenerateComplect(int body, int hat, int face) {
    // The set shares the catalogue's item objects rather than copying them.
    return std::make_shared<FractionComplect>(At(BodySkins(), body), At(HatSkins(), hat),
                                              At(FaceSkins(), face));
}

} // namespace fb
