#pragma once
// Moves skin ownership from the stored-settings keys of the older release into the owned-id lists,
// once per install. The menu runs it when it first comes up, before anything reads ownership.

namespace fb {

class SkinArray;

class ConvertOldSaveSkinToNew {
public:
    static constexpr const char* DoneKey = "CONVERT_SKIN";
    static constexpr const char* HatsCountKey = "HatsCount";
    static constexpr const char* FacesCountKey = "FacesCount";
    static constexpr const char* BodyKeyPrefix = "UnlockedBodes_";

    // Converts unless it has run on this install before; true when it converted now. The catalogue bounds
    // the stored counts, and its owned items follow the converted lists.
    static bool Convert(SkinArray& catalogue);
};

} // namespace fb
