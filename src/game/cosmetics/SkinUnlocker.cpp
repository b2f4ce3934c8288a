/*
 * Opens items by id and picks which locked id to open next. An Open call selects the item, reports
 * it, adds the id to the saved list and then the item to the catalogue's owned list. The size of
 * that owned list, not the id, decides whether there is still room. The locked picks instead ask
 * SkinSaver about each id, so they depend on the saved side being up to date.
 */
#include "game/cosmetics/SkinUnlocker.hpp"

#include <functional>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "game/battle/RandomHelp.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinSaver.hpp"

namespace fb {

namespace {

// Ids come out in ascending order, so a given seeded index means the same id as long as ownership
// has not changed.
std::vector<int> LockedIds(int count, bool (*isUnlocked)(int)) {
    std::vector<int> ids;
    for (int id = 0; id < count; ++id) {
        if (!isUnlocked(id)) {
            ids.push_back(id);
        }
    }
    return ids;
}

// A new generator is made on each call, so the same seed and the same list give the same pick
// again.
int PickOne(const std::vector<int>& ids) {
    SeededRandom random{std::uint64_t(RandomHelp::Seed())};
    return ids.empty() ? -1 : ids[std::size_t(random.Next(0, int(ids.size())))];
}

// Runs one step of an unlock; a failure is logged and does not stop the steps after it.
bool Guarded(const char* error, const std::function<void()>& step) {
    // Any exception becomes a logged false. OpenFlag acts on that result only for its first step.
    try {
        step();
        return true;
    } catch (...) {
        Log::Error(error);
        return false;
    }
}

} // namespace

int SkinUnlocker::UnlockedHats() const {
    return int(_catalogue->UnlockedHats.size());
}
int SkinUnlocker::UnlockedFaces() const {
    return int(_catalogue->UnlockedFaces.size());
}
int SkinUnlocker::UnlockedFlags() const {
    return int(_catalogue->UnlockedFlags.size());
}

void SkinUnlocker::OnFirstFrame() {
    // The first live component that offers the tracking interface is used. With none, unlocks
    // still work but go unreported.
    for (const auto& component : Object().Components()) {
        if (!component->IsDestroyed()) {
            if (auto tracker = component->GetHandle<IAnalyticSkinTrack>()) {
                _analyticSkinTrack = tracker;
                return;
            }
        }
    }
    Log::Error("Skin analytic is null");
}

IAnalyticSkinTrack* SkinUnlocker::Tracker() const {
    return _analyticSkinTrack.Get();
}

bool SkinUnlocker::OpenHat(int id, bool showPopUp, bool forceSave) {
    SkinArray& catalogue = *_catalogue;
    if (UnlockedHats() >= catalogue.HatCount()) {
        return false;
    }
    // The selection event is raised before the id is in either list, so a listener runs ahead of
    // the ownership update.
    SkinSaver::SetSavedHatId(id);
    if (IAnalyticSkinTrack* tracker = Tracker()) {
        tracker->UnlockNewSkin(SkinType::hat);
    }
    // Opening an owned id again adds it again. Save removes the repeat from the saved list, but
    // the catalogue's list keeps it, and it counts towards the limit checked above.
    SkinSaver::SavedBodyHats().push_back(id);
    // Without forceSave the id stays in the list in memory until something calls Save.
    if (forceSave) {
        SkinSaver::Save();
    }
    // An id past the catalogue still reaches the saved list (as the caller asked) but owns no item.
    if (id >= 0 && id < catalogue.HatCount()) {
        catalogue.UnlockedHats.push_back(catalogue.AllHats[std::size_t(id)]);
    }
    // Comes after the selection is stored, because CurrentAppearance reads the look back from
    // SkinSaver.
    if (showPopUp) {
        CurrentAppearance();
    }
    return true;
}

bool SkinUnlocker::OpenFace(int id, bool showPopUp, bool forceSave) {
    SkinArray& catalogue = *_catalogue;
    if (UnlockedFaces() >= catalogue.FaceCount()) {
        return false;
    }
    SkinSaver::SetSavedFaceId(id);
    if (IAnalyticSkinTrack* tracker = Tracker()) {
        tracker->UnlockNewSkin(SkinType::face);
    }
    SkinSaver::SavedBodyFaces().push_back(id);
    if (forceSave) {
        SkinSaver::Save();
    }
    // An id such as -1 or one equal to the face count would index outside AllFaces, so the
    // catalogue is left alone for it.
    if (id >= 0 && id < catalogue.FaceCount()) {
        catalogue.UnlockedFaces.push_back(catalogue.AllFaces[std::size_t(id)]);
    }
    if (showPopUp) {
        CurrentAppearance();
    }
    return true;
}

bool SkinUnlocker::OpenFlag(int id, bool forceSave) {
    bool room = false;
    // room stays false if the check throws, so a failed check and a full catalogue both stop here
    // before anything changes.
    if (!Guarded("Error 1", [&] { room = UnlockedFlags() < _catalogue->FlagCount(); }) || !room) {
        return false;
    }
    Guarded("Error 2", [&] { SkinSaver::SetSavedBodyId(id); });
    Guarded("Error 3", [&] {
        if (IAnalyticSkinTrack* tracker = Tracker()) {
            tracker->UnlockNewSkin(SkinType::flag);
        }
    });
    Guarded("Error 4", [&] { SkinSaver::SavedBodyFlags().push_back(id); });
    Guarded("Error 5", [&] {
        if (forceSave) {
            SkinSaver::Save();
        }
    });
    Guarded("Error 6", [&] {
        SkinArray& catalogue = *_catalogue;
        // The checked at() throws for an id outside the list; -1 turns into a huge index. Guarded
        // logs that, and the call still returns true with the earlier steps kept.
        catalogue.UnlockedFlags.push_back(catalogue.AllFlags.at(std::size_t(id)));
    });
    return true;
}

void SkinUnlocker::CurrentAppearance() {
    INode* node = _node.Get();
    SkinContainer* container = _skinSystem.Get();
    // A missing node or container skips only the dressing; the menu below can still open.
    if (node && container) {
        node->SetPainter(container->GenerateComplect(SkinSaver::SavedBodyId(), SkinSaver::SavedHatId(),
                                                     SkinSaver::SavedFaceId()));
    }
    if (ShowMenu) {
        if (SceneObject* menu = _skinTakeMenu.Get()) {
            menu->SetActive(true);
        }
    }
}

void SkinUnlocker::OpenRandom() {
    if (Random::Value() > 0.5f) {
        OpenHat(GetLockedHat(), true, true);
    } else {
        OpenFace(GetLockedFace(), true, true);
    }
}

int SkinUnlocker::GetLockedHat() const {
    return PickOne(LockedIds(_catalogue->HatCount(), &SkinSaver::IsUnlockedHat));
}

int SkinUnlocker::GetLockedFace() const {
    return PickOne(LockedIds(_catalogue->FaceCount(), &SkinSaver::IsUnlockedFace));
}

void SkinUnlocker::GetLockedFlag(std::span<int> array) const {
    std::vector<int> locked = LockedIds(_catalogue->FlagCount(), &SkinSaver::IsUnlockedFlag);
    // One generator serves all slots; seeding it anew for each slot would restart the same
    // sequence.
    SeededRandom random{std::uint64_t(RandomHelp::Seed())};
    for (int& slot : array) {
        if (locked.empty()) {
            return;
        }
        const auto index = std::size_t(random.Next(0, int(locked.size())));
        slot = locked[index];
        // Erasing the pick keeps the ids distinct. From locked ids 2, 5 and 7, index 1 gives 5 and
        // leaves 2 and 7 for the next slot; a fourth slot would find the list empty.
        locked.erase(locked.begin() + std::ptrdiff_t(index));
    }
}

} // namespace fb
