#include "engine/sdl/SoftwareDrawCache.h"

#include "engine/sdl/SoftwareBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace talom::engine {

namespace {
// Small draws cost less than the look-up: they are always drawn directly.
constexpr long MIN_PIXELS = 64 * 64;
// A picture not drawn for this many frames is let go.
constexpr long KEEP_FRAMES = 120;
// The most pixels a sheet for see-through fills holds (1 MiB).
constexpr long FILL_SHEET_PIXELS = 256 * 1024;
// The most pixels the stretched sheets hold together (8 MiB): a few cards' worth.
constexpr long STRETCHED_SHEET_PIXELS = 2L << 20;

template <typename T> void Put(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}
} // namespace

SoftwareDrawCache::SoftwareDrawCache(SDL_Renderer* r) : renderer(r) {
    SDL_RendererInfo info;
    on = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
         SDL_RenderTargetSupported(r);
}

SoftwareDrawCache::~SoftwareDrawCache() {
    for (auto& [key, e] : entries)
        if (e.tex) SDL_DestroyTexture(e.tex);
    while (!sheets.empty())
        DropSheet(sheets.begin());
}

std::unordered_map<std::string, SoftwareDrawCache::Sheet>::iterator
SoftwareDrawCache::DropSheet(std::unordered_map<std::string, Sheet>::iterator it) {
    sheetPixels -= static_cast<long>(it->second.surface->w) * it->second.surface->h;
    SDL_FreeSurface(it->second.surface);
    return sheets.erase(it);
}

std::uint64_t SoftwareDrawCache::Serial(SDL_Texture* tex) {
    if (!tex) return 0;
    // SDL clears a new texture's user data, so an unnumbered texture is one not seen before.
    auto serial = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(tex));
    if (serial == 0) {
        serial = static_cast<std::uintptr_t>(nextSerial++);
        SDL_SetTextureUserData(
            tex,
            reinterpret_cast<void*>(serial)); // NOLINT(performance-no-int-to-ptr): a number, never a pointer
    }
    return serial;
}

void SoftwareDrawCache::Evict(long room) {
    while (!entries.empty() && pixels + room > budget) {
        auto oldest = entries.begin();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        pixels -= static_cast<long>(oldest->second.w) * oldest->second.h;
        if (oldest->second.tex) SDL_DestroyTexture(oldest->second.tex);
        entries.erase(oldest);
    }
}

void SoftwareDrawCache::Drop(const std::string& key) {
    auto it = entries.find(key);
    if (it == entries.end()) return;
    pixels -= static_cast<long>(it->second.w) * it->second.h;
    if (it->second.tex) SDL_DestroyTexture(it->second.tex);
    entries.erase(it);
}

SoftwareDrawCache::Entry* SoftwareDrawCache::Find(const std::string& key, int w, int h, bool& fresh,
                                                  int access) {
    fresh = false;
    auto it = entries.find(key);
    if (it != entries.end()) {
        it->second.lastUsed = frame;
        ++hits;
        return &it->second;
    }
    long area = static_cast<long>(w) * h;
    if (!seenBefore.count(key) || area > budget || madeNow + area > makePerFrame) {
        seenNow.insert(key); // asked again next frame, it may be made then
        return nullptr;
    }
    madeNow += area;
    Evict(area);
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, w, h);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    Entry& e = entries[key];
    e = {tex, w, h, frame};
    pixels += area;
    fresh = true;
    return &e;
}

namespace {
// Draws into `target` as onto a clear sheet, taking the source's pixels as they are (tinted,
// not blended), and puts the renderer back as it was.
template <typename DrawFn>
bool IntoTarget(SDL_Renderer* r, SDL_Texture* target, SDL_Texture* source, DrawFn draw) {
    SDL_Texture* before = SDL_GetRenderTarget(r);
    if (SDL_SetRenderTarget(r, target) != 0) return false;
    SDL_BlendMode drawMode = SDL_BLENDMODE_BLEND, texMode = SDL_BLENDMODE_BLEND;
    Uint8 cr = 0, cg = 0, cb = 0, ca = 0;
    SDL_GetRenderDrawBlendMode(r, &drawMode);
    SDL_GetRenderDrawColor(r, &cr, &cg, &cb, &ca);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    if (source) {
        SDL_GetTextureBlendMode(source, &texMode);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    }
    bool ok = draw() == 0;
    if (source) SDL_SetTextureBlendMode(source, texMode);
    SDL_SetRenderTarget(r, before);
    SDL_SetRenderDrawBlendMode(r, drawMode);
    SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
    return ok;
}

// True when nothing scales what is drawn (a cached picture is made at scale 1).
bool Unscaled(SDL_Renderer* r) {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r, &sx, &sy);
    return sx == 1 && sy == 1 && !SDL_GetRenderTarget(r);
}
} // namespace

