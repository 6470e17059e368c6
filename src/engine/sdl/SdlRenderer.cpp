#include "engine/sdl/SdlRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/sdl/MeshEffects.h"
#include "engine/sdl/SoftwareTriangles.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace talom::engine {

namespace {
SDL_Color ToSdl(const Colour& c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

SDL_FPoint Px(const Affine& m, Vec2 p) {
    Vec2 q = m.Apply(p);
    return {q.x, q.y};
}

// True when the transform keeps rectangles upright and unmirrored in the output.
bool Upright(const Affine& m) {
    return std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f && m.a > 0 && m.d < 0;
}

// Pixels per local unit along x and y.
Vec2 PixelScale(const Affine& m) {
    return {std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
}

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
} // namespace

CanvasView CanvasView::Letterbox(int w, int h) {
    CanvasView v;
    v.outputW = std::max(1, w);
    v.outputH = std::max(1, h);
    v.scale = std::min(v.outputW / WIDTH, v.outputH / HEIGHT);
    v.offsetX = (v.outputW - WIDTH * v.scale) / 2;
    v.offsetY = (v.outputH - HEIGHT * v.scale) / 2;
    return v;
}

Affine CanvasView::CanvasToPixels() const {
    return Affine::Translate({offsetX, offsetY + HEIGHT * scale}) * Affine::Scale({scale, -scale});
}

Vec2 CanvasView::PixelsToCanvas(Vec2 p) const {
    return {(p.x - offsetX) / scale, HEIGHT - (p.y - offsetY) / scale};
}

SdlRenderer::SdlRenderer(SDL_Renderer* r)
    : renderer(r), spriteCache(r), textCache(r, fontLibrary), softwareCache(r) {}

namespace {
// FNV-1a over the bytes of everything a graphic's pixels depend on.
struct StateHash {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T> void Pod(const T& v) { Bytes(&v, sizeof v); }
    void Str(const std::string& s) {
        Pod(s.size());
        Bytes(s.data(), s.size());
    }
    void Col(const Colour& c) { Pod(c.r), Pod(c.g), Pod(c.b), Pod(c.a); }
    void Aff(const Affine& m) { Pod(m.a), Pod(m.b), Pod(m.c), Pod(m.d), Pod(m.tx), Pod(m.ty); }
};

// The pixel box around the local rectangle [lo, hi] drawn with `m`, grown by `grow` pixels.
PixelBox BoxAround(const Affine& m, Vec2 lo, Vec2 hi, float grow) {
    Vec2 c[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    auto lowEdge = [grow](float v) { return static_cast<int>(std::max(-1e6f, std::floor(v - grow))); };
    auto highEdge = [grow](float v) { return static_cast<int>(std::min(1e6f, std::ceil(v + grow))); };
    return {lowEdge(x0), lowEdge(y0), highEdge(x1), highEdge(y1)};
}

PixelBox BoxOfRect(const SDL_Rect& r) {
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}
} // namespace

bool SdlRenderer::Draw(GameObject* root, const CanvasView& v) {
    view = v;
    toPixels = v.CanvasToPixels();
    animating = false;
    standIn = false;
    DrawList::Build(root, items);
    placements.assign(items.size(), {});
    damage.Begin(v.outputW, v.outputH);
    std::vector<std::size_t> recordOf(items.size(), 0); // the damage tracker's record of each drawn item
    std::size_t records = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if ((placements[i].drawn = Measure(items[i], placements[i]))) recordOf[i] = records++;
    damage.SetWholeOnChange(!keepsPixels);
    const std::vector<PixelBox>& regions = damage.Finish();
    lastRegions = regions;
    redrawn = 0;
    written = 0;
    hidden = 0;
    covers.resize(items.size());
    for (Cover& c : covers)
        c.known = false;
    for (const PixelBox& region : regions) {
        const bool full = damage.Full();
        redrawn += region.Area();
        inRegion.clear();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (placements[i].drawn && (full || placements[i].box.Overlaps(region))) inRegion.push_back(i);
        if (!occlusionOn) {
            ClearRegion(region, full);
            written += region.Area();
            for (std::size_t i : inRegion) {
                DrawOne(i, full ? nullptr : &region, recordOf);
                const Outline* outline = items[i].graphic->GetComponent<Outline>();
                written +=
                    placements[i].box.Intersect(region).Area() * (outline && outline->enabled() ? 2 : 1);
            }
            continue;
        }
        // The pictures of what changed are asked for first, bottom up as drawing asks for them
        // (which size of a sprite is made first, and which borrows it, stays as drawing alone
        // decides): a card shown for the first time then hides what is under it from its very
        // first frame. What did not change has its pictures already.
        for (std::size_t i : inRegion)
            if (placements[i].changed) TouchPictures(i, recordOf);
        // From the top down: what is still open above each graphic, and what it hides below. A
        // graphic's outline is four copies of it drawn first, so its own face hides them too.
        occlusion.Begin(region);
        if (openParts.size() < inRegion.size()) openParts.resize(inRegion.size());
        if (outlineParts.size() < inRegion.size()) outlineParts.resize(inRegion.size());
        for (std::size_t k = inRegion.size(); k-- > 0;) {
            const Placement& at = placements[inRegion[k]];
            occlusion.Open(at.box, openParts[k]);
            outlineParts[k].clear();
            if (openParts[k].empty()) continue;
            const PixelBox within = at.clipped ? BoxOfRect(at.clip).Intersect(at.box) : at.box;
            const Cover& cover = CoverOf(inRegion[k]);
            for (const OpaqueShape& shape : cover.shapes)
                occlusion.Cover(shape, within);
            if (!cover.outlined) continue;
            occlusion.Open(at.box, outlineParts[k]);
            for (const OpaqueShape& shape : cover.outlineShapes)
                occlusion.Cover(shape, within);
        }
        occlusion.Open(region, backgroundParts);
        for (const PixelBox& part : backgroundParts) {
            ClearRegion(part, false);
            written += part.Area();
        }
        // Bottom up, each graphic into its open parts (or, drawn whole, into the region).
        auto drawInto = [&](std::size_t i, const std::vector<PixelBox>& parts, bool exact, Passes passes) {
            const PixelBox& box = placements[i].box;
            if (!exact) {
                DrawOne(i, full ? nullptr : &region, recordOf, passes);
                written += box.Intersect(region).Area();
                return;
            }
            for (const PixelBox& part : parts) {
                DrawOne(i, &part, recordOf, passes);
                written += box.Intersect(part).Area();
            }
        };
        for (std::size_t k = 0; k < inRegion.size(); ++k) {
            const std::size_t i = inRegion[k];
            if (openParts[k].empty()) { // hidden whole: not drawn at all
                if (!placements[i].changed) TouchPictures(i, recordOf);
                ++hidden;
                continue;
            }
            const Cover& cover = covers[i];
            if (!cover.outlined) {
                drawInto(i, openParts[k], cover.clipExact, Passes::All);
                continue;
            }
            if (!outlineParts[k].empty() || !cover.outlineExact)
                drawInto(i, outlineParts[k], cover.outlineExact, Passes::Outline);
            drawInto(i, openParts[k], cover.clipExact, Passes::Face);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    spriteCache.EndFrame();
    textCache.EndFrame();
    softwareCache.EndFrame();
    DropUnusedMasks();
    // A ripple moves by itself; a stand-in picture is replaced by the exact one a few frames on.
    if (animating || standIn)
        if (Engine* e = Engine::Current()) e->RequestFrame();
    return !regions.empty();
}

void SdlRenderer::ClearRegion(const PixelBox& region, bool full) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_Rect r{region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0};
    if (full) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderClear(renderer);
    } else {
        SDL_RenderSetClipRect(renderer, &r);
        SDL_RenderFillRect(renderer, &r);
    }
    SDL_Color bg = ToSdl(background);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_FRect canvas{view.offsetX, view.offsetY, CanvasView::WIDTH * view.scale,
                     CanvasView::HEIGHT * view.scale};
    SDL_RenderFillRectF(renderer, &canvas);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawOne(std::size_t i, const PixelBox* region, const std::vector<std::size_t>& recordOf,
                          Passes passes) {
    spriteStandIn = false;
    drawing = i < covers.size() && covers[i].known ? &covers[i] : nullptr;
    DrawItemGraphic(items[i], placements[i], region, passes);
    drawing = nullptr;
    if (spriteStandIn) damage.MarkProvisional(recordOf[i]);
}

void SdlRenderer::TouchPictures(std::size_t i, const std::vector<std::size_t>& recordOf) {
    Cover touch;
    touch.touchOnly = true;
    planning = &touch;
    DrawOne(i, nullptr, recordOf);
    planning = nullptr;
}

const SdlRenderer::Cover& SdlRenderer::CoverOf(std::size_t i) {
    Cover& c = covers[i];
    if (c.known) return c;
    c.known = true;
    c.shapes.clear();
    c.outlineShapes.clear();
    c.clipExact = c.outlineExact = true;
    c.outlined = c.inOutline = c.unknown = false;
    planning = &c;
    DrawItemGraphic(items[i], placements[i], nullptr);
    planning = nullptr;
    if (c.unknown) {
        c.shapes.clear();
        c.outlineShapes.clear();
        c.clipExact = c.outlineExact = false;
    }
    return c;
}

namespace {
// The texels of a `tw` x `th` picture an upright copy of [uvLo, uvHi] takes.
SDL_Rect SourceRect(int tw, int th, Vec2 uvLo, Vec2 uvHi) {
    SDL_Rect src{static_cast<int>(std::lround(uvLo.x * tw)), static_cast<int>(std::lround(uvLo.y * th)), 0,
                 0};
    src.w = std::max(1, static_cast<int>(std::lround(uvHi.x * tw)) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround(uvHi.y * th)) - src.y);
    return src;
}
} // namespace

bool SdlRenderer::OpaqueTexels(SDL_Texture* tex, SDL_Color c, SDL_Rect& part) const {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &mode);
    if (c.a < 255 || (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE)) return false;
    if (!spriteCache.OpaquePart(tex, part)) {
        auto it = maskParts.find(tex);
        if (it == maskParts.end()) return false;
        part = it->second;
    }
    // Two texels in, for the rounding of the nearest texel.
    part = {part.x + 2, part.y + 2, part.w - 4, part.h - 4};
    return part.w > 0 && part.h > 0;
}

void SdlRenderer::PlanQuad(SDL_Texture* tex, const Affine& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi,
                           Colour colour) {
    const SDL_Color c = ToSdl(colour);
    if (!tex) {
        if (c.a == 255) planning->Add(OpaqueShape::Of(m, lo, hi));
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (Upright(m)) {
        // Copied to another size than its own, a picture is stretched from the clip's edge,
        // unless it is drawn from a whole stretched sheet.
        SDL_FPoint tl = Px(m, {lo.x, hi.y}), br = Px(m, {hi.x, lo.y});
        const SDL_Rect src = SourceRect(tw, th, uvLo, uvHi);
        const SDL_FRect dst{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
        if ((src.w != static_cast<int>(dst.w) || src.h != static_cast<int>(dst.h)) &&
            !softwareCache.StretchesWhole(tex, src, dst))
            planning->Inexact();
    } else if (std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f) {
        planning->Inexact(); // mirrored: SDL may take the triangles for a stretched copy
    }
    SDL_Rect part{0, 0, 0, 0};
    if (!OpaqueTexels(tex, c, part)) return;
    // The opaque texels within the part of the picture drawn, mapped back to the local rectangle.
    const float u0 = uvLo.x * tw, u1 = uvHi.x * tw, v0 = uvLo.y * th, v1 = uvHi.y * th;
    const float pu0 = std::max(u0, static_cast<float>(part.x)),
                pu1 = std::min(u1, static_cast<float>(part.x + part.w));
    const float pv0 = std::max(v0, static_cast<float>(part.y)),
                pv1 = std::min(v1, static_cast<float>(part.y + part.h));
    if (u1 <= u0 || v1 <= v0 || pu1 <= pu0 || pv1 <= pv0) return;
    const Vec2 size = hi - lo;
    const Vec2 plo{lo.x + (pu0 - u0) / (u1 - u0) * size.x, hi.y - (pv1 - v0) / (v1 - v0) * size.y};
    const Vec2 phi{lo.x + (pu1 - u0) / (u1 - u0) * size.x, hi.y - (pv0 - v0) / (v1 - v0) * size.y};
    planning->Add(OpaqueShape::Of(m, plo, phi));
}

bool SdlRenderer::Measure(const DrawItem& item, Placement& at) {
    Graphic* g = item.graphic;
    const Affine& world = item.world;
    if (std::fabs(world.a * world.d - world.b * world.c) < 1e-12f) return false; // scaled to nothing
    if (g->DrawColour().a * item.alpha <= 0.001f) return false;
    at.clipped = ClipOf(*g, at.clip);
    std::uint64_t state = StateOf(item, at);
    at.changed = false;
    if (const PixelBox* box = damage.Unchanged(g, state)) {
        at.box = *box;
        if (auto* text = dynamic_cast<const Text*>(g)) TouchLabels(*text, toPixels * item.world);
    } else {
        at.box = BoxOf(item, at);
        at.changed = true;
    }
    // On screen: its picture stays held, whether or not this frame draws it again.
    if (auto* image = dynamic_cast<const Image*>(g); image && !image->sprite.empty())
        spriteCache.Touch(image->sprite);
    damage.Add(g, state, at.box);
    return true;
}

std::uint64_t SdlRenderer::StateOf(const DrawItem& item, const Placement& at) const {
    const Graphic* g = item.graphic;
    StateHash h;
    h.Aff(toPixels * item.world);
    Colour colour = g->DrawColour();
    colour.a *= item.alpha;
    h.Col(colour);
    h.Pod(at.clipped);
    if (at.clipped) h.Pod(at.clip.x), h.Pod(at.clip.y), h.Pod(at.clip.w), h.Pod(at.clip.h);
    const RectTransform& rt = g->transform();
    Vec2 lo = rt.RectMin(), hi = rt.RectMax();
    h.Pod(lo.x), h.Pod(lo.y), h.Pod(hi.x), h.Pod(hi.y);
    if (const Outline* outline = g->GetComponent<Outline>(); outline && outline->enabled()) {
        h.Col(outline->effectColor);
        h.Pod(outline->effectDistance.x), h.Pod(outline->effectDistance.y);
    }
    if (auto* image = dynamic_cast<const Image*>(g)) {
        h.Pod('i');
        h.Str(image->sprite);
        h.Pod(image->fillAmount), h.Pod(image->fillOrigin), h.Pod(image->preserveAspect),
            h.Pod(image->cornerRadius);
        if (const Material* mat = image->materialIfAny()) {
            for (const std::string& k : mat->Keywords())
                h.Str(k);
            for (const auto& [name, value] : mat->Floats())
                h.Str(name), h.Pod(value);
            if (MeshEffects::Animates(mat)) h.Pod(Time::time);
        }
    } else if (auto* text = dynamic_cast<const Text*>(g)) {
        h.Pod('t');
        h.Str(text->text);
        h.Pod(text->fontSize), h.Pod(text->font), h.Pod(text->alignment), h.Pod(text->wordWrap);
        h.Pod(text->lineSpacing), h.Pod(text->richText), h.Pod(text->bestFit), h.Pod(text->minFontSize);
        h.Pod(text->visibleCharacters);
    }
    return h.h;
}

PixelBox SdlRenderer::BoxOf(const DrawItem& item, const Placement& at) {
    const Graphic* g = item.graphic;
    Affine m = toPixels * item.world;
    Vec2 lo = g->transform().RectMin(), hi = g->transform().RectMax();
    float grow = 2; // smoothing and rounding reach a pixel past the edge
    if (const Outline* outline = g->GetComponent<Outline>(); outline && outline->enabled())
        grow += (std::fabs(outline->effectDistance.x) + std::fabs(outline->effectDistance.y)) * view.scale;
    PixelBox box = BoxAround(m, lo, hi, grow);
    if (auto* text = dynamic_cast<const Text*>(g)) {
        // A label's block may run past its rectangle (a long word, lines that do not fit).
        Vec2 tlo, thi;
        if (PlaceText(*text, m, nullptr, tlo, thi)) box = box.Union(BoxAround(m, tlo, thi, grow));
    }
    if (at.clipped) box = box.Intersect(BoxOfRect(at.clip));
    return box;
}

bool SdlRenderer::ClipOf(const Graphic& g, SDL_Rect& clip) const {
    // Every RectMask above the graphic clips it (to the rectangles' bounds on screen).
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (GameObject* o = g.gameObject(); o; o = o->parent()) {
        auto* mask = o->GetComponent<RectMask>();
        if (!mask || !mask->enabled()) continue;
        Affine m = toPixels * o->transform().LocalToWorld();
        Vec2 lo = o->transform().RectMin(), hi = o->transform().RectMax();
        Vec2 c[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
        float ax0 = c[0].x, ax1 = c[0].x, ay0 = c[0].y, ay1 = c[0].y;
        for (auto& p : c) {
            ax0 = std::min(ax0, p.x), ax1 = std::max(ax1, p.x);
            ay0 = std::min(ay0, p.y), ay1 = std::max(ay1, p.y);
        }
        if (!any) {
            x0 = ax0, y0 = ay0, x1 = ax1, y1 = ay1;
            any = true;
        } else {
            x0 = std::max(x0, ax0), y0 = std::max(y0, ay0), x1 = std::min(x1, ax1), y1 = std::min(y1, ay1);
        }
    }
    if (!any) return false;
    SDL_Rect r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    r.w = std::max(0, static_cast<int>(std::ceil(x1)) - r.x);
    r.h = std::max(0, static_cast<int>(std::ceil(y1)) - r.y);
    if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1}; // clipped away entirely
    clip = r;
    return true;
}

bool SdlRenderer::FaceHole(const Cover& cover, SoftwareTriangles::Hole& hole) {
    // The largest of the graphic's own opaque shapes, trusted as far in as the occlusion does.
    const OpaqueShape* best = nullptr;
    float bestArea = 0;
    for (const OpaqueShape& s : cover.shapes) {
        const float area = std::fabs(s.along.x * s.across.y - s.along.y * s.across.x);
        if (area > bestArea) best = &s, bestArea = area;
    }
    if (!best) return false;
    hole = SoftwareTriangles::Hole(best->origin.x, best->origin.y, best->along.x, best->along.y,
                                   best->across.x, best->across.y, Occlusion::SAFETY);
    return true;
}

void SdlRenderer::DrawItemGraphic(const DrawItem& item, const Placement& at, const PixelBox* region,
                                  Passes passes) {
    Graphic* g = item.graphic;
    const Affine& world = item.world;
    // Its masks' clip, within the region being drawn again.
    if (planning) {
    } else if (at.clipped || region) {
        PixelBox clip = at.clipped ? BoxOfRect(at.clip) : *region;
        if (at.clipped && region) clip = clip.Intersect(*region);
        SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
        if (clip.Empty()) r = {-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer, &r);
    } else {
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    // A stretched copy its own mask cuts is stretched from the mask's edge, as SDL does it.
    softwareCache.SetMaskClip(at.clipped ? &at.clip : nullptr);
    Outline* outline = g->GetComponent<Outline>();
    if (outline && !outline->enabled()) outline = nullptr;
    auto* image = dynamic_cast<Image*>(g);
    auto* text = dynamic_cast<Text*>(g);
    Colour colour = g->DrawColour(); // with a button's press or disabled tint
    colour.a *= item.alpha;
    if (colour.a <= 0.001f) return;

    if (outline && passes != Passes::Face) {
        if (planning) planning->outlined = planning->inOutline = true;
        Colour oc = outline->effectColor;
        oc.a *= colour.a;
        Vec2 d = outline->effectDistance;
        // The face drawn next paints its opaque part over the copies: they leave it alone.
        SoftwareTriangles::Hole hole;
        if (!planning && drawing && image && FaceHole(*drawing, hole)) softwareCache.SetHole(&hole);
        for (Vec2 off : {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}}) {
            Affine m = toPixels * Affine::Translate(off) * world;
            if (image) DrawImage(*image, m, oc, false);
            if (text) DrawText(*text, m, oc.a, &oc);
        }
        softwareCache.SetHole(nullptr);
        if (planning) planning->inOutline = false;
    }
    if (passes == Passes::Outline) return;
    Affine m = toPixels * world;
    if (image) DrawImage(*image, m, colour, true);
    if (text) DrawText(*text, m, colour.a, nullptr);
}

namespace {
// Fits a sprite of sw x sh pixels inside [lo, hi], centred, keeping its proportions.
void FitAspect(Vec2& lo, Vec2& hi, int sw, int sh) {
    Vec2 size = hi - lo, mid = (lo + hi) * 0.5f;
    float aspect = static_cast<float>(sw) / sh;
    Vec2 fit = size.x / size.y > aspect ? Vec2{size.y * aspect, size.y} : Vec2{size.x, size.x / aspect};
    lo = mid - fit * 0.5f;
    hi = mid + fit * 0.5f;
}

// Crops the rectangle and the texture part alike to the horizontal fill.
void ApplyFill(float fill, Image::FillOrigin origin, Vec2& lo, Vec2& hi, Vec2& uvLo, Vec2& uvHi) {
    if (fill >= 1) return;
    float w = (hi.x - lo.x) * fill;
    if (origin == Image::FillOrigin::Left) {
        hi.x = lo.x + w;
        uvHi.x = fill;
    } else {
        lo.x = hi.x - w;
        uvLo.x = 1 - fill;
    }
}
} // namespace

void SdlRenderer::DrawImage(const Image& image, const Affine& m, Colour colour, bool effects) {
    const RectTransform& rt = image.transform();
    Vec2 lo = rt.RectMin(), hi = rt.RectMax();
    float fill = Clamp01(image.fillAmount);
    if (fill <= 0) return;
    // The sprite's texture, made for the size it is drawn at before the fill crops it.
    SDL_Texture* tex = nullptr;
    Vec2 texPixels;
    bool missing = false;
    if (!image.sprite.empty()) {
        int sw = 0, sh = 0;
        if (spriteCache.NaturalSize(image.sprite, sw, sh)) {
            if (image.preserveAspect) FitAspect(lo, hi, sw, sh);
            Vec2 px = PixelScale(m);
            texPixels = {(hi.x - lo.x) * px.x, (hi.y - lo.y) * px.y};
            if (planning && planning->touchOnly) {
                // Hidden whole, it is not drawn, but its picture is asked for just as drawing it
                // would: which size of a sprite is made first decides which one borrows the
                // other's picture for a while.
                if (spriteCache.Get(image.sprite, texPixels.x, texPixels.y)) {
                    if (spriteCache.LastWasStandIn()) spriteStandIn = standIn = true;
                    float flash = 0;
                    if (MeshEffects::Flashes(effects ? image.materialIfAny() : nullptr, flash))
                        spriteCache.Get(image.sprite, texPixels.x, texPixels.y, true);
                }
                return;
            }
            if (planning) {
                // Only a picture already made is looked at (the one drawn, a stand-in too):
                // making one now would change which sprite of the frame gets its size made
                // first.
                tex = spriteCache.Peek(image.sprite, texPixels.x, texPixels.y);
                if (!tex) {
                    planning->unknown = true;
                    return;
                }
            } else {
                tex = spriteCache.Get(image.sprite, texPixels.x, texPixels.y);
                if (spriteCache.LastWasStandIn()) spriteStandIn = standIn = true;
            }
        }
        missing = tex == nullptr;
        if (missing) colour = Theme::MISSING.WithAlpha(colour.a);
    }
    Vec2 uvLo{0, 0}, uvHi{1, 1};
    ApplyFill(fill, image.fillOrigin, lo, hi, uvLo, uvHi);

    const Material* mat = effects ? image.materialIfAny() : nullptr;
    bool deforms = tex && MeshEffects::Deforms(mat);
    auto paint = [&](SDL_Texture* t, Colour c) {
        if (t && deforms)
            EffectQuad(t, image, m, lo, hi, uvLo, uvHi, c);
        else if (t)
            Quad(t, m, lo, hi, uvLo, uvHi, c);
        else if (image.cornerRadius > 0 && !missing)
            RoundedRect(m, lo, hi, image.cornerRadius, c);
        else
            Quad(nullptr, m, lo, hi, uvLo, uvHi, c);
    };
    paint(tex, colour);
    // The hit flash: the same shape again in white (a sprite's silhouette, or the plain rect).
    float flash = 0;
    if (MeshEffects::Flashes(mat, flash)) {
        SDL_Texture* silhouette = !tex       ? nullptr
                                  : planning ? spriteCache.Peek(image.sprite, texPixels.x, texPixels.y, true)
                                             : spriteCache.Get(image.sprite, texPixels.x, texPixels.y, true);
        if (planning && tex && !silhouette) planning->unknown = true;
        if (silhouette || !tex) paint(silhouette, Theme::WHITE.WithAlpha(colour.a * flash));
    }
    if (MeshEffects::Animates(mat) && !planning) animating = true;
}

void SdlRenderer::DrawText(const Text& text, const Affine& m, float alpha, const Colour* overrideColour) {
    Vec2 lo, hi;
    if (const TextTexture* tt = PlaceText(text, m, overrideColour, lo, hi))
        Quad(tt->tex, m, lo, hi, {0, 0}, {1, 1}, Theme::WHITE.WithAlpha(alpha));
}

void SdlRenderer::TouchLabels(const Text& text, const Affine& m) {
    const RectTransform& rt = text.transform();
    const Vec2 box = rt.RectMax() - rt.RectMin();
    const float ppu = PixelScale(m).y;
    textCache.Touch(text, box, ppu, nullptr);
    if (const Outline* outline = text.GetComponent<Outline>(); outline && outline->enabled())
        textCache.Touch(text, box, ppu, &outline->effectColor);
}

const TextTexture* SdlRenderer::PlaceText(const Text& text, const Affine& m, const Colour* overrideColour,
                                          Vec2& outLo, Vec2& outHi) {
    const RectTransform& rt = text.transform();
    Vec2 lo = rt.RectMin(), hi = rt.RectMax();
    Vec2 px = PixelScale(m);
    float ppu = px.y;
    const TextTexture* tt = textCache.Get(text, hi - lo, ppu, overrideColour);
    if (!tt) return nullptr;
    // Rendered at another size a moment ago, it stands in stretched until its own comes.
    const bool standing = textCache.LastWasStandIn();
    if (standing) spriteStandIn = standIn = true;
    float bw = tt->w / tt->pixelsPerUnit, bh = tt->h / tt->pixelsPerUnit;
    int col = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
    float x = col == 0 ? lo.x : col == 1 ? (lo.x + hi.x - bw) / 2 : hi.x - bw;
    float top = row == 0 ? hi.y : row == 1 ? (lo.y + hi.y + bh) / 2 : lo.y + bh;
    // Snap to whole output pixels when upright, so type stays crisp.
    if (Upright(m) && !standing) {
        Vec2 p = m.Apply({x, top});
        Vec2 snapped{std::round(p.x), std::round(p.y)};
        Vec2 back = m.Inverse().Apply(snapped);
        x = back.x;
        top = back.y;
        bw = tt->w / px.x;
        bh = tt->h / px.y;
    }
    outLo = {x, top - bh};
    outHi = {x + bw, top};
    return tt;
}

void SdlRenderer::Quad(SDL_Texture* tex, const Affine& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi,
                       Colour colour) {
    if (planning) {
        PlanQuad(tex, m, lo, hi, uvLo, uvHi, colour);
        return;
    }
    SDL_Color c = ToSdl(colour);
    if (Upright(m)) {
        SDL_FPoint tl = Px(m, {lo.x, hi.y}), br = Px(m, {hi.x, lo.y});
        SDL_FRect dst{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
        if (!tex) {
            // An opaque rectangle is a plain fill: no blending to do.
            if (c.a < 255 && softwareCache.Fill(dst, c)) return;
            SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer, &dst);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        const SDL_Rect src = SourceRect(tw, th, uvLo, uvHi);
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        // A same-size untinted copy is already the cheapest draw; the rest may come ready-made.
        bool plain = src.w == static_cast<int>(dst.w) && src.h == static_cast<int>(dst.h) && c.r == 255 &&
                     c.g == 255 && c.b == 255 && c.a == 255;
        if (!plain && softwareCache.Copy(tex, src, dst, c)) return;
        // An opaque picture drawn at full alpha covers what is under it: a copy, not a blend.
        bool cover = c.a == 255 && spriteCache.Opaque(tex);
        if (cover) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        if (!softwareCache.Blit(tex, src, dst)) SDL_RenderCopyF(renderer, tex, &src, &dst);
        if (cover) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        return;
    }
    // Rotated, mirrored or sheared: two textured triangles.
    auto vert = [&](Vec2 p, Vec2 uv) {
        SDL_Vertex v;
        v.position = Px(m, p);
        v.color = c;
        v.tex_coord = {Clamp01(uv.x), Clamp01(uv.y)};
        return v;
    };
    std::vector<SDL_Vertex> v = {vert({lo.x, hi.y}, {uvLo.x, uvLo.y}), vert({hi.x, hi.y}, {uvHi.x, uvLo.y}),
                                 vert({lo.x, lo.y}, {uvLo.x, uvHi.y}), vert({hi.x, lo.y}, {uvHi.x, uvHi.y})};
    if (std::fabs(m.a) < 1e-4f && std::fabs(m.d) < 1e-4f) {
        // A quarter turn (a label on a card's spine) fills an upright box with its axes
        // swapped. The software renderer copies two triangles that fill an upright box as a
        // plain stretched picture and loses the turn; four triangles around the middle it
        // draws turned, as they are.
        v.push_back(vert((lo + hi) * 0.5f, (uvLo + uvHi) * 0.5f));
        Geometry(tex, v, {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4});
        return;
    }
    Geometry(tex, v, {0, 1, 2, 1, 3, 2});
}

void SdlRenderer::PlanMesh(SDL_Texture* tex, const Image& image, const Affine& m, Vec2 lo, Vec2 hi, Vec2 uvLo,
                           Vec2 uvHi, Colour colour) {
    SDL_Rect part{0, 0, 0, 0};
    if (!OpaqueTexels(tex, ToSdl(colour), part)) return;
    // The bends move only where the grid samples, not the grid: a cell whose corners all
    // sample opaque texels draws opaque pixels only.
    const EffectMesh mesh = MeshEffects::Build(*image.materialIfAny(), lo, hi, uvLo, uvHi, Time::time);
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(mesh.vertices.size()))));
    const int cells = side - 1;
    if (cells < 1 || static_cast<std::size_t>(side) * side != mesh.vertices.size()) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    auto opaque = [&](int i, int j) {
        const Vec2 uv = mesh.vertices[static_cast<std::size_t>(j) * side + i].uv;
        const float u = uv.x * tw, v = uv.y * th;
        return u >= part.x && u <= part.x + part.w && v >= part.y && v <= part.y + part.h;
    };
    std::vector<unsigned char> good(static_cast<std::size_t>(cells) * cells);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i)
            good[static_cast<std::size_t>(j) * cells + i] =
                opaque(i, j) && opaque(i + 1, j) && opaque(i, j + 1) && opaque(i + 1, j + 1);
    const SDL_Rect r = LargestRectangle(good, cells, cells);
    if (r.w <= 0 || r.h <= 0) return;
    // Row 0 of the grid is the top of the picture.
    const Vec2 topLeft = mesh.vertices[static_cast<std::size_t>(r.y) * side + r.x].position;
    const Vec2 bottomRight = mesh.vertices[static_cast<std::size_t>(r.y + r.h) * side + r.x + r.w].position;
    planning->Add(OpaqueShape::Of(m, {topLeft.x, bottomRight.y}, {bottomRight.x, topLeft.y}));
}

void SdlRenderer::EffectQuad(SDL_Texture* tex, const Image& image, const Affine& m, Vec2 lo, Vec2 hi,
                             Vec2 uvLo, Vec2 uvHi, Colour colour) {
    if (planning) {
        // SDL draws a mesh's plain cells as stretched copies, which depend on where they are
        // clipped: a bent picture is drawn whole.
        planning->Inexact();
        PlanMesh(tex, image, m, lo, hi, uvLo, uvHi, colour);
        return;
    }
    EffectMesh mesh = MeshEffects::Build(*image.materialIfAny(), lo, hi, uvLo, uvHi, Time::time);
    SDL_Color c = ToSdl(colour);
    std::vector<SDL_Vertex> v;
    v.reserve(mesh.vertices.size());
    for (const MeshVertex& mv : mesh.vertices) {
        SDL_Vertex sv;
        sv.position = Px(m, mv.position);
        sv.color = c;
        sv.tex_coord = {Clamp01(mv.uv.x), Clamp01(mv.uv.y)};
        v.push_back(sv);
    }
    Geometry(tex, v, mesh.indices);
}

void SdlRenderer::RoundedRect(const Affine& m, Vec2 lo, Vec2 hi, float radius, Colour colour) {
    float r = std::min({radius, (hi.x - lo.x) / 2, (hi.y - lo.y) / 2});
    Vec2 px = PixelScale(m);
    int w = static_cast<int>(std::lround((hi.x - lo.x) * px.x)),
        h = static_cast<int>(std::lround((hi.y - lo.y) * px.y));
    int pr = static_cast<int>(std::lround(r * std::min(px.x, px.y)));
    if (pr < 1 || w <= 0 || h <= 0) {
        Quad(nullptr, m, lo, hi, {0, 0}, {1, 1}, colour);
        return;
    }
    if (Upright(m)) {
        UprightRoundedRect(m, lo, hi, pr, colour);
        return;
    }
    // Turned: one tinted mask texture over two triangles (far cheaper than a triangle fan).
    SDL_Texture* mask = w <= 4096 && h <= 4096 ? RoundedMask(w, h, pr) : nullptr;
    Quad(mask, m, lo, hi, {0, 0}, {1, 1}, colour);
}

void SdlRenderer::UprightRoundedRect(const Affine& m, Vec2 lo, Vec2 hi, int r, Colour colour) {
    // Three plain fills (opaque ones need no blending) and four corners cut from one circle,
    // all on whole pixels so that nothing overlaps or leaves a seam.
    Vec2 tl = m.Apply({lo.x, hi.y}), br = m.Apply({hi.x, lo.y});
    int x0 = static_cast<int>(std::lround(tl.x)), y0 = static_cast<int>(std::lround(tl.y));
    int x1 = static_cast<int>(std::lround(br.x)), y1 = static_cast<int>(std::lround(br.y));
    r = std::min({r, (x1 - x0) / 2, (y1 - y0) / 2});
    SDL_Color c = ToSdl(colour);
    if (planning) {
        // Opaque, the plain fills hide what is under them: a cross between the corners.
        auto box = [](int bx0, int by0, int bx1, int by1) {
            return OpaqueShape{{static_cast<float>(bx0), static_cast<float>(by0)},
                               {static_cast<float>(bx1 - bx0), 0},
                               {0, static_cast<float>(by1 - by0)}};
        };
        if (c.a == 255 && x1 > x0 && y1 > y0) {
            planning->Add(box(x0, y0 + r, x1, y1 - r));
            planning->Add(box(x0 + r, y0, x1 - r, y1));
        }
        return;
    }
    auto fill = [&](int x, int y, int w, int h) {
        if (w <= 0 || h <= 0) return;
        SDL_Rect rect{x, y, w, h};
        SDL_RenderFillRect(renderer, &rect);
    };
    SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    fill(x0, y0 + r, x1 - x0, y1 - y0 - 2 * r);
    fill(x0 + r, y0, x1 - x0 - 2 * r, r);
    fill(x0 + r, y1 - r, x1 - x0 - 2 * r, r);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (r <= 0) return;
    SDL_Texture* circle = RoundedMask(2 * r, 2 * r, r);
    if (!circle) return;
    SDL_SetTextureColorMod(circle, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(circle, c.a);
    const SDL_Rect src[4] = {{0, 0, r, r}, {r, 0, r, r}, {0, r, r, r}, {r, r, r, r}};
    const SDL_Rect dst[4] = {{x0, y0, r, r}, {x1 - r, y0, r, r}, {x0, y1 - r, r, r}, {x1 - r, y1 - r, r, r}};
    for (int i = 0; i < 4; ++i) {
        const SDL_FRect to{static_cast<float>(dst[i].x), static_cast<float>(dst[i].y),
                           static_cast<float>(dst[i].w), static_cast<float>(dst[i].h)};
        if (!softwareCache.Blit(circle, src[i], to)) SDL_RenderCopy(renderer, circle, &src[i], &dst[i]);
    }
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, mask] : masks)
        if (mask.tex) SDL_DestroyTexture(mask.tex);
}

