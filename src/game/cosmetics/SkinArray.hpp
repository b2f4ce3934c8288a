#pragma once
// The skin catalogue: every item asset of the five kinds, in a stable order, and the owned share of them.
// One per run; it survives scene loads.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/cosmetics/BodySkin.hpp"
#include "game/cosmetics/FaceSkin.hpp"
#include "game/cosmetics/FlagVariant.hpp"
#include "game/cosmetics/HatSkin.hpp"
#include "game/cosmetics/SkinPack.hpp"

namespace fb {

class SkinArray : public Component {
public:
    static constexpr const char* BodiesFolder = "Skins/Bodes/";
    static constexpr const char* HatsFolder = "Skins/Hats/";
    static constexpr const char* FacesFolder = "Skins/Faces/";
    static constexpr const char* PacksFolder = "Skins/Packs/";
    static constexpr const char* FlagVariantsFolder = "Skins/FlagVariants/";
    static constexpr const char* UnlockedPacksKey = "UnlockedPacks";

    // The registered catalogue; found in the scene or created (and logged) when there is none, then loaded.
    // The scenes ask for it once when they are built and hand it to what needs it (SkinArrayLink).
    static SkinArray& Instance();
    // The registered catalogue, or nullptr; never creates one.
    static SkinArray* Registered();

    std::vector<std::shared_ptr<BodySkin>> AllFlags;
    std::vector<std::shared_ptr<HatSkin>> AllHats;
    std::vector<std::shared_ptr<FaceSkin>> AllFaces;
    std::vector<std::shared_ptr<SkinPack>> AllPacks;
    std::vector<std::shared_ptr<FlagVariant>> AllFlagVariants;

    std::vector<int> UnlockedPacks;
    // One entry per saved id (duplicates kept) plus one per unlock since the load.
    std::vector<std::shared_ptr<BodySkin>> UnlockedFlags;
    std::vector<std::shared_ptr<HatSkin>> UnlockedHats;
    std::vector<std::shared_ptr<FaceSkin>> UnlockedFaces;
    std::vector<std::shared_ptr<FlagVariant>> UnlockedFlagVariants;

    // Loads the five folders and the saved ownership, and keeps the object across scene loads.
    void Init();
    // Rebuilds the four owned-item lists from the saved id lists; ids beyond the catalogue are skipped.
    void RebuildUnlocked();

    int FlagCount() const { return int(AllFlags.size()); }
    int HatCount() const { return int(AllHats.size()); }
    int FaceCount() const { return int(AllFaces.size()); }

    // Positions in the lists, or -1 for an item that is not in the catalogue.
    int IndexOfFlag(const SkinElement* item) const;
    int IndexOfHat(const SkinElement* item) const;
    int IndexOfFace(const SkinElement* item) const;
    int IndexOfFlagVariant(const SkinElement* item) const;
    int IndexOfPack(const SkinPack* pack) const;

    // Records a pack as owned, here and in the save store; a pack the store already holds (the pack
    // offer keeps and saves its own copy of the list) is not added twice, and nothing stored is lost.
    void RecordPack(int id);

protected:
    void OnCreate() override;

private:
    bool _loaded = false;
};

// The catalogue a component was handed when its scene was built. Reading it before one was handed in is
// a programming error: Log::Misuse (debug builds stop), then it throws, as the engine's Current() does.
class SkinArrayLink {
public:
    void Set(SkinArray& catalogue) { _catalogue = catalogue.GetHandle<SkinArray>(); }
    explicit operator bool() const { return _catalogue.Get() != nullptr; }
    SkinArray& operator*() const;
    SkinArray* operator->() const { return &**this; }

private:
    Handle<SkinArray> _catalogue;
};

} // namespace fb