bool SoftwareDrawCache::Geometry(SDL_Texture* tex, const std::vector<SDL_Vertex>& v,
                                 const std::vector<int>& idx) {
    if (!on || v.empty() || !Unscaled(renderer)) return false;
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0) return false;
    // The software rasteriser takes a turned quad's corners and texture coordinates on whole
    // pixels and texels, so a corner that moves within a pixel draws the same: such a quad is
    // known by its whole-pixel corners. Anything else is known by its exact vertices.
    bool turned = v.size() == 4 && v[0].position.x != v[1].position.x && v[0].position.y != v[1].position.y;
    auto whole = [turned](float p) { return turned ? std::trunc(p) : std::floor(p); };
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (const SDL_Vertex& p : v) {
        x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
    }
    // The picture covers what the triangles cover on the output, on whole pixels (with a
    // margin for the rasteriser's rounding); moving it by whole pixels keeps every sample.
    int ox = std::max(0, static_cast<int>(whole(x0))), oy = std::max(0, static_cast<int>(whole(y0)));
    int ex = std::min(outW, static_cast<int>(whole(x1)) + 2),
        ey = std::min(outH, static_cast<int>(whole(y1)) + 2);
    int w = ex - ox, h = ey - oy;
    if (w <= 0 || h <= 0 || static_cast<long>(w) * h < MIN_PIXELS) return false;

    std::vector<SDL_Vertex> shifted = v;
    for (SDL_Vertex& p : shifted)
        p.position = {p.position.x - ox, p.position.y - oy};
    std::string key;
    key.reserve(32 + shifted.size() * sizeof(SDL_Vertex) + idx.size() * sizeof(int));
    key.push_back('G');
    Put(key, Serial(tex));
    Put(key, w);
    Put(key, h);
    int texW = 1, texH = 1;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
    for (const SDL_Vertex& p : shifted) {
        if (turned) {
            Put(key, static_cast<int>(p.position.x)), Put(key, static_cast<int>(p.position.y));
            Put(key, static_cast<int>(p.tex_coord.x * texW)),
                Put(key, static_cast<int>(p.tex_coord.y * texH));
        } else {
            Put(key, p.position.x), Put(key, p.position.y);
            Put(key, p.tex_coord.x), Put(key, p.tex_coord.y);
        }
        Put(key, p.color.r), Put(key, p.color.g), Put(key, p.color.b), Put(key, p.color.a);
    }
    key.append(reinterpret_cast<const char*>(idx.data()), idx.size() * sizeof(int));

    // A picture our rasteriser can read is made by hand into a picture it can write.
    ArgbPixels source;
    const bool byHand = LockPixels(tex, source);
    if (byHand) SDL_UnlockTexture(tex);
    bool fresh = false;
    Entry* e = Find(key, w, h, fresh, byHand ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET);
    if (!e) return false;
    if (fresh && !(byHand ? FillByHand(*e, tex, shifted, idx) : IntoTarget(renderer, e->tex, tex, [&] {
            return SDL_RenderGeometry(renderer, tex, shifted.data(), static_cast<int>(shifted.size()),
                                      idx.data(), static_cast<int>(idx.size()));
        }))) {
        Drop(key);
        return false;
    }
    SDL_Rect dst{ox, oy, w, h};
    const SDL_FRect to{static_cast<float>(ox), static_cast<float>(oy), static_cast<float>(w),
                       static_cast<float>(h)};
    return Blit(e->tex, {0, 0, w, h}, to) || SDL_RenderCopy(renderer, e->tex, nullptr, &dst) == 0;
}

bool SoftwareDrawCache::FillByHand(Entry& e, SDL_Texture* tex, const std::vector<SDL_Vertex>& shifted,
                                   const std::vector<int>& idx) {
    ArgbPixels sheet, source;
    if (!LockPixels(e.tex, sheet)) return false;
    for (int y = 0; y < sheet.h; ++y)
        std::fill_n(sheet.pixels + static_cast<std::ptrdiff_t>(y) * sheet.pitch, sheet.w, 0u);
    bool ok = LockPixels(tex, source);
    if (ok) {
        SDL_Rect all{0, 0, sheet.w, sheet.h};
        ok = SoftwareTriangles::Draw(source, sheet, all, shifted.data(), idx.data(),
                                     static_cast<int>(idx.size()), SoftwareTriangles::Blend::Copy);
        SDL_UnlockTexture(tex);
    }
    SDL_UnlockTexture(e.tex);
    return ok;
}

