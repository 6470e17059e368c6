#pragma once
// Textured triangles drawn straight into a 32-bit ARGB surface, pixel for pixel as SDL's own
// software renderer draws them (the same whole-pixel corners, the same top-left rule, the same
// nearest texel, the same tint and blend arithmetic), but with one tight loop per triangle for
// ARGB pictures on ARGB targets instead of SDL's general per-pixel blitter, several times
// slower. The card faces' ripple (a grid of a few hundred triangles redrawn every frame) and
// the turned cards of the fanned hand are drawn this way in the software renderer.
#include <SDL.h>

#include <climits>
#include <vector>

namespace talom::engine {

// The pixels of a picture or a target: 32-bit ARGB, `pitch` in pixels.
struct ArgbPixels {
    Uint32* pixels = nullptr;
    int w = 0, h = 0;
    int pitch = 0;
};

namespace SoftwareTriangles {
enum class Blend {
    Copy,  // the texel (tinted) replaces the target's pixel
    Blend, // the texel is laid over the target by its alpha
};

// Pixels that a draw to come is sure to paint opaque, so a draw before it may leave them: the
// parallelogram origin + s * along + t * across (s, t in [0, 1]) of output pixels, less `inset`
// pixels all round. A pixel is in the hole when its centre is.
class Hole {
  public:
    Hole() = default;
    Hole(float ox, float oy, float ax, float ay, float bx, float by, float inset);
    // The pixels [first, last] of row `y` in the hole; false when none are. Each row is found
    // once: the copies drawn with one hole ask for the same rows again and again.
    bool Row(int y, int& first, int& last) const;

  private:
    bool Find(int y, int& first, int& last) const;
    // Each side as k * x + c + cy * y >= 0 at a pixel's centre (x, y) inside it.
    double k[4] = {}, c[4] = {}, cy[4] = {};
    bool none = true;
    // The rows the shape spans from `top`, each found (first, last; first > last for none)
    // or not yet (UNKNOWN).
    static constexpr int UNKNOWN = INT_MIN;
    int top = 0;
    mutable std::vector<int> rows;
};

// The most holes a draw leaves alone; any more are drawn over.
constexpr int MOST_HOLES = 8;

// The runs of the pixels [first, last] of row `y` outside every one of the `count` holes
// (`count` up to MOST_HOLES): their number (up to count + 1), each run [runs[i][0],
// runs[i][1]], left to right.
int OutsideHoles(const Hole* holes, int count, int y, int first, int last, int runs[][2]);

// Draws `indexCount / 3` triangles of `vertices` (positions in target pixels, texture
// coordinates 0..1, one tint taken from the first vertex) sampling `texture` into `target`
// within `clip`, leaving the pixels of the `holeCount` holes alone (`holeCount` is read only
// where `holes` is given). False (and nothing drawn) when the vertices' tints differ.
bool Draw(const ArgbPixels& texture, const ArgbPixels& target, const SDL_Rect& clip,
          const SDL_Vertex* vertices, const int* indices, int indexCount, Blend blend,
          const Hole* holes = nullptr, int holeCount = 1);
} // namespace SoftwareTriangles

} // namespace talom::engine

namespace talom::engine {
// A texture of the surface's pixels. For the software renderer it is made streaming and ARGB,
// so that its pixels can be read while drawing by hand (LockPixels); any other renderer gets
// the texture SDL makes of the surface. The surface stays the caller's.
SDL_Texture* MakeReadableTexture(SDL_Renderer* renderer, SDL_Surface* surface);
// The pixels of a texture made readable (true), to be handed back with SDL_UnlockTexture.
bool LockPixels(SDL_Texture* texture, ArgbPixels& pixels);
} // namespace talom::engine
