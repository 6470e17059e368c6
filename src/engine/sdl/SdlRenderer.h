#pragma once
// Draws the scene's UI model with an SDL renderer: images (sprites, plain and rounded rects,
// tint, fill, preserve aspect, rotation and scale), labels, outlines, masks and the card face
// effects, canvas by canvas in drawing order.
#include "engine/core/Math.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/FrameDamage.h"
#include "engine/sdl/Occlusion.h"
#include "engine/sdl/SoftwareDrawCache.h"
#include "engine/sdl/SpriteCache.h"
#include "engine/sdl/TextCache.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Theme.h"

#include <SDL_rect.h>

#include <map>
#include <tuple>
#include <unordered_map>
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
    static constexpr float WIDTH = Theme::CANVAS.x, HEIGHT = Theme::CANVAS.y;
    float scale = 1;
    float offsetX = 0, offsetY = 0;
    int outputW = static_cast<int>(WIDTH), outputH = static_cast<int>(HEIGHT);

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

    // Brings the output up to date with everything under `root`, drawn into the view. The
    // output keeps its pixels from the last call: only the regions where something changed
    // are drawn again. False when nothing changed, and nothing was drawn.
    bool Draw(GameObject* root, const CanvasView& view);
    // The output lost its pixels (a new target): the next Draw draws it whole.
    void Invalidate() { damage.Invalidate(); }
    // False when the output does not keep its pixels between frames (a window's back buffer):
    // a frame with any change is then drawn whole.
    void SetKeepsPixels(bool keeps) { keepsPixels = keeps; }
    // The regions the last Draw drew again (none when nothing changed).
    const std::vector<PixelBox>& LastRegions() const { return lastRegions; }
    // Pixels drawn again by the last Draw (for tests and measurements).
    long RedrawnPixels() const { return redrawn; }
    // Pixels the last Draw wrote: the background and every graphic within what it was clipped
    // to (for tests and measurements).
    long WrittenPixels() const { return written; }
    // Graphics the last Draw left out, hidden whole under opaque pictures above them.
    long HiddenGraphics() const { return hidden; }
    // Off, every graphic overlapping a region is drawn into all of it, even where an opaque
    // picture above hides it (for tests and measurements: the pixels come out the same).
    void SetOcclusion(bool on) { occlusionOn = on; }
    // True when the last frame drew something that moves by itself (a ripple).
    bool DrewAnimation() const { return animating; }

    SpriteCache& sprites() { return spriteCache; }
    TextCache& texts() { return textCache; }
    SoftwareDrawCache& drawCache() { return softwareCache; }
    FontLibrary& fonts() { return fontLibrary; }
    // The background behind every screen (the deepest colour of the palette).
    Colour background = Theme::DEEPEST;

  private:
    // Where a graphic lands this frame: its clip (masks) and the box of pixels it may touch.
    struct Placement {
        SDL_Rect clip{0, 0, 0, 0};
        bool clipped = false;
        PixelBox box;
        bool drawn = false;
        bool changed = false; // moved, resized, retinted or new since the frame before
    };
    // What a graphic paints opaque this frame, and whether its pixels are the same however it
    // is clipped (SDL stretches a picture from where the clip cuts it, not from its edge).
    struct Cover {
        std::vector<OpaqueShape> shapes;        // the graphic's own
        std::vector<OpaqueShape> outlineShapes; // its outline's copies, drawn before it
        bool clipExact = true, outlineExact = true;
        bool outlined = false;  // it has an outline
        bool inOutline = false; // the outline's copies are being gone through
        bool unknown = false;   // its picture is not made yet: drawn whole, hiding nothing
        bool touchOnly = false; // hidden whole: its pictures are only asked for, as drawing would
        bool known = false;
        void Add(const OpaqueShape& shape) { (inOutline ? outlineShapes : shapes).push_back(shape); }
        void Inexact() { (inOutline ? outlineExact : clipExact) = false; }
    };
    // What of a graphic is drawn: all of it, only its outline's copies, or all but them.
    enum class Passes { All, Outline, Face };
    // Works out the item's cover by going through its draws without drawing.
    const Cover& CoverOf(std::size_t i);
    void PlanQuad(SDL_Texture* tex, const Affine& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Colour colour);
    void PlanMesh(SDL_Texture* tex, const Image& image, const Affine& m, Vec2 lo, Vec2 hi, Vec2 uvLo,
                  Vec2 uvHi, Colour colour);
    // The texels of `tex` certainly opaque when drawn in `c` (two in from the edge of its
    // opaque part); false when none are (see-through, another blend, no opaque part).
    bool OpaqueTexels(SDL_Texture* tex, SDL_Color c, SDL_Rect& part) const;
    // Asks for the graphic's pictures as drawing it would (made now if need be), drawing
    // nothing.
    void TouchPictures(std::size_t i, const std::vector<std::size_t>& recordOf);
    // Draws the item within `region` (null: the whole output), noting a stand-in picture.
    void DrawOne(std::size_t i, const PixelBox* region, const std::vector<std::size_t>& recordOf,
                 Passes passes = Passes::All);
    // Records the item with the damage tracker; false when it draws nothing.
    bool Measure(const DrawItem& item, Placement& at);
    std::uint64_t StateOf(const DrawItem& item, const Placement& at) const;
    PixelBox BoxOf(const DrawItem& item, const Placement& at);
    void ClearRegion(const PixelBox& region, bool full);
    // The hole an outline's copies may leave: the largest opaque shape of the graphic's face.
    static bool FaceHole(const Cover& cover, SoftwareTriangles::Hole& hole);
    void DrawItemGraphic(const DrawItem& item, const Placement& at, const PixelBox* region,
                         Passes passes = Passes::All);
    void DrawImage(const Image& image, const Affine& m, Colour colour, bool effects);
    void DrawText(const Text& text, const Affine& m, float alpha, const Colour* overrideColour);
    // The pixel box every RectMask above the graphic clips it to; false when none does.
    bool ClipOf(const Graphic& g, SDL_Rect& clip) const;
    // Marks a label that is on screen but not drawn again (and its outline's) as in use.
    void TouchLabels(const Text& text, const Affine& m);
    // Where a label's texture lands in its local space, or null when it draws nothing.
    const TextTexture* PlaceText(const Text& text, const Affine& m, const Colour* overrideColour, Vec2& lo,
                                 Vec2& hi);
    void Quad(SDL_Texture* tex, const Affine& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Colour colour);
    void EffectQuad(SDL_Texture* tex, const Image& image, const Affine& m, Vec2 lo, Vec2 hi, Vec2 uvLo,
                    Vec2 uvHi, Colour colour);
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
    bool standIn = false;       // some sprite of this frame was a stand-in
    bool spriteStandIn = false; // the graphic being drawn used one
    FrameDamage damage;
    std::vector<DrawItem> items;
    std::vector<Placement> placements;
    long redrawn = 0;
    long written = 0;
    long hidden = 0;
    bool occlusionOn = true;
    Cover* planning = nullptr;      // set while a cover is being worked out: nothing is drawn
    const Cover* drawing = nullptr; // the cover of the graphic being drawn, once worked out
    std::vector<Cover> covers;
    Occlusion occlusion;
    std::vector<std::size_t> inRegion;
    std::vector<std::vector<PixelBox>> openParts, outlineParts;
    std::vector<PixelBox> backgroundParts;
    std::unordered_map<SDL_Texture*, SDL_Rect> maskParts; // the opaque part of each rounded mask
    std::vector<PixelBox> lastRegions;
    bool keepsPixels = true;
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
