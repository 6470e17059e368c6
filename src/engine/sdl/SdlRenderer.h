#pragma once
// Draws the scene's UI model with an SDL renderer: images (sprites, plain and rounded rects,
// tint, fill, preserve aspect, rotation and scale), labels, outlines, masks and the card face
// effects, canvas by canvas in drawing order.
#include "engine/core/Math.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SoftwareDrawCache.h"
#include "engine/sdl/SpriteCache.h"
#include "engine/sdl/TextCache.h"

#include <map>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace talom::engine {

class GameObject;
class Image;
class Text;
class Graphic;
struct DrawItem;

// Where the 1080 x 1920 canvas lands in the output: a uniform scale and the letterbox offset.
struct CanvasView {
    static constexpr float kWidth = 1080, kHeight = 1920;
    float scale = 1;
    float offsetX = 0, offsetY = 0;
    int outputW = 1080, outputH = 1920;

    // The largest canvas that fits an output of w x h pixels, centred.
    static CanvasView Letterbox(int w, int h);
    // Canvas units to output pixels (y flipped: the canvas grows upwards).
    Affine CanvasToPixels() const;
    // An output pixel back to canvas units.
    Vec2 PixelsToCanvas(Vec2 pixel) const;
};

class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the output and draws everything under `root` into the view.
    void Draw(GameObject* root, const CanvasView& view);
    // True when the last frame drew something that moves by itself (a ripple).
    bool DrewAnimation() const { return animating; }

    SpriteCache& sprites() { return spriteCache; }
    TextCache& texts() { return textCache; }
    SoftwareDrawCache& drawCache() { return softwareCache; }
    FontLibrary& fonts() { return fontLibrary; }
    // The background behind every screen (the deepest colour of the palette).
    Colour background = Colour::FromHex(0x111417);

private:
    void DrawItemGraphic(const DrawItem& item);
    void DrawImage(const Image& image, const Affine& m, Colour colour, bool effects);
    void DrawText(const Text& text, const Affine& m, float alpha, const Colour* overrideColour);
    void SetClip(const Graphic& g);
    void Quad(SDL_Texture* tex, const Affine& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Colour colour);
    void EffectQuad(SDL_Texture* tex, const Image& image, const Affine& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi,
                    Colour colour);
    void RoundedRect(const Affine& m, Vec2 lo, Vec2 hi, float radius, Colour colour);
    void UprightRoundedRect(const Affine& m, Vec2 lo, Vec2 hi, int radiusPixels, Colour colour);
    void Geometry(SDL_Texture* tex, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx);
    // A white rounded rectangle of w x h pixels with corners of radius r (alpha = coverage).
    SDL_Texture* RoundedMask(int w, int h, int r);
    void DropUnusedMasks();

    SDL_Renderer* renderer;
    FontLibrary fontLibrary;
    SpriteCache spriteCache;
    TextCache textCache;
    SoftwareDrawCache softwareCache;
    CanvasView view;
    Affine toPixels;
    bool animating = false;
    struct Mask {
        SDL_Texture* tex = nullptr;
        long lastUsed = 0;
    };
    std::map<std::tuple<int, int, int>, Mask> masks;
    long frame = 0;

public:
    ~SdlRenderer();
};

} // namespace talom::engine
