#pragma once
// Pictures drawn from SVG, kept on disk between runs ($XDG_CACHE_HOME/talom/raster, else
// ~/.cache/talom/raster) so that the next start shows its first screen without drawing them
// again. An entry is named by the file, its size and change time and the width drawn, so an
// edited or reinstalled picture is drawn afresh; a damaged entry is ignored and replaced. The
// folder keeps to a budget: past it, the entries used longest ago go. One cache may be used
// from several threads at once (the game's own and its picture worker).
#include <cstdint>
#include <mutex>
#include <string>

struct SDL_Surface;

namespace talom::engine {

// $XDG_CACHE_HOME/talom/<name>, else ~/.cache/talom/<name>; empty when neither is set.
std::string UserCacheFolder(const std::string& name);

class RasterCache {
  public:
    // A cache in `folder` (made when first written); an empty folder switches it off.
    explicit RasterCache(std::string folder);
    // The folder the game uses, or empty when neither $XDG_CACHE_HOME nor $HOME is set.
    static std::string DefaultFolder();

    // The picture of `svgPath` drawn `width` pixels wide, when kept (a new ARGB surface the
    // caller frees), or null.
    SDL_Surface* Find(const std::string& svgPath, int width);
    // Keeps `surface` as the picture of `svgPath` at `width`. Failures only cost the saving.
    void Keep(const std::string& svgPath, int width, SDL_Surface* surface);

    // How many bytes the folder may hold.
    void SetBudget(std::uint64_t bytes) {
        std::lock_guard<std::mutex> hold(lock);
        budget = bytes;
    }
    const std::string& folder() const { return dir; }

  private:
    std::string EntryPath(const std::string& svgPath, int width, std::uint64_t& stamp) const;
    void KeepToBudget();

    std::string dir;
    // Guards the budget and its trimming. An entry itself needs no lock: each writer fills a
    // file of its own and renames it into place, so a reader sees a whole entry or none.
    std::mutex lock;
    std::uint64_t budget = 96ull << 20;
    bool trimmed = false;
};

} // namespace talom::engine
