#pragma once
// The game's asset folder and resource loading by folder path.
//
// Order: the files of a folder are returned in byte order of their file names (std::string comparison
// of the names, sub-folders not included). Names carry zero-padded numeric prefixes ("000_us.json"), so
// new assets are appended with higher numbers and shipped positions never move. Saves store positions
// in these lists: never renumber or remove a shipped file.

#include <filesystem>
#include <string>
#include <vector>

namespace fb {

class Resources {
public:
    // The assets folder: $FLAGBALL_ASSETS when set, else the installed share folder next to the binary
    // (../share/flagball), else the source tree's assets/ folder the build was made from.
    static const std::filesystem::path& Root();
    static void SetRoot(const std::filesystem::path& root);
    static std::filesystem::path PathOf(const std::string& assetPath);
    // Asset paths (relative to Root, with '/' separators) of the files directly in the folder whose
    // names end with the extension (".json"), in the stable order above. Missing folder: empty.
    static std::vector<std::string> ListFolder(const std::string& folder, const std::string& extension);
    // Reads a text asset; false when missing or unreadable.
    static bool ReadText(const std::string& assetPath, std::string& out);
};

} // namespace fb
