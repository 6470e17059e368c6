/*
 * Builds the list of asset folders once and answers file lookups from it. Roots fills a cached
 * list on its first call, passing each candidate through Keep, and Find walks that list until a
 * file matches. Reset drops the cached list but keeps the folders given to AddRoot, so the next
 * Roots call checks them again.
 */
#include "engine/sdl/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace talom::engine {

namespace fs = std::filesystem;

namespace {
std::vector<std::string>& Cache() {
    static std::vector<std::string> roots;
    return roots;
}
bool& Scanned() {
    static bool scanned = false;
    return scanned;
}
std::vector<std::string>& Extra() {
    static std::vector<std::string> extra;
    return extra;
}

// Appends p unless it is empty, not a directory or already listed. Comparing resolved paths makes
// a folder reached in two ways count once: build/bin/../assets and build/assets give the same
// string. A path that cannot be resolved is kept as given.
void Keep(std::vector<std::string>& out, const fs::path& p) {
    std::error_code ec;
    if (p.empty() || !fs::is_directory(p, ec)) return;
    fs::path canon = fs::weakly_canonical(p, ec);
    std::string s = (ec ? p : canon).string();
    for (auto& r : out)
        if (r == s) return;
    out.push_back(s);
}
} // namespace

std::string Assets::ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// The reference is to the cache itself, so a later Reset, or an AddRoot with a new folder, empties
// the list the caller holds.
const std::vector<std::string>& Assets::Roots() {
    auto& roots = Cache();
    if (Scanned()) return roots;
    Scanned() = true;
    roots.clear();
    for (auto& e : Extra())
        Keep(roots, e);
    if (const char* env = std::getenv("TALOM_ASSETS_DIR"); env && *env) Keep(roots, env);
    fs::path exeDir = ExecutableDir();
    std::error_code ec;
    if (!exeDir.empty() && fs::is_directory(exeDir / ".." / "share" / "talom", ec)) {
        // Installed: everything is under the prefix; the build tree is not looked at.
        Keep(roots, exeDir / ".." / "share" / "talom");
        return roots;
    }
    if (!exeDir.empty()) Keep(roots, exeDir / ".." / "assets");
#ifdef TALOM_BUILD_ASSETS_DIR
    Keep(roots, TALOM_BUILD_ASSETS_DIR);
#endif
#ifdef TALOM_SOURCE_ASSETS_DIR
    Keep(roots, TALOM_SOURCE_ASSETS_DIR);
#endif
    return roots;
}

std::optional<std::string> Assets::Find(const std::string& relative) {
    // Asset names come from content files: never let one climb out of the asset folders.
    fs::path rel(relative);
    if (relative.empty() || rel.is_absolute()) return std::nullopt;
    // Whole parts are compared: art/../a.png is refused although it stays inside the root, while a
    // file named ..a.png passes.
    for (auto& part : rel)
        if (part == "..") return std::nullopt;
    for (auto& root : Roots()) {
        std::error_code ec;
        fs::path p = fs::path(root) / rel;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

void Assets::Reset() {
    Scanned() = false;
    Cache().clear();
}

void Assets::AddRoot(const std::string& folder) {
    auto& extra = Extra();
    if (std::find(extra.begin(), extra.end(), folder) != extra.end()) return;
    // Goes in at the front, so the folder added last is searched first.
    extra.insert(extra.begin(), folder);
    Reset();
}

} // namespace talom::engine
