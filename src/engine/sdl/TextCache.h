#pragma once
// Label textures: a label's coloured runs laid out (word wrap, alignment, line spacing) and
// rendered once through SDL_ttf, then kept while the label is drawn unchanged.
#include "engine/ui/Text.h"

#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace talom::engine {

class FontLibrary;

// A rendered label: a texture of w x h pixels holding the text block, drawn at
// `pixelsPerUnit` pixels per local unit.
struct TextTexture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    float pixelsPerUnit = 1;
    int lines = 0;
    long lastUsed = 0;
};

class TextCache {
  public:
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label rendered at `pixelsPerUnit` pixels per canvas unit of its rectangle (size
    // `box` in local units). `overrideColour` paints every run in one colour (outlines).
    // Null for empty text or when no font is available. Colours are baked opaque: callers
    // apply the label's alpha with the texture's alpha modulation.
    const TextTexture* Get(const Text& text, Vec2 box, float pixelsPerUnit, const Colour* overrideColour);
    // Marks the label as on screen this frame, though not drawn again (nothing about it
    // changed), so the budget does not let it go. The same arguments as Get.
    void Touch(const Text& text, Vec2 box, float pixelsPerUnit, const Colour* overrideColour);
    // Called once a frame: past the budget, labels not on screen this frame go, those shown
    // longest ago first.
    void EndFrame();
    int TextureCount() const { return static_cast<int>(cache.size()); }
    // True when the last Get gave the label as rendered at another size (its size is still
    // changing, a card being lifted): its exact rendering comes once the size holds still.
    bool LastWasStandIn() const { return lastStandIn; }
    // How many pixels of labels may be held (8 MiB by default).
    void SetBudget(long pixelCount) { budget = pixelCount; }

  private:
    using Key = std::tuple<std::string, int, int, uint32_t, int, int, int, int, int, int, int>;
    static Key KeyOf(const Text& text, Vec2 box, float pixelsPerUnit, const Colour* overrideColour);
    TextTexture Render(const Text& text, Vec2 box, float pixelsPerUnit, const Colour* overrideColour);

    // Two keys of one label that differ only in the sizes it is rendered at.
    static bool SameButSize(const Key& a, const Key& b);

    SDL_Renderer* renderer;
    FontLibrary& fonts;
    std::map<Key, TextTexture> cache;
    // What each label (its outline's apart) asked for and is drawn with.
    struct Shown {
        Key asked;               // the rendering asked for last
        Key drawn;               // the rendering it was drawn with (its own, or one standing in)
        long changedAt = 0;      // the frame it last asked for another
        long standingSince = -1; // since when a rendering of another size stands in
        long seen = 0;
    };
    std::map<std::pair<const Text*, bool>, Shown> shown;
    bool lastStandIn = false;
    long frame = 0;
    long budget = 2L << 20;
};

} // namespace talom::engine
