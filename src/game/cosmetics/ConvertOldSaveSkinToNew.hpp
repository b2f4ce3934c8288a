#pragma once
// Moves skin ownership from the stored-settings keys of the older release into the owned-id lists,
// once per install. The menu runs it when it first comes up, before anything reads ownership.

namespace fb {

class ConvertOldSaveSkinToNew {
public:
    static constexpr const char* DoneKey = "CONVERT_SKIN";
    static constexpr const char* HatsCountKey = "HatsCount";
    static constexpr const char* FacesCountKey = "FacesCount";
    static constexpr const char* BodyKeyPrefix = "UnlockedBodes_";

    // Converts unless it has run on this install before; true when it converted now.
    static bool Convert();
};

} // namespace fb
