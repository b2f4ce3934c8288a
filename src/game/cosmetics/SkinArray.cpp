/*
 * Loads the item assets into lists, turns saved ids into owned items and keeps one instance
 * registered. Instance() and OnCreate() both lead to Init(), which reads the items, then the packs
 * that point at them, then the saved ids, and matches those ids to items last. An id is a position
 * in a loaded list, so the order of the asset files and the saved data depend on each other.
 * Components reach the result through SkinArrayLink.
 */
#include "game/cosmetics/SkinArray.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/DataFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"
#include "game/cosmetics/SkinSaver.hpp"

namespace fb {

namespace {

// Returned by reference, so Instance() and OnCreate() can replace the registration through it.
Handle<SkinArray>& RegisteredHandle() {
    return Services::Current().Instance<SkinArray>();
}

// Reads one item asset with read; problems are warnings, and the item is made whatever they were.
template <class Read> auto ReadAsset(const std::string& path, Read read) {
    DataFile file = DataFile::Load(path);
    if (!file.Found()) {
        Log::Warning("Skin asset could not be read: " + path);
    }
    auto item = read(file.Root());
    // Has to come after read, because a key counts as left over only once the reader has had its
    // chance to ask for it.
    file.CheckAllKeysRead();
    file.LogProblems(LogLevel::Warning, "Skin asset could not be read: ");
    return item;
}

template <class T> std::vector<std::shared_ptr<T>> LoadFolder(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    // The order of this listing becomes the order of ids. A file that lands ahead of others shifts
    // each later item by one, and saved ids would then point at different items.
    for (const std::string& path : Resources::ListFolder(folder, ".json")) {
        // Even an unreadable file takes its place in the list: saved ids are positions.
        out.push_back(ReadAsset(path, [&](const DataValue& root) { return T::Read(root, path); }));
    }
    return out;
}

// Compares addresses, not contents. The callers convert to the list's own item type first, so both
// sides are addresses of the same kind of object before they become void pointers. A null item
// gives -1.
template <class T> int IndexIn(const std::vector<std::shared_ptr<T>>& list, const void* item) {
    if (!item) {
        return -1;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (static_cast<const void*>(list[i].get()) == item) {
            return int(i);
        }
    }
    return -1;
}

// The whole asset path has to match. A name that matches nothing costs the pack that one slot,
// which stays null, while the rest of the pack still loads.
template <class T>
std::shared_ptr<T> ByPath(const std::vector<std::shared_ptr<T>>& list, const DataValue& item,
                          const std::string& packPath) {
    // null: the pack has no item of this kind.
    std::string path = item.IsNull() ? "" : item.String("");
    if (path.empty()) {
        return nullptr;
    }
    for (const auto& item : list) {
        if (item->AssetPath() == path) {
            return item;
        }
    }
    Log::Warning("Skin pack " + packPath + " names a missing item: " + path);
    return nullptr;
}

// Keeps the order and the duplicates of the ids. With five items, ids {2, 2, 9} give item 2 twice
// and one warning for 9.
template <class T>
std::vector<std::shared_ptr<T>> Owned(const std::vector<int>& ids, const std::vector<std::shared_ptr<T>>& all,
                                      const char* kind) {
    std::vector<std::shared_ptr<T>> out;
    for (int id : ids) {
        if (id >= 0 && id < int(all.size())) {
            out.push_back(all[std::size_t(id)]);
        } else {
            // Left over from items that were removed; the id stays in the save, it just owns nothing now.
            Log::Warning(std::string("Saved ") + kind + " id " + std::to_string(id) +
                         " is not in the catalogue.");
        }
    }
    return out;
}

} // namespace

// Unlike Instance(), this does not test for a pending destruction, so a caller that cares has to
// ask the result itself.
SkinArray* SkinArray::Registered() {
    return RegisteredHandle().Get();
}

SkinArray& SkinArray::Instance() {
    Handle<SkinArray>& registered = RegisteredHandle();
    // An instance about to be destroyed counts as absent here and in the search below, so callers
    // are not handed one that is on its way out.
    if (SkinArray* current = registered.Get(); current && !current->IsDestroyPending()) {
        return *current;
    }
    SkinArray* found = World::Current().FindObjectOfType<SkinArray>();
    if (!found || found->IsDestroyPending()) {
        // Creating it registers and loads it already (OnCreate); loading a second time would only repeat
        // the same result.
        SceneObject* object = World::Current().CreateObject("Skin Array");
        found = object->AddComponent<SkinArray>();
        Log::Info("Skin array was created by request, since there is no one in scene.");
    }
    registered = found->GetHandle<SkinArray>();
    // An instance found in the scene may not have run OnCreate() yet; loading it here means the
    // caller gets filled lists either way.
    if (!found->_loaded) {
        found->Init();
    }
    return *found;
}

SkinArray& SkinArrayLink::operator*() const {
    SkinArray* catalogue = _catalogue.Get();
    if (!catalogue) {
        Log::Misuse("A skin component was used without the skin catalogue handed in by its scene");
        // Misuse may return, and a reference has no null to hand back, so the throw is what stops
        // the caller.
        throw std::logic_error("no skin catalogue handed in");
    }
    return *catalogue;
}

void SkinArray::OnCreate() {
    SkinArray* current = RegisteredHandle().Get();
    // A second catalogue, such as one in a newly loaded scene, removes its whole object and leaves
    // the registered one in place. If the registered one is itself about to be destroyed, the
    // newcomer takes over.
    if (current && current != this && !current->IsDestroyPending()) {
        GetWorld().Destroy(&Object());
        return;
    }
    RegisteredHandle() = GetHandle<SkinArray>();
    Init();
}

void SkinArray::Init() {
    // Items load before packs because ByPath() searches these lists. Each list is assigned anew
    // and AllPacks is cleared, so a repeated Init() does not double the entries.
    AllFlags = LoadFolder<BodySkin>(BodiesFolder);
    AllHats = LoadFolder<HatSkin>(HatsFolder);
    AllFaces = LoadFolder<FaceSkin>(FacesFolder);
    AllPacks.clear();
    for (const std::string& path : Resources::ListFolder(PacksFolder, ".json")) {
        AllPacks.push_back(ReadAsset(path, [&](const DataValue& root) {
            auto pack = std::make_shared<SkinPack>();
            pack->AssetPath = path;
            pack->BodyPackSkin = ByPath(AllFlags, root["body"], path);
            pack->HatPackSkin = ByPath(AllHats, root["hat"], path);
            pack->FacePackSkin = ByPath(AllFaces, root["face"], path);
            return pack;
        }));
    }
    AllFlagVariants = LoadFolder<FlagVariant>(FlagVariantsFolder);

    UnlockedPacks = SaveStore::LoadIntList(UnlockedPacksKey, {});
    // The saved ids must be loaded, and the item lists filled, before RebuildUnlocked() can match
    // one to the other.
    SkinSaver::Load();
    RebuildUnlocked();
    _loaded = true;

    // The topmost parent is what gets kept, so everything else under that root survives scene
    // loads along with the catalogue.
    SceneObject* root = &Object();
    while (root->Parent()) {
        root = root->Parent();
    }
    GetWorld().KeepAcrossLoads(root);
}

void SkinArray::RebuildUnlocked() {
    UnlockedFlags = Owned(SkinSaver::SavedBodyFlags(), AllFlags, "body");
    UnlockedHats = Owned(SkinSaver::SavedBodyHats(), AllHats, "hat");
    UnlockedFaces = Owned(SkinSaver::SavedBodyFaces(), AllFaces, "face");
    UnlockedFlagVariants = Owned(SkinSaver::SavedFlagVariants(), AllFlagVariants, "flag variant");
}

int SkinArray::IndexOfFlag(const SkinElement* item) const {
    return IndexIn(AllFlags, SkinAs<BodySkin>(item));
}
int SkinArray::IndexOfHat(const SkinElement* item) const {
    return IndexIn(AllHats, SkinAs<HatSkin>(item));
}
int SkinArray::IndexOfFace(const SkinElement* item) const {
    return IndexIn(AllFaces, SkinAs<FaceSkin>(item));
}
int SkinArray::IndexOfFlagVariant(const SkinElement* item) const {
    return IndexIn(AllFlagVariants, SkinAs<FlagVariant>(item));
}
int SkinArray::IndexOfPack(const SkinPack* pack) const {
    return IndexIn(AllPacks, pack);
}

// An id outside the list is ignored, which covers the -1 that IndexOfPack() gives for an unknown
// pack.
void SkinArray::RecordPack(int id) {
    if (id < 0 || id >= int(AllPacks.size())) {
        return;
    }
    auto add = [id](std::vector<int>& list) {
        if (std::find(list.begin(), list.end(), id) == list.end()) {
            list.push_back(id);
        }
    };
    // The two lists are extended separately because they may differ. With {1} here and {1, 4} in
    // the store, recording 2 gives {1, 2} here and {1, 4, 2} in the store.
    add(UnlockedPacks);
    std::vector<int> stored = SaveStore::LoadIntList(UnlockedPacksKey, {});
    add(stored);
    SaveStore::SaveIntList(UnlockedPacksKey, stored);
}

} // namespace fb
