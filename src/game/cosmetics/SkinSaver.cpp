/*
 * Keeps the player's owned items and current selection. Owned lists are loaded from the save store
 * on first use and held in memory until Save() or Unload(), while the selected ids are read from
 * the settings at each call and wrapped to the catalogue's size. Setters store the value first and
 * then raise the matching event. Ownership is answered in two ways: by id from the saved lists, or
 * by element from the registered catalogue's unlocked lists.
 */
#include "game/cosmetics/SkinSaver.hpp"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Services.hpp"
#include "engine/storage/Stores.hpp"
#include "game/cosmetics/SkinArray.hpp"

namespace fb {

namespace {

// The owned lists as loaded from the stores; they belong to the running engine.
struct SavedLists {
    bool Loaded = false;
    std::vector<int> Bodies, Hats, Faces, FlagVariants;
};

// Lists and events sit side by side so that the lists can be dropped without losing the listeners.
struct SkinSaverState {
    SavedLists Lists;
    Event<int> BodyIdChanged, HatIdChanged, FaceIdChanged, VariantChanged;
};

SkinSaverState& State() {
    return Services::Current().Get<SkinSaverState>();
}

SavedLists& Lists() {
    return State().Lists;
}

// Load() fills the lists through Lists(), not through this function, which would otherwise
// recurse.
SavedLists& LoadedLists() {
    if (!Lists().Loaded) {
        SkinSaver::Load();
    }
    return Lists();
}

// Stored ids may be negative or past the end after items were removed; wrap them so they always name an
// item, and give 0 when the kind is empty rather than divide by zero.
int Wrap(int stored, int count) {
    if (count <= 0) {
        return 0;
    }
    // The remainder takes the sign of the stored value: with 5 items, 7 gives 2, while -1 gives -1
    // and is raised to 4.
    int r = stored % count;
    return r < 0 ? r + count : r;
}

bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Keeps the first occurrence of each id and the order: {0, 3, 0, 5} becomes {0, 3, 5}.
std::vector<int> Distinct(const std::vector<int>& list) {
    std::vector<int> out;
    std::unordered_set<int> seen;
    for (int id : list) {
        if (seen.insert(id).second) {
            out.push_back(id);
        }
    }
    return out;
}

// The catalogue registered with the running engine (the scenes hand it out when they are built); with
// none yet, every kind counts as empty.
const SkinArray* Catalogue() {
    return SkinArray::Registered();
}
int FlagCount() {
    const SkinArray* catalogue = Catalogue();
    return catalogue ? catalogue->FlagCount() : 0;
}
int HatCount() {
    const SkinArray* catalogue = Catalogue();
    return catalogue ? catalogue->HatCount() : 0;
}
int FaceCount() {
    const SkinArray* catalogue = Catalogue();
    return catalogue ? catalogue->FaceCount() : 0;
}

// Items are matched by address, so an equal item held in another object does not count.
template <class T> bool Holds(const std::vector<std::shared_ptr<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
}

} // namespace

// These accessors return the live list: a change shows at once in the IsUnlocked checks, but
// Save() has to be called to write it to the store.
std::vector<int>& SkinSaver::SavedBodyFlags() {
    return LoadedLists().Bodies;
}
std::vector<int>& SkinSaver::SavedBodyHats() {
    return LoadedLists().Hats;
}
std::vector<int>& SkinSaver::SavedBodyFaces() {
    return LoadedLists().Faces;
}
std::vector<int>& SkinSaver::SavedFlagVariants() {
    return LoadedLists().FlagVariants;
}

Event<int>& SkinSaver::SavedBodyIdChanged() {
    return State().BodyIdChanged;
}
Event<int>& SkinSaver::SavedHatIdChanged() {
    return State().HatIdChanged;
}
Event<int>& SkinSaver::SavedFaceIdChanged() {
    return State().FaceIdChanged;
}
Event<int>& SkinSaver::CurrentVariantChanged() {
    return State().VariantChanged;
}

// The stored id is wrapped on reading and not rewritten, so it can name a different item once the
// catalogue's size changes. Before a catalogue is registered the answer is 0.
int SkinSaver::SavedBodyId() {
    return Wrap(Settings::GetInt(BodyIdKey, 0), FlagCount());
}
int SkinSaver::SavedHatId() {
    return Wrap(Settings::GetInt(HatIdKey, 0), HatCount());
}
int SkinSaver::SavedFaceId() {
    return Wrap(Settings::GetInt(FaceIdKey, 0), FaceCount());
}

// The value is stored before the event, so a listener that reads the selection back sees the new
// one. The event carries the value as passed, while SavedBodyId() returns it wrapped; the two
// differ for an id outside the list.
void SkinSaver::SetSavedBodyId(int value) {
    Settings::SetInt(BodyIdKey, value);
    SavedBodyIdChanged().Raise(value);
}
void SkinSaver::SetSavedHatId(int value) {
    Settings::SetInt(HatIdKey, value);
    SavedHatIdChanged().Raise(value);
}
void SkinSaver::SetSavedFaceId(int value) {
    Settings::SetInt(FaceIdKey, value);
    SavedFaceIdChanged().Raise(value);
}

int SkinSaver::CurrentSkinsVariant() {
    return Settings::GetInt(SkinsVariantKey, 0);
}

void SkinSaver::SetCurrentSkinsVariant(int value) {
    Settings::SetInt(SkinsVariantKey, value);
    // Runs after the variant is stored and before its event. A body event may therefore come
    // first, and variant listeners find a body already adjusted to the variant.
    ChangeCountryToAvailable(value);
    CurrentVariantChanged().Raise(value);
}

void SkinSaver::Load() {
    // Replaces whatever is in memory, including changes not yet saved. Position 0 of each kind is
    // passed as the default list.
    SavedLists& lists = Lists();
    lists.Bodies = SaveStore::LoadIntList(BodiesKey, {0});
    lists.Hats = SaveStore::LoadIntList(HatsKey, {0});
    lists.Faces = SaveStore::LoadIntList(FacesKey, {0});
    lists.FlagVariants = SaveStore::LoadIntList(FlagVariantsKey, {0});
    lists.Loaded = true;
}

void SkinSaver::Save() {
    // Going through LoadedLists() matters when nothing has been read yet: saving the empty initial
    // lists would overwrite the stored ones.
    SavedLists& lists = LoadedLists();
    lists.Bodies = Distinct(lists.Bodies);
    lists.Hats = Distinct(lists.Hats);
    lists.Faces = Distinct(lists.Faces);
    SaveStore::SaveIntList(BodiesKey, lists.Bodies);
    SaveStore::SaveIntList(HatsKey, lists.Hats);
    SaveStore::SaveIntList(FacesKey, lists.Faces);
    // Flag variants are written as they stand; nothing reads a count of them that duplicates could skew.
    SaveStore::SaveIntList(FlagVariantsKey, lists.FlagVariants);
}

void SkinSaver::Unload() {
    // The fresh value has Loaded false, so the next access reads the store again. Unsaved changes
    // are lost.
    Lists() = SavedLists{};
}

bool SkinSaver::IsUnlockedFlag(int id) {
    return Contains(SavedBodyFlags(), id);
}
bool SkinSaver::IsUnlockedHat(int id) {
    return Contains(SavedBodyHats(), id);
}
bool SkinSaver::IsUnlockedFace(int id) {
    return Contains(SavedBodyFaces(), id);
}
bool SkinSaver::IsUnlockedFlagVariant(int id) {
    return Contains(SavedFlagVariants(), id);
}

// Answers from the catalogue's unlocked lists, not from the saved ids that IsUnlockedFlag() and
// its siblings use, so the two can disagree.
bool SkinSaver::SkinIsUnlocked(const SkinElement* element) {
    const SkinArray* found = Catalogue();
    if (!element || !found) {
        return false;
    }
    const SkinArray& catalogue = *found;
    switch (element->Kind()) {
    case SkinKind::Hat:
        return Holds(catalogue.UnlockedHats, SkinAs<HatSkin>(element));
    case SkinKind::Face:
        return Holds(catalogue.UnlockedFaces, SkinAs<FaceSkin>(element));
    case SkinKind::Body:
        // Under any variant above 0 every body counts as owned, whether or not it is in the
        // unlocked list.
        return CurrentSkinsVariant() > 0 || Holds(catalogue.UnlockedFlags, SkinAs<BodySkin>(element));
    case SkinKind::FlagVariant:
        return Holds(catalogue.UnlockedFlagVariants, SkinAs<FlagVariant>(element));
    }
    return false;
}

bool SkinSaver::PackIsUnlocked(const SkinPack* pack) {
    const SkinArray* catalogue = Catalogue();
    int index = catalogue ? catalogue->IndexOfPack(pack) : -1;
    // The index test comes first and also covers the catalogue pointer, which is null only when
    // the index is -1.
    return index >= 0 && Contains(catalogue->UnlockedPacks, index);
}

bool SkinSaver::IsUsedByPlayer(const SkinElement* element) {
    const SkinArray* found = Catalogue();
    if (!element || !found) {
        return false;
    }
    const SkinArray& catalogue = *found;
    // The element's kind is not asked; each list is searched in turn and the first that holds it
    // decides which selection to compare with. An element in none of them is not in use.
    if (int i = catalogue.IndexOfHat(element); i >= 0) {
        return SavedHatId() == i;
    }
    if (int i = catalogue.IndexOfFace(element); i >= 0) {
        return SavedFaceId() == i;
    }
    if (int i = catalogue.IndexOfFlag(element); i >= 0) {
        return SavedBodyId() == i;
    }
    if (int i = catalogue.IndexOfFlagVariant(element); i >= 0) {
        return CurrentSkinsVariant() == i;
    }
    return false;
}

// For variant 0 or below the selected body must be in the saved owned list, or the selection falls
// back to position 0. Above 0 ownership is not checked, only whether the body has a flag for the
// variant.
void SkinSaver::ChangeCountryToAvailable(int v) {
    if (v <= 0) {
        if (!IsUnlockedFlag(SavedBodyId())) {
            SetSavedBodyId(0);
        }
        return;
    }
    const SkinArray* catalogue = Catalogue();
    if (!catalogue) {
        return;
    }
    const auto& bodies = catalogue->AllFlags;
    int selected = SavedBodyId();
    // SavedBodyId() gives 0 for an empty list, so the bound is still needed before indexing.
    if (selected < int(bodies.size()) && bodies[std::size_t(selected)]->ContainVariantFlag(v)) {
        return;
    }
    // The first body in catalogue order that has the variant is selected. If none has it, the
    // selection stays and no body event is raised.
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (bodies[i]->ContainVariantFlag(v)) {
            SetSavedBodyId(int(i));
            return;
        }
    }
}

} // namespace fb
