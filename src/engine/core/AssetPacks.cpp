#include "engine/core/AssetPacks.hpp"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/EngineCore.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Services.hpp"

namespace fb {

namespace {
struct Pack {
    std::string File;   // relative to the page (browser) or to the assets root
    std::string Folder; // with a trailing '/'
    AssetPacks::State State = AssetPacks::State::Absent;
    bool Later = false;  // fetched unasked once FetchLater is called
    bool Wanted = false; // asked for (not only coming unasked)
};

// The running engine's packs, read from packs.txt of the assets root it was first asked under.
struct PackIndex {
    bool Read = false;
    std::filesystem::path Root;
    std::vector<Pack> Packs;
    std::map<std::string, std::pair<int, int>> Sizes;
    bool LaterStarted = false;
};

// Bytes of packs that have come in, waiting for the next question. A fetch finishes outside any call
// of ours (the browser calls back between frames), so what it brings waits here, named by the pack's
// position, until the index installs it.
struct Arrival {
    std::size_t Pack;
    std::vector<unsigned char> Bytes;
    bool Failed;
};
std::vector<Arrival>& Inbox() {
    static std::vector<Arrival> inbox;
    return inbox;
}

PackIndex& Index() {
    PackIndex& index = Services::Current().Get<PackIndex>();
    if (index.Read && index.Root == Resources::Root()) {
        return index;
    }
    index = PackIndex{};
    index.Read = true;
    index.Root = Resources::Root();
    std::string text;
    if (!Resources::ReadText("packs.txt", text)) {
        return index;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "pack") {
            Pack p;
            fields >> p.File >> p.Folder;
            if (!p.File.empty() && !p.Folder.empty()) {
                if (p.Folder.back() != '/') {
                    p.Folder += '/';
                }
                index.Packs.push_back(std::move(p));
            }
        } else if (kind == "later") {
            std::string file;
            fields >> file;
            for (Pack& p : index.Packs) {
                p.Later = p.Later || p.File == file;
            }
        } else if (kind == "image") {
            std::string path;
            int w = 0, h = 0;
            if (fields >> path >> w >> h && w > 0 && h > 0) {
                index.Sizes[path] = {w, h};
            }
        }
    }
    return index;
}

// The pack a file belongs to, or -1.
int PackOf(const PackIndex& index, const std::string& assetPath) {
    for (std::size_t i = 0; i < index.Packs.size(); ++i) {
        const std::string& folder = index.Packs[i].Folder;
        if (assetPath.compare(0, folder.size(), folder) == 0) {
            return int(i);
        }
    }
    return -1;
}

// Writes a pack's files in place; false (logged) when the bytes are not a pack of that folder.
bool Install(const Pack& pack, const std::vector<unsigned char>& bytes) {
    std::string head;
    std::size_t at = 0;
    std::vector<std::pair<std::size_t, std::string>> files;
    auto line = [&](std::string& out) {
        out.clear();
        while (at < bytes.size() && bytes[at] != '\n') {
            out += char(bytes[at++]);
        }
        return at++ < bytes.size();
    };
    if (!line(head) || head != "flagball-pack 1") {
        Log::Warning("Asset pack " + pack.File + " is not a pack");
        return false;
    }
    std::string entry;
    while (line(entry) && !entry.empty()) {
        std::istringstream fields(entry);
        std::size_t size = 0;
        std::string path;
        // Only files of the pack's own folder, and no way out of it.
        if (!(fields >> size >> path) || path.compare(0, pack.Folder.size(), pack.Folder) != 0 ||
            path.find("..") != std::string::npos || path.find('\\') != std::string::npos) {
            Log::Warning("Asset pack " + pack.File + " names a file outside " + pack.Folder + ": " + entry);
            return false;
        }
        files.emplace_back(size, path);
    }
    std::size_t total = 0;
    for (const auto& [size, path] : files) {
        total += size;
    }
    if (at > bytes.size() || bytes.size() - at != total) {
        Log::Warning("Asset pack " + pack.File + " is cut short or too long");
        return false;
    }
    for (const auto& [size, path] : files) {
        std::filesystem::path target = Resources::PathOf(path);
        std::filesystem::path part = target;
        part += ".part";
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data() + at), std::streamsize(size));
            if (!out) {
                Log::Warning("Asset pack " + pack.File + ": cannot write " + path);
                return false;
            }
        }
        std::filesystem::rename(part, target, ec);
        if (ec) {
            Log::Warning("Asset pack " + pack.File + ": cannot put " + path + " in place");
            return false;
        }
        at += size;
    }
    Log::Info("Asset pack loaded: " + pack.Folder + " (" + std::to_string(files.size()) + " files)");
    return true;
}

void Fetch(std::size_t i, const Pack& pack);

// The background's next pack, one at a time so each comes as soon as it can: none while one is coming.
void FetchNextLater(PackIndex& index) {
    for (const Pack& p : index.Packs) {
        if (p.Later && p.State == AssetPacks::State::Fetching) {
            return;
        }
    }
    for (std::size_t i = 0; i < index.Packs.size(); ++i) {
        if (Pack& p = index.Packs[i]; p.Later && p.State == AssetPacks::State::Absent) {
            p.State = AssetPacks::State::Fetching;
            Log::Info("Asset pack coming: " + p.Folder);
            Fetch(i, p);
            return;
        }
    }
}

