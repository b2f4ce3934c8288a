/*
 * Gives a component read access to the shared catalogue's body, hat and face lists and builds
 * appearance sets from positions in them. Creation registers the component with the current
 * services, which is how the static accessor finds the latest one. Counts and lists are read from
 * the catalogue at each call, so no copy here can fall out of step with it.
 */
#include "game/cosmetics/SkinContainer.hpp"

#include "engine/core/Services.hpp"

#include "game/cosmetics/SkinArray.hpp"

namespace fb {

namespace {

Handle<SkinContainer>& Latest() {
    return Services::Current().Instance<SkinContainer>();
}

// Negative and past-the-end positions both give null: in a list of 3, position 2 is the last item
// and 3 gives null.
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
    return SkinArray::Instance().FlagCount();
}
int SkinContainer::HatCount() const {
    return SkinArray::Instance().HatCount();
}
int SkinContainer::FaceCount() const {
    return SkinArray::Instance().FaceCount();
}

const std::vector<std::shared_ptr<BodySkin>>& SkinContainer::BodySkins() const {
    return SkinArray::Instance().AllFlags;
}
const std::vector<std::shared_ptr<HatSkin>>& SkinContainer::HatSkins() const {
    return SkinArray::Instance().AllHats;
}
const std::vector<std::shared_ptr<FaceSkin>>& SkinContainer::FaceSkins() const {
    return SkinArray::Instance().AllFaces;
}

std::shared_ptr<FractionComplect> SkinContainer::GenerateComplect(int body, int hat, int face) {
    return std::make_shared<FractionComplect>(At(BodySkins(), body), At(HatSkins(), hat),
                                              At(FaceSkins(), face));
}

} // namespace fb