bool SoftwareDrawCache::OutputPixels(ArgbPixels& out) {
    if (!on || !Unscaled(renderer)) return false;
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    if (viewport.x != 0 || viewport.y != 0) return false;
    SDL_Surface* s = output;
    if (!s)
        if (SDL_Window* window = SDL_RenderGetWindow(renderer)) s = SDL_GetWindowSurface(window);
    if (!s || SDL_MUSTLOCK(s)) return false;
    Uint32 f = s->format->format;
    if (f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_RGB888) return false;
    out = {static_cast<Uint32*>(s->pixels), s->w, s->h, s->pitch / 4};
    return true;
}

bool SoftwareDrawCache::Triangles(SDL_Texture* tex, const std::vector<SDL_Vertex>& v,
                                  const std::vector<int>& idx) {
    ArgbPixels target, source;
    if (v.empty() || idx.empty() || !OutputPixels(target)) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (!tex || SDL_GetTextureBlendMode(tex, &mode) != 0) return false;
    if (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE) return false;
    // What SDL has queued lands in the pixels first.
    SDL_RenderFlush(renderer);
    if (!LockPixels(tex, source)) return false;
    bool ok = SoftwareTriangles::Draw(
        source, target, OutputClip(target), v.data(), idx.data(), static_cast<int>(idx.size()),
        mode == SDL_BLENDMODE_NONE ? SoftwareTriangles::Blend::Copy : SoftwareTriangles::Blend::Blend, hole);
    SDL_UnlockTexture(tex);
    return ok;
}

SDL_Rect SoftwareDrawCache::OutputClip(const ArgbPixels& out) const {
    SDL_Rect clip{0, 0, out.w, out.h};
    if (SDL_RenderIsClipEnabled(renderer)) SDL_RenderGetClipRect(renderer, &clip);
    return clip;
}

bool SoftwareDrawCache::Blit(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst) {
    ArgbPixels target, source;
    if (!tex || !OutputPixels(target)) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_Color mod{255, 255, 255, 255};
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    int texW = 0, texH = 0;
    if (SDL_GetTextureBlendMode(tex, &mode) != 0 ||
        SDL_GetTextureColorMod(tex, &mod.r, &mod.g, &mod.b) != 0 ||
        SDL_GetTextureAlphaMod(tex, &mod.a) != 0 || SDL_GetTextureScaleMode(tex, &scale) != 0 ||
        SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH) != 0)
        return false;
    if (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE) return false;
    // The renderer takes the target rectangle on whole pixels, cut towards zero, and the source
    // within the picture. A picture it stretches smoothly, not by nearest texel, it stretches
    // itself.
    const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    SDL_Rect from;
    const SDL_Rect whole{0, 0, texW, texH};
    const bool smooth = SDL_IntersectRect(&src, &whole, &from) && (from.w != to.w || from.h != to.h) &&
                        scale != SDL_ScaleModeNearest;
    if (smooth && !Stretchable(src, texW, texH, to)) return false;
    // What SDL has queued lands in the pixels first.
    SDL_RenderFlush(renderer);
    if (!LockPixels(tex, source)) return false;
    const auto blend =
        mode == SDL_BLENDMODE_NONE ? SoftwareTriangles::Blend::Copy : SoftwareTriangles::Blend::Blend;
    bool ok = smooth ? StretchedBlit(tex, source, src, to, target, mod, blend)
                     : SoftwareBlit::Copy(source, src, target, to, OutputClip(target), mod, blend, hole);
    SDL_UnlockTexture(tex);
    return ok;
}

bool SoftwareDrawCache::Stretchable(const SDL_Rect& from, int texW, int texH, const SDL_Rect& to) const {
    // A source reaching out of the picture moves the copy's edges as SDL cuts it; a mask that
    // cuts the copy has SDL stretch only the part within it: both are left to SDL.
    if (from.x < 0 || from.y < 0 || from.w <= 0 || from.h <= 0 || from.x + from.w > texW ||
        from.y + from.h > texH)
        return false;
    if (to.w <= 0 || to.h <= 0 || to.w > 0xFFFF || to.h > 0xFFFF || from.w > 0xFFFF || from.h > 0xFFFF)
        return false;
    if (static_cast<long>(to.w) * to.h > STRETCHED_SHEET_PIXELS) return false;
    if (masked) {
        SDL_Rect within;
        if (!SDL_IntersectRect(&mask, &to, &within) || within.w != to.w || within.h != to.h) return false;
    }
    return true;
}