void TakeArrivals(PackIndex& index) {
    auto& inbox = Inbox();
    for (Arrival& a : inbox) {
        if (a.Pack >= index.Packs.size() || index.Packs[a.Pack].State != AssetPacks::State::Fetching) {
            continue;
        }
        Pack& pack = index.Packs[a.Pack];
        if (a.Failed) {
            Log::Warning("Asset pack not loaded: " + pack.File);
        }
        pack.State =
            !a.Failed && Install(pack, a.Bytes) ? AssetPacks::State::Ready : AssetPacks::State::Failed;
    }
    const bool arrived = !inbox.empty();
    inbox.clear();
    if (arrived && index.LaterStarted) {
        FetchNextLater(index);
    }
}

#ifdef __EMSCRIPTEN__
// A pack's bytes fetched before the call returns (a synchronous request, whose answer's characters carry
// the bytes), for a headless run, which never hands the page its event loop back: its length, or -1.
// TakeFetched then copies them out.
// clang-format off
EM_JS(int, FetchNow, (const char* file), {
    Module.flagballFetched = null;
    try {
        var request = new XMLHttpRequest();
        request.open("GET", UTF8ToString(file), false);
        request.overrideMimeType("text/plain; charset=x-user-defined");
        request.send(null);
        if (request.status != 200) {
            return -1;
        }
        Module.flagballFetched = request.responseText;
        return request.responseText.length;
    } catch (e) {
        return -1;
    }
});
EM_JS(void, TakeFetched, (unsigned char* to), {
    var text = Module.flagballFetched || "";
    for (var i = 0; i < text.length; i++) {
        HEAPU8[to + i] = text.charCodeAt(i) & 0xff;
    }
    Module.flagballFetched = null;
});
// clang-format on

void Arrived(void* pack, void* data, int size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    Inbox().push_back({std::size_t(reinterpret_cast<std::uintptr_t>(pack)),
                       std::vector<unsigned char>(bytes, bytes + (size > 0 ? size : 0)), false});
}
void NotArrived(void* pack) {
    Inbox().push_back({std::size_t(reinterpret_cast<std::uintptr_t>(pack)), {}, true});
}
#endif

void Fetch(std::size_t i, const Pack& pack) {
#ifdef __EMSCRIPTEN__
    // A headless run (a test's, a tool's) plays as fast as it can without giving the page its turn: its
    // packs come at once, as they do from the assets folder elsewhere, so it plays as it does there.
    if (EngineCore::Exists() && EngineCore::Current().Options().Headless) {
        const int size = FetchNow(pack.File.c_str());
        if (size < 0) {
            Inbox().push_back({i, {}, true});
            return;
        }
        std::vector<unsigned char> bytes(std::size_t(size) + 1);
        TakeFetched(bytes.data());
        bytes.resize(std::size_t(size));
        Inbox().push_back({i, std::move(bytes), false});
        return;
    }
    emscripten_async_wget_data(pack.File.c_str(), reinterpret_cast<void*>(std::uintptr_t(i)), Arrived,
                               NotArrived);
#else
    std::ifstream in(Resources::PathOf(pack.File), std::ios::binary);
    if (!in) {
        Inbox().push_back({i, {}, true});
        return;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Inbox().push_back({i, std::move(bytes), false});
#endif
}
} // namespace

AssetPacks::State AssetPacks::StateOf(const std::string& assetPath) {
    PackIndex& index = Index();
    if (index.Packs.empty()) {
        return State::Local;
    }
    TakeArrivals(index);
    int p = PackOf(index, assetPath);
    if (p < 0) {
        return State::Local;
    }
    const State state = index.Packs[std::size_t(p)].State;
    // A file of a pack's folder that the start-up download holds reads at once.
    std::error_code ec;
    if (state != State::Ready && std::filesystem::is_regular_file(Resources::PathOf(assetPath), ec)) {
        return State::Local;
    }
    return state;
}

bool AssetPacks::Available(const std::string& assetPath) {
    State s = StateOf(assetPath);
    return s == State::Local || s == State::Ready;
}

void AssetPacks::Request(const std::string& assetPath) {
    State s = StateOf(assetPath);
    if (s != State::Absent && s != State::Failed && s != State::Fetching) {
        return;
    }
    PackIndex& index = Index();
    auto p = std::size_t(PackOf(index, assetPath));
    Pack& pack = index.Packs[p];
    pack.Wanted = true;
    if (s == State::Fetching) {
        return;
    }
    pack.State = State::Fetching;
    Log::Info("Asset pack asked for: " + pack.Folder);
    Fetch(p, pack);
}

void AssetPacks::FetchLater() {
    PackIndex& index = Index();
    TakeArrivals(index);
    if (index.LaterStarted) {
        return;
    }
    index.LaterStarted = true;
    FetchNextLater(index);
}

bool AssetPacks::ImageSize(const std::string& assetPath, int& width, int& height) {
    const PackIndex& index = Index();
    auto it = index.Sizes.find(assetPath);
    if (it == index.Sizes.end()) {
        return false;
    }
    width = it->second.first;
    height = it->second.second;
    return true;
}

bool AssetPacks::AnyFetching() {
    PackIndex& index = Index();
    TakeArrivals(index);
    for (const Pack& p : index.Packs) {
        if (p.State == State::Fetching && p.Wanted) {
            return true;
        }
    }
    return false;
}

} // namespace fb
