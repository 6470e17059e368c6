#pragma once
// Sprite textures: art/<name>.svg rasterised at the size it is drawn (cached per size), or
// art/<name>.png. A sprite that cannot be found is reported once and drawn as a placeholder.
// The first size of a sprite is made at once; a new size of a sprite already on screen is
// drawn on a worker thread while the nearest size made so far stands in for it, so that no
// frame waits for an SVG to be rasterised.
#include "engine/sdl/RasterCache.h"

#include <SDL_rect.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace talom::engine {

class SpriteCache {
  public:
    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The size an SVG file gives itself (its root element's width and height, rounded up as
    // the rasteriser does), read without drawing it; false when the file does not say plainly.
    static bool SvgSize(const std::string& path, int& w, int& h);
    // The sprite's own size in pixels; false when it is missing.
    bool NaturalSize(const std::string& name, int& w, int& h);
    // A texture good for drawing the sprite at about `pixelW` x `pixelH` pixels, or null when
    // missing. `white` gives the sprite's silhouette in white (for the hit flash).
    SDL_Texture* Get(const std::string& name, float pixelW, float pixelH, bool white = false);
    // The texture Get would give for the sprite at that size right now, when Get would make
    // nothing: the picture of that size, or the nearby size standing in for it while the
    // sprite's size changes. Null when Get would have to make a picture. Nothing is made, and
    // nothing about the cache changes.
    SDL_Texture* Peek(const std::string& name, float pixelW, float pixelH, bool white = false) const;
    // True when the last Get gave a nearby size in place of the one asked for (the sprite's
    // size is still changing, or its new size is still being drawn): its exact picture comes
    // a few frames on.
    bool LastWasStandIn() const { return lastStandIn; }
    // With `true`, a new size is made at once, in the frame that asks for it, as the first size
    // is: for pictures that must be exact when drawn (screenshots). Play leaves it off.
    void SetMakeInFrame(bool now) { makeInFrame = now; }
    // Blocks until the worker has drawn every picture asked of it so far; the next EndFrame
    // brings them in. For screenshots and tests, never for play.
    void WaitForWorker();
    // While held, the worker starts no further picture (for tests of what overlaps a slow one).
    void HoldWorker(bool held);
    // How many new sizes are asked of the worker and not yet brought in.
    int Pending() const { return static_cast<int>(asked.size()); }
    // True when every pixel of `tex` (a texture from this cache) is opaque: drawn untinted by
    // alpha it needs no blending.
    bool Opaque(SDL_Texture* tex) const { return opaque.count(tex) != 0; }
    // The largest rectangle of `tex`'s pixels that are all opaque (a card face's, inside its
    // rounded corners); false when it has none.
    bool OpaquePart(SDL_Texture* tex, SDL_Rect& part) const {
        auto it = opaqueParts.find(tex);
        if (it == opaqueParts.end()) return false;
        part = it->second;
        return true;
    }
    // Marks the sprite's pictures as in use this frame: it is on screen, though not drawn
    // again (nothing about it changed), so the budget does not let it go.
    void Touch(const std::string& name);
    // Called once a frame: brings in the sizes the worker has finished, and drops sizes that
    // have not been drawn for a while.
    void EndFrame();
    // Where drawn SVG pictures are kept between runs (tests point it elsewhere).
    RasterCache& rasterCache() { return raster; }
    // How many pixels of pictures the cache may hold (24 MiB by default): before a new picture
    // is made past it, the sizes drawn longest ago go, never one on screen this frame.
    void SetBudget(long pixelCount) { budget = pixelCount; }
    long PixelCount() const { return pixels; }
    // Number of textures held (for tests of the size cache).
    int TextureCount() const;

  private:
    struct Sized {
        SDL_Texture* tex = nullptr;
        SDL_Texture* white = nullptr;
        long lastUsed = 0;
    };
    struct Entry {
        std::string path;
        bool svg = false;
        bool missing = false;
        int w = 0, h = 0;
        std::map<int, Sized> sizes; // by rasterised width (0 for a PNG)
        long lastRaster = -1000;    // the frame a size was last rasterised (or asked of the worker)
        std::set<int> failed;       // widths the worker could not draw: the nearest size stays
        bool warned = false;        // a failed width has been reported
    };
    class Worker;
    Entry& Lookup(const std::string& name);
    // The width an SVG sprite drawn at about pixelW x pixelH is made at.
    static int SvgKey(const Entry& e, float pixelW, float pixelH);
    // The size of `e` that Get hands out for `key`: `key` itself, or the nearest size made so far
    // while the sprite's size is still changing (`standIn` then says so).
    // `offFrame` is set when the size asked for is to come from the worker.
    int Choose(const Entry& e, int key, bool& standIn, bool* offFrame = nullptr) const;
    // Hands the sprite's size `width` to the worker, unless it is there already; either way
    // notes that it is wanted this frame.
    void Ask(const std::string& name, const Entry& e, int width);
    // Makes textures of the pictures the worker has finished that are still wanted.
    void Land();
    SDL_Surface* Rasterise(const Entry& e, int width);
    void Release(Sized& s);
    SDL_Texture* Hold(SDL_Texture* tex, int w, int h);
    // Lets go of the pictures drawn longest ago, none drawn or on screen this frame, until
    // `room` more pixels fit within the budget.
    void KeepToBudget(long room);
    // A texture for the sprite's pixels, noted as opaque when not one pixel lets light through.
    // `inner`, when given, is the surface's opaque interior, already found.
    SDL_Texture* MakeTexture(SDL_Surface* surface, const SDL_Rect* inner = nullptr);

    SDL_Renderer* renderer;
    // SVG pictures drawn by earlier runs.
    RasterCache raster{RasterCache::DefaultFolder()};
    std::map<std::string, Entry> entries;
    std::unordered_set<SDL_Texture*> opaque;
    std::unordered_map<SDL_Texture*, SDL_Rect> opaqueParts;
    long frame = 0;
    bool lastStandIn = false;
    long budget = 6L << 20;
    long pixels = 0;
    std::map<SDL_Texture*, long> sizeOf; // pixels of each texture held
    bool makeInFrame = false;
    bool workerHeld = false;
    // Sizes asked of the worker and not yet brought in, with the frame each was last wanted.
    std::map<std::pair<std::string, int>, long> asked;
    std::unique_ptr<Worker> worker; // started when first needed; stopped before the rest goes
};

} // namespace talom::engine