SDL_Texture* SdlRenderer::RoundedMask(int w, int h, int r) {
    auto key = std::make_tuple(w, h, r);
    auto it = masks.find(key);
    if (it != masks.end()) {
        it->second.lastUsed = frame;
        return it->second.tex;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        float cy = y + 0.5f;
        float dy = cy < r ? r - cy : cy > h - r ? cy - (h - r) : 0;
        for (int x = 0; x < w; ++x) {
            float cx = x + 0.5f;
            float dx = cx < r ? r - cx : cx > w - r ? cx - (w - r) : 0;
            // Coverage of the pixel by the corner's circle, smoothed over one pixel.
            float cover =
                dx > 0 && dy > 0 ? std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f) : 1.f;
            row[x] = static_cast<Uint32>(std::lround(cover * 255)) << 24 | 0xFFFFFFu;
        }
    }
    SDL_UnlockSurface(s);
    SDL_Texture* tex = MakeReadableTexture(renderer, s);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        maskParts[tex] = OpaqueInterior(s);
    }
    SDL_FreeSurface(s);
    masks[key] = {tex, frame};
    return tex;
}

void SdlRenderer::DropUnusedMasks() {
    ++frame;
    for (auto it = masks.begin(); it != masks.end();) {
        if (frame - it->second.lastUsed > 300) {
            maskParts.erase(it->second.tex);
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = masks.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::Geometry(SDL_Texture* tex, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    if (softwareCache.Geometry(tex, v, idx) || softwareCache.Triangles(tex, v, idx)) return;
    SDL_RenderGeometry(renderer, tex, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

} // namespace talom::engine
