#pragma once
// Asset folders that come on demand. The browser build leaves a few big folders out of its start-up
// download (the flag styles a player is not wearing) and lists them in "packs.txt" at the assets root:
//   pack <pack file, relative to the page> <folder>
//   later <pack file>                        (a pack also fetched unasked once FetchLater is called)
//   image <asset path> <width> <height>      (the size of each image in those folders)
// A file of such a folder is absent until its pack is asked for and has come; it is then written in
// place and reads like any other asset. A file of the folder that is there already (the start-up
// download keeps a few, such as the default skin's) reads at once. Without a packs.txt (the desktop
// build) every asset is there.
//
// A pack file: the line "flagball-pack 1", a line "<bytes> <asset path>" for each file, an empty line,
// then the files' bytes one after the other. In the browser it is fetched from the page's address;
// elsewhere (tests) it is read from the assets root, and counts as come at the next question.

#include <string>

namespace fb {

class AssetPacks {
public:
    enum class State { Local, Absent, Fetching, Ready, Failed };

    // Where the file stands: Local when it belongs to no pack, else its pack's state. Installs the packs
    // whose bytes have come in since the last question.
    static State StateOf(const std::string& assetPath);
    // Whether the file can be read now (Local or Ready).
    static bool Available(const std::string& assetPath);
    // Starts fetching the file's pack when it is absent (a pack that failed is asked for again); a pack
    // already coming unasked counts as asked for from now on.
    static void Request(const std::string& assetPath);
    // Starts fetching the packs marked "later", one after another in the list's order, so what the
    // start-up did not download streams in while the player looks at the menu. Once per engine.
    static void FetchLater();
    // The size packs.txt gives an image of a pack; false for any other file.
    static bool ImageSize(const std::string& assetPath, int& width, int& height);
    // Whether any pack asked for is on its way (the menus show that a style is loading); one coming
    // unasked does not count.
    static bool AnyFetching();
};

} // namespace fb
