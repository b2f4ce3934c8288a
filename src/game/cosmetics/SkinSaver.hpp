#pragma once
// What the player owns and wears: the selection in the stored settings, the owned-id lists in the save
// store. Static over the two stores; the owned lists live in memory from their first use. What needs
// the catalogue (wrapping a selection, ownership of an item) reads the one registered with the running
// engine, and treats every kind as empty while there is none.

#include <vector>

#include "engine/core/Event.hpp"

namespace fb {

class SkinElement;
struct SkinPack;

class SkinSaver {
public:
    static constexpr const char* BodyIdKey = "BodyId";
    static constexpr const char* HatIdKey = "HatId";
    static constexpr const char* FaceIdKey = "FaceId";
    static constexpr const char* SkinsVariantKey = "SkinsVariant";
    static constexpr const char* BodiesKey = "SavedBodyFlagsArray";
    static constexpr const char* HatsKey = "SavedBodyHatsArray";
    static constexpr const char* FacesKey = "SavedBodyFacesArray";
    static constexpr const char* FlagVariantsKey = "SavedFlagVariantsArray";

    // The live owned-id lists (loaded on first use); append to them and call Save to persist.
    static std::vector<int>& SavedBodyFlags();
    static std::vector<int>& SavedBodyHats();
    static std::vector<int>& SavedBodyFaces();
    static std::vector<int>& SavedFlagVariants();

    static Event<int>& SavedBodyIdChanged();
    static Event<int>& SavedHatIdChanged();
    static Event<int>& SavedFaceIdChanged();
    static Event<int>& CurrentVariantChanged();

    // The stored selection wrapped into the catalogue's range (0 for an empty kind).
    static int SavedBodyId();
    static int SavedHatId();
    static int SavedFaceId();
    // Store the value as given, then raise the matching event with it.
    static void SetSavedBodyId(int value);
    static void SetSavedHatId(int value);
    static void SetSavedFaceId(int value);

    static int CurrentSkinsVariant();
    // Stores the variant, moves the body selection to one that exists in it, then raises
    // CurrentVariantChanged.
    static void SetCurrentSkinsVariant(int value);

    // Replaces the four lists from the save store (default [0] each).
    static void Load();
    // De-duplicates bodies, hats and faces, then writes all four lists.
    static void Save();
    // Forgets the lists in memory, so the next use loads them again (a fresh game over other stores).
    static void Unload();

    static bool IsUnlockedFlag(int id);
    static bool IsUnlockedHat(int id);
    static bool IsUnlockedFace(int id);
    static bool IsUnlockedFlagVariant(int id);

    // Ownership as the shop sees it; every body counts as owned in a variant other than the default.
    static bool SkinIsUnlocked(const SkinElement* element);
    static bool PackIsUnlocked(const SkinPack* pack);
    // Whether the item is the one selected.
    static bool IsUsedByPlayer(const SkinElement* element);

    // Keeps the body selection on a body that can be shown in variant v.
    static void ChangeCountryToAvailable(int v);
};

} // namespace fb