bool SoftwareDrawCache::StretchesWhole(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst) {
    ArgbPixels target;
    if (!tex || !OutputPixels(target)) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    Uint32 format = 0;
    int access = 0, texW = 0, texH = 0;
    if (SDL_GetTextureBlendMode(tex, &mode) != 0 || SDL_GetTextureScaleMode(tex, &scale) != 0 ||
        SDL_QueryTexture(tex, &format, &access, &texW, &texH) != 0)
        return false;
    if ((mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE) || scale == SDL_ScaleModeNearest ||
        access != SDL_TEXTUREACCESS_STREAMING || format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    return Stretchable(src, texW, texH, to);
}

bool SoftwareDrawCache::StretchedBlit(SDL_Texture* tex, const ArgbPixels& source, const SDL_Rect& from,
                                      const SDL_Rect& to, const ArgbPixels& target, SDL_Color mod,
                                      SoftwareTriangles::Blend blend) {
    std::string key;
    key.reserve(32);
    key.push_back('S');
    Put(key, Serial(tex));
    Put(key, from.x), Put(key, from.y), Put(key, from.w), Put(key, from.h);
    Put(key, to.w), Put(key, to.h);
    auto it = sheets.find(key);
    if (it == sheets.end()) {
        const long area = static_cast<long>(to.w) * to.h;
        // Room first: the sheets drawn longest ago go.
        while (!sheets.empty() && sheetPixels + area > STRETCHED_SHEET_PIXELS) {
            auto oldest = sheets.begin();
            for (auto s = sheets.begin(); s != sheets.end(); ++s)
                if (s->second.lastUsed < oldest->second.lastUsed) oldest = s;
            DropSheet(oldest);
        }
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(source.pixels, source.w, source.h, 32,
                                                                  source.pitch * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, to.w, to.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect part = from;
        const bool made = picture && sheet && SDL_SoftStretchLinear(picture, &part, sheet, nullptr) == 0;
        if (picture) SDL_FreeSurface(picture);
        if (!made) {
            if (sheet) SDL_FreeSurface(sheet);
            return false;
        }
        sheetPixels += area;
        it = sheets.emplace(std::move(key), Sheet{sheet, frame}).first;
    }
    it->second.lastUsed = frame;
    SDL_Surface* sheet = it->second.surface;
    const ArgbPixels pixels{static_cast<Uint32*>(sheet->pixels), sheet->w, sheet->h, sheet->pitch / 4};
    return SoftwareBlit::Copy(pixels, {0, 0, sheet->w, sheet->h}, target, to, OutputClip(target), mod, blend,
                              hole);
}

bool SoftwareDrawCache::Copy(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color c) {
    if (!on || !tex || !Unscaled(renderer)) return false;
    // The software renderer draws to the rectangle's whole-pixel size.
    int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0 || static_cast<long>(w) * h < MIN_PIXELS) return false;
    std::string key;
    key.reserve(48);
    key.push_back('C');
    Put(key, Serial(tex));
    Put(key, src.x), Put(key, src.y), Put(key, src.w), Put(key, src.h);
    Put(key, w), Put(key, h);
    Put(key, c.r), Put(key, c.g), Put(key, c.b), Put(key, c.a);

    bool fresh = false;
    Entry* e = Find(key, w, h, fresh, SDL_TEXTUREACCESS_STREAMING);
    if (!e) return false;
    if (fresh && !CopyInto(*e, tex, src, c)) {
        Drop(key);
        return false;
    }
    SDL_FRect to{dst.x, dst.y, static_cast<float>(w), static_cast<float>(h)};
    return Blit(e->tex, {0, 0, w, h}, to) || SDL_RenderCopyF(renderer, e->tex, nullptr, &to) == 0;
}

bool SoftwareDrawCache::CopyInto(Entry& e, SDL_Texture* tex, const SDL_Rect& src, SDL_Color c) {
    ArgbPixels sheet, source;
    // A picture our copy can read and stretches as SDL does is copied by hand, tinted; any other
    // is drawn by SDL into a sheet of its own and read back.
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    const bool nearest = (src.w == e.w && src.h == e.h) ||
                         (SDL_GetTextureScaleMode(tex, &scale) == 0 && scale == SDL_ScaleModeNearest);
    if (nearest && LockPixels(tex, source)) {
        bool ok = LockPixels(e.tex, sheet);
        if (ok) {
            for (int y = 0; y < sheet.h; ++y)
                std::fill_n(sheet.pixels + static_cast<std::ptrdiff_t>(y) * sheet.pitch, sheet.w, 0u);
            const SDL_Rect all{0, 0, e.w, e.h};
            ok = SoftwareBlit::Copy(source, src, sheet, all, all, c, SoftwareTriangles::Blend::Copy);
            SDL_UnlockTexture(e.tex);
        }
        SDL_UnlockTexture(tex);
        return ok;
    }
    SDL_Texture* drawn =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, e.w, e.h);
    if (!drawn) return false;
    bool ok = IntoTarget(renderer, drawn, tex, [&] {
        SDL_Rect to{0, 0, e.w, e.h};
        return SDL_RenderCopy(renderer, tex, &src, &to);
    });
    ok = ok && ReadBack(drawn, e);
    SDL_DestroyTexture(drawn);
    return ok;
}

