#pragma once
// Textured triangles drawn straight into a 32-bit ARGB surface, pixel for pixel as SDL's own
// software renderer draws them (the same whole-pixel corners, the same top-left rule, the same
// nearest texel, the same tint and blend arithmetic), but with one tight loop per triangle for
// ARGB pictures on ARGB targets instead of SDL's general per-pixel blitter, several times
// slower. The card faces' ripple (a grid of a few hundred triangles redrawn every frame) and
// the turned cards of the fanned hand are drawn this way in the software renderer.
#include <SDL.h>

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

// Draws `indexCount / 3` triangles of `vertices` (positions in target pixels, texture
// coordinates 0..1, one tint taken from the first vertex) sampling `texture` into `target`
// within `clip`. False (and nothing drawn) when the vertices' tints differ.
bool Draw(const ArgbPixels& texture, const ArgbPixels& target, const SDL_Rect& clip,
          const SDL_Vertex* vertices, const int* indices, int indexCount, Blend blend);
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
