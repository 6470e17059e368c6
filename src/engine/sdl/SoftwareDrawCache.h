#pragma once
// The software renderer turns, stretches, tints and bends pictures pixel by pixel on every
// draw, which costs several times a plain copy. This cache keeps such a draw, once it has been
// made the same way two frames running, as a ready picture of the output pixels, and from then
// on draws it with one plain blended copy. Anything that changes from frame to frame (a card
// being dragged, a ripple, a fade) is drawn directly as before. Only the software renderer uses
// it: a GPU does this work for free.
#include "engine/sdl/SoftwareTriangles.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace talom::engine {

class SoftwareDrawCache {
  public:
    // `renderer` is the renderer drawn with; the cache switches itself off unless it is the
    // software renderer and can draw into textures.
    explicit SoftwareDrawCache(SDL_Renderer* renderer);
    ~SoftwareDrawCache();
    SoftwareDrawCache(const SoftwareDrawCache&) = delete;
    SoftwareDrawCache& operator=(const SoftwareDrawCache&) = delete;

    // True when draws may be served from the cache.
    bool enabled() const { return on; }
    // Draws the triangles (positions in output pixels; `tex` may be null for plain colour) from
    // the cache when they were drawn just so the frame before. False when the caller must draw
    // them itself.
    bool Geometry(SDL_Texture* tex, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
    // Draws the triangles straight into the output's pixels with our own rasteriser (the same
    // pixels SDL draws, several times faster) when the texture's pixels can be read (made by
    // MakeReadableTexture) and the output's pixels are known. False when the caller must draw
    // them itself.
    bool Triangles(SDL_Texture* tex, const std::vector<SDL_Vertex>& vertices,
                   const std::vector<int>& indices);
    // Copies `src` of `tex` upright onto `dst` of the output straight into its pixels (with the
    // texture's blend mode and colour and alpha mod, the same pixels SDL_RenderCopyF draws) when
    // the texture's pixels can be read and the output's pixels are known. False when the
    // caller must draw it itself.
    bool Blit(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst);
    // The surface the renderer draws into (a window's surface is found by itself).
    void SetOutput(SDL_Surface* surface) { output = surface; }
    // The same for an upright copy of `src` of `tex` to `dst`, stretched and/or tinted by
    // `colour` (the texture's colour and alpha mod are set to it by the caller).
    bool Copy(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color colour);
    // The same for a see-through fill of `dst` in `colour` (a plain copy of a ready sheet of the
    // colour blends in half the time the renderer's own blended fill takes).
    bool Fill(const SDL_FRect& dst, SDL_Color colour);
    // While set, draws straight into the output leave the pixels of `hole` alone: a draw to
    // come paints them opaque (an outline's copies under their own face).
    void SetHole(const SoftwareTriangles::Hole* h) { hole = h; }
    // While set, the graphic being drawn is cut to `clip` by a mask of its own (null: none).
    void SetMaskClip(const SDL_Rect* clip) {
        masked = clip != nullptr;
        if (clip) mask = *clip;
    }
    // True when an upright copy of `src` of `tex` stretched smoothly onto `dst` is drawn from one whole
    // stretched sheet, so that cutting it to any part of the frame changes none of its pixels
    // (a copy that its own mask cuts is stretched from the mask's edge, as SDL does).
    bool StretchesWhole(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst);
    // Called once a frame: forgets what was not drawn lately.
    void EndFrame();

    // How many pixels the cache may hold at most (the least recently drawn go first).
    void SetBudget(long pixels) { budget = pixels; }
    // How many pixels of ready pictures one frame may make (256K by default): when a whole hand
    // comes to rest at once, its pictures are made over a few frames instead of all in one.
    void SetMakingBudget(long pixelsPerFrame) { makePerFrame = pixelsPerFrame; }
    // Pictures held, and their pixels (for tests and measurements).
    int EntryCount() const { return static_cast<int>(entries.size()); }
    long PixelCount() const { return pixels; }
    // Draws served from the cache so far.
    long Hits() const { return hits; }

  private:
    struct Entry {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        long lastUsed = 0;
    };
    // A number that names the texture for as long as it lives (a new texture at the address
    // of a freed one gets a new number, so a stale picture is never matched).
    std::uint64_t Serial(SDL_Texture* tex);
    // The picture for `key`: held, made now (seen the frame before too), or null.
    Entry* Find(const std::string& key, int w, int h, bool& fresh, int access = SDL_TEXTUREACCESS_TARGET);
    // The output's pixels, when they can be written directly (no target, scale or viewport).
    bool OutputPixels(ArgbPixels& out);
    // Where drawing is clipped to on the output, as the renderer clips it.
    SDL_Rect OutputClip(const ArgbPixels& out) const;
    // Draws the triangles into the entry's picture with our rasteriser; false when it cannot.
    bool FillByHand(Entry& e, SDL_Texture* tex, const std::vector<SDL_Vertex>& shifted,
                    const std::vector<int>& idx);
    // Makes the entry's picture of the upright copy of `src` of `tex`, tinted by `c`.
    bool CopyInto(Entry& e, SDL_Texture* tex, const SDL_Rect& src, SDL_Color c);
    // Reads what SDL drew into `drawn` into the entry's picture (of the same size).
    bool ReadBack(SDL_Texture* drawn, Entry& e);
    void Evict(long room);
    // The upright copy of `from` (within `tex`, whose pixels are `source`) stretched smoothly
    // onto `to`, as SDL draws it: SDL stretches the source into a sheet of the copy's size and
    // copies that 1:1 with the picture's blend and mods. The sheet is made once and kept while
    // it is drawn, so each of a frame's copies of it (an outline's four, its face) is one plain
    // copy, cut exactly to any part of the frame, its hole left alone.
    bool StretchedBlit(SDL_Texture* tex, const ArgbPixels& source, const SDL_Rect& from, const SDL_Rect& to,
                       const ArgbPixels& target, SDL_Color mod, SoftwareTriangles::Blend blend);
    // True when the smooth stretch of a `from` of a texture `texW` x `texH` onto `to` is drawn
    // from a whole sheet (see StretchedBlit).
    bool Stretchable(const SDL_Rect& from, int texW, int texH, const SDL_Rect& to) const;
    // Lets go of the picture for `key` (one that could not be made).
    void Drop(const std::string& key);

    SDL_Renderer* renderer;
    SDL_Surface* output = nullptr;
    bool on = false;
    long budget = 4L << 20; // 16 MiB: the board's and the hand's cards (fills take short sheets)
    long pixels = 0;
    long makePerFrame = 256L * 1024;
    long madeNow = 0; // pixels of ready pictures made this frame
    long frame = 0;
    long hits = 0;
    std::uint64_t nextSerial = 1;
    std::unordered_map<std::string, Entry> entries;
    std::unordered_set<std::string> seenNow, seenBefore;
    const SoftwareTriangles::Hole* hole = nullptr;
    bool masked = false;
    SDL_Rect mask{0, 0, 0, 0};
    // Stretched sheets (see StretchedBlit), let go once not drawn for a frame.
    struct Sheet {
        SDL_Surface* surface = nullptr;
        long lastUsed = 0;
    };
    std::unordered_map<std::string, Sheet> sheets;
    long sheetPixels = 0;
    // Lets go of a stretched sheet; the one after it.
    std::unordered_map<std::string, Sheet>::iterator
    DropSheet(std::unordered_map<std::string, Sheet>::iterator it);
};

} // namespace talom::engine
