#pragma once
// What an opaque picture hides. Inside a region drawn again, most pixels of the background, the
// slots and the lower cards of a fan end up under an opaque card face drawn later; drawing them
// first is wasted work. Walking a region's graphics from the top down, every graphic's opaque
// part marks the tiles it hides, and every graphic below is drawn only into the tiles still
// open above it (a few clip rectangles), or not at all. Only what is certainly opaque at every
// pixel counts, so the pixels come out exactly as when everything is drawn.
#include "engine/core/Math.h"
#include "engine/sdl/FrameDamage.h"

#include <SDL_rect.h>

#include <vector>

struct SDL_Surface;

namespace talom::engine {

// A parallelogram of output pixels a draw paints opaque: origin + s * along + t * across for
// s and t in [0, 1].
struct OpaqueShape {
    Vec2 origin, along, across;
    // The local rectangle [lo, hi] drawn with `m`.
    static OpaqueShape Of(const Affine& m, Vec2 lo, Vec2 hi);
};

// The largest rectangle of a picture's pixels that are all opaque (alpha 255); empty (w or h
// of 0) when there is none or the surface cannot be read.
SDL_Rect OpaqueInterior(SDL_Surface* surface);
// The largest rectangle of non-zero cells in a grid of w x h (row by row); empty when none.
SDL_Rect LargestRectangle(const std::vector<unsigned char>& cells, int w, int h);

class Occlusion {
  public:
    // Tiles of this many pixels square are covered or open.
    static constexpr int TILE = 16;
    // A cover's edge is trusted only this many pixels in: rounding of corners, of whole-pixel
    // positions and of the nearest texel may move the edge of what is drawn by less.
    static constexpr float SAFETY = 2;

    // Starts a region with nothing covered.
    void Begin(const PixelBox& region);
    // The parts of `box` inside the region that nothing marked so far covers: rectangles made
    // of whole open tiles (cut to the region), a row's neighbours joined and equal rows merged.
    // Empty when `box` is wholly covered.
    void Open(const PixelBox& box, std::vector<PixelBox>& out) const;
    // Marks as covered every tile whose pixels lie wholly inside the shape (less SAFETY) and
    // inside `within`.
    void Cover(const OpaqueShape& shape, const PixelBox& within);
    // Marks every tile wholly inside `box` as covered.
    void Cover(const PixelBox& box);

  private:
    // The columns and rows of tiles overlapping `box`, [c0, c1) x [r0, r1); false when none.
    bool TilesOver(const PixelBox& box, int& c0, int& r0, int& c1, int& r1) const;
    // The tiles wholly inside `box`.
    void TilesIn(const PixelBox& box, int& c0, int& r0, int& c1, int& r1) const;
    PixelBox TileBox(int col, int row) const;

    PixelBox region;
    int cols = 0, rows = 0;
    std::vector<unsigned char> covered;
};

} // namespace talom::engine
