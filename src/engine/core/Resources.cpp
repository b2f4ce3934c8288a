/*
 * Finds the asset folder once, keeps it in a function-local static and resolves asset paths
 * against it. PathOf, ListFolder and ReadText go through Root, which searches on first use unless
 * SetRoot has already supplied a folder. Filesystem errors in a listing end it quietly rather than
 * throw.
 */
#include "engine/core/Resources.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fb {

namespace {
std::filesystem::path& RootRef() {
    static std::filesystem::path root;
    return root;
}

std::filesystem::path FindRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("FLAGBALL_ASSETS"); env && *env) {
        return env;
    }
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto installed = exe.parent_path().parent_path() / "share" / "flagball";
        // The share folder is accepted only if it holds "stages"; otherwise the build-time default
        // is used.
        if (std::filesystem::exists(installed / "stages", ec)) {
            return installed;
        }
    }
    return FLAGBALL_DEFAULT_ASSETS;
}
} // namespace

const std::filesystem::path& Resources::Root() {
    // An empty path means not found yet, so SetRoot with an empty path makes the next call search
    // again.
    if (RootRef().empty()) {
        RootRef() = FindRoot();
    }
    return RootRef();
}

void Resources::SetRoot(const std::filesystem::path& root) {
    RootRef() = root;
}

std::filesystem::path Resources::PathOf(const std::string& assetPath) {
    return Root() / assetPath;
}

std::vector<std::string> Resources::ListFolder(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    std::error_code ec;
    auto dir = Root() / folder;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        std::string name = it->path().filename().string();
        if (name.size() >= extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
            names.push_back(name);
        }
    }
    // Directory iteration has no defined order, so the stable order comes from this sort.
    std::sort(names.begin(), names.end());
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/') {
        prefix += '/';
    }
    for (auto& n : names) {
        n = prefix + n;
    }
    return names;
}

bool Resources::ReadText(const std::string& assetPath, std::string& out) {
    std::ifstream in(PathOf(assetPath), std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream ss;
    // An empty file makes this insertion set a failure flag on ss, which is not checked, so the
    // result is true with empty text.
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

} // namespace fb
