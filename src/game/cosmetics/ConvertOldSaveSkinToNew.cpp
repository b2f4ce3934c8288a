#include "game/cosmetics/ConvertOldSaveSkinToNew.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/storage/Stores.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinSaver.hpp"

namespace fb {

namespace {

int Bounded(const char* key, int stored, int catalogueSize) {
    if (stored <= catalogueSize) {
        return stored;
    }
    Log::Warning("Old skin save: \"" + std::string(key) + "\" is " + std::to_string(stored) +
                 ", more than the " + std::to_string(catalogueSize) + " items in the catalogue; converting " +
                 std::to_string(catalogueSize));
    return catalogueSize;
}

} // namespace

bool ConvertOldSaveSkinToNew::Convert(SkinArray& catalogue) {
    if (Settings::HasKey(DoneKey)) {
        return false;
    }
    Settings::SetInt(DoneKey, 1);

    // A stored count can say anything; more ids than the catalogue has items name nothing, and appending
    // two billion of them would take all memory on every start.
    const int hats = Bounded(HatsCountKey, Settings::GetInt(HatsCountKey, 0), catalogue.HatCount());
    const int faces = Bounded(FacesCountKey, Settings::GetInt(FacesCountKey, 0), catalogue.FaceCount());
    for (int id = 0; id < hats; ++id) {
        SkinSaver::SavedBodyHats().push_back(id);
    }
    for (int id = 0; id < faces; ++id) {
        SkinSaver::SavedBodyFaces().push_back(id);
    }
    auto bodyKey = [](int i) { return BodyKeyPrefix + std::to_string(i); };
    SkinSaver::SavedBodyFlags().push_back(Settings::GetInt(bodyKey(0), 0));
    int i = 1;
    for (; i < catalogue.FlagCount() && Settings::HasKey(bodyKey(i)); ++i) {
        SkinSaver::SavedBodyFlags().push_back(Settings::GetInt(bodyKey(i), 0));
    }
    if (Settings::HasKey(bodyKey(i))) {
        Log::Warning("Old skin save: more " + std::string(BodyKeyPrefix) + " keys than the " +
                     std::to_string(catalogue.FlagCount()) +
                     " bodies in the catalogue; the rest are ignored");
    }

    // Converted ownership that waited for some later save would be lost by a quit before it; save it
    // now. The save reaches the disk before the done mark (the stores write the save first), so a kill
    // in between only runs the conversion again, and saving drops the ids it appends twice. The
    // catalogue's owned items follow the new lists.
    SkinSaver::Save();
    catalogue.RebuildUnlocked();
    return true;
}

} // namespace fb
