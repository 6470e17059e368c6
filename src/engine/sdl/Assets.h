#pragma once
// Finds the game's asset files (art, sounds, fonts list, content) wherever the game runs from.
#include <optional>
#include <string>
#include <vector>

namespace talom::engine {

// The asset folders, searched in order:
//   1. $TALOM_ASSETS_DIR, when set (tests and packagers point it anywhere);
//   2. <exe>/../share/talom, the installed layout (when it exists, nothing else is searched);
//   3. <exe>/../assets, the build tree's generated assets (build/bin/talom -> build/assets);
//   4. the build tree's and the source tree's assets folders known when the game was built.
// Folders added with AddRoot come first. Only folders that exist are kept.
class Assets {
  public:
    // The folders in search order.
    static const std::vector<std::string>& Roots();
    // The first existing file at `relative` under a root, or nothing.
    static std::optional<std::string> Find(const std::string& relative);
    // The folder holding the running executable ("" when unknown).
    static std::string ExecutableDir();
    // Forgets the folders found so far (tests change $TALOM_ASSETS_DIR).
    static void Reset();
    // Adds a folder searched before every other (the demo puts its own sprites in one).
    static void AddRoot(const std::string& folder);
};

} // namespace talom::engine