bool SoftwareDrawCache::ReadBack(SDL_Texture* drawn, Entry& e) {
    ArgbPixels sheet;
    if (!LockPixels(e.tex, sheet)) return false;
    SDL_Texture* before = SDL_GetRenderTarget(renderer);
    bool ok =
        SDL_SetRenderTarget(renderer, drawn) == 0 &&
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, sheet.pixels, sheet.pitch * 4) == 0;
    SDL_SetRenderTarget(renderer, before);
    SDL_UnlockTexture(e.tex);
    return ok;
}

bool SoftwareDrawCache::Fill(const SDL_FRect& dst, SDL_Color c) {
    if (!on || !Unscaled(renderer)) return false;
    int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0 || static_cast<long>(w) * h < MIN_PIXELS) return false;
    // A tall fill at whole pixels is copied in strips from one short sheet (a full-screen shade
    // would otherwise hold a whole screen's pixels); elsewhere the sheet is the fill's size, so
    // the copy lands where the renderer puts it.
    const bool whole = dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y);
    const int rows = whole ? std::clamp(static_cast<int>(FILL_SHEET_PIXELS / w), 1, h) : h;
    std::string key;
    key.push_back('F');
    Put(key, w), Put(key, rows);
    Put(key, c.r), Put(key, c.g), Put(key, c.b), Put(key, c.a);
    bool fresh = false;
    Entry* e = Find(key, w, rows, fresh, SDL_TEXTUREACCESS_STREAMING);
    if (!e) return false;
    if (fresh) {
        // The colour as the renderer clears a sheet to it.
        ArgbPixels sheet;
        if (!LockPixels(e->tex, sheet)) {
            Drop(key);
            return false;
        }
        const Uint32 pixel = static_cast<Uint32>(c.a) << 24 | static_cast<Uint32>(c.r) << 16 |
                             static_cast<Uint32>(c.g) << 8 | c.b;
        for (int y = 0; y < sheet.h; ++y)
            std::fill_n(sheet.pixels + static_cast<std::ptrdiff_t>(y) * sheet.pitch, sheet.w, pixel);
        SDL_UnlockTexture(e->tex);
    }
    for (int y = 0; y < h; y += rows) {
        const int n = std::min(rows, h - y);
        SDL_Rect from{0, 0, w, n};
        SDL_FRect to{dst.x, dst.y + static_cast<float>(y), static_cast<float>(w), static_cast<float>(n)};
        if (Blit(e->tex, from, to)) continue;
        // Once a strip is down the caller must not fill again, so only the first failure says so.
        if (SDL_RenderCopyF(renderer, e->tex, &from, &to) != 0 && y == 0) return false;
    }
    return true;
}

void SoftwareDrawCache::EndFrame() {
    // A stretched sheet serves the copies of one size while that size holds.
    for (auto it = sheets.begin(); it != sheets.end();)
        it = it->second.lastUsed < frame ? DropSheet(it) : std::next(it);
    ++frame;
    madeNow = 0;
    std::swap(seenBefore, seenNow);
    seenNow.clear();
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastUsed > KEEP_FRAMES) {
            pixels -= static_cast<long>(it->second.w) * it->second.h;
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace talom::engine
