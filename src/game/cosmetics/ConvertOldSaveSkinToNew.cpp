#include "game/cosmetics/ConvertOldSaveSkinToNew.hpp"

#include <string>

#include "engine/storage/Stores.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinSaver.hpp"

namespace fb {

bool ConvertOldSaveSkinToNew::Convert() {
    if (Settings::HasKey(DoneKey)) {
        return false;
    }
    // Marked first: a conversion that failed half-way must not append the same ids again next start.
    Settings::SetInt(DoneKey, 1);

    const int hats = Settings::GetInt(HatsCountKey, 0);
    const int faces = Settings::GetInt(FacesCountKey, 0);
    for (int id = 0; id < hats; ++id) {
        SkinSaver::SavedBodyHats().push_back(id);
    }
    for (int id = 0; id < faces; ++id) {
        SkinSaver::SavedBodyFaces().push_back(id);
    }
    auto bodyKey = [](int i) { return BodyKeyPrefix + std::to_string(i); };
    SkinSaver::SavedBodyFlags().push_back(Settings::GetInt(bodyKey(0), 0));
    for (int i = 1; Settings::HasKey(bodyKey(i)); ++i) {
        SkinSaver::SavedBodyFlags().push_back(Settings::GetInt(bodyKey(i), 0));
    }

    // The done mark is already stored, so converted ownership that waited for some later save would be
    // lost for good by a quit before it; save it now. The catalogue's owned items follow the new lists.
    SkinSaver::Save();
    if (SkinArray* catalogue = SkinArray::Registered()) {
        catalogue->RebuildUnlocked();
    }
    return true;
}

} // namespace fb
