// The software renderer's pixel loops at the sizes the game draws: a card's picture copied
// upright, a whole-screen background copied into one card's box, a turned card of the fanned
// hand (and its outline's copy, alone and under its face), a breathing (fisheye) and a rippling card face,
// each by SDL's own software renderer and by ours, into a 1080 x 1920 target; ours with the widest vectors
// the processor has, and with only its family's baseline.
#include "engine/sdl/MeshEffects.h"
#include "engine/sdl/SoftwareBlit.h"
#include "engine/sdl/SoftwareDrawCache.h"
#include "engine/sdl/SoftwareTriangles.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace talom::engine;

namespace {

constexpr int OUT_W = 1080, OUT_H = 1920;
constexpr int CARD_W = 284, CARD_H = 406;

// A 1080 x 1920 software target and its renderer; the pictures are made readable.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, OUT_W, OUT_H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SoftwareDrawCache cache{renderer};
    Target() {
        cache.SetOutput(surface);
        SDL_FillRect(surface, nullptr, 0xFF203040u);
    }
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    ArgbPixels Pixels() const {
        return {static_cast<Uint32*>(surface->pixels), OUT_W, OUT_H, surface->pitch / 4};
    }
};

// A card's picture: opaque, with soft rounded corners and a see-through border band (as the
// card frames are), or an opaque background.
SDL_Surface* Picture(int w, int h, bool soft) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const float r = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = std::max({r - x - 0.5f, x + 0.5f - (w - r), 0.f});
            float dy = std::max({r - y - 0.5f, y + 0.5f - (h - r), 0.f});
            float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
            if (soft && (x < 6 || y < 6 || x >= w - 6 || y >= h - 6)) cover *= 0.6f;
            Uint32 a = soft ? static_cast<Uint32>(std::lround(cover * 255)) : 255u;
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                a << 24 | static_cast<Uint32>((x * 3) & 255) << 16 | static_cast<Uint32>((y * 5) & 255) << 8 |
                90u;
        }
    return s;
}

SDL_Texture* Readable(const Target& t, int w, int h, bool soft) {
    SDL_Surface* s = Picture(w, h, soft);
    SDL_Texture* tex = MakeReadableTexture(t.renderer, s);
    SDL_FreeSurface(s);
    return tex;
}

// A card turned by `degrees` about its middle and tinted `colour`, as the renderer's two
// triangles, or bent by a fisheye or a ripple as a grid of them.
struct Mesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};
Mesh Card(float degrees, const Material* bend, SDL_Color colour = {255, 255, 255, 255}) {
    const float a = degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
    const float cx = 540.3f, cy = 1500.6f;
    auto place = [&](Vec2 p, Vec2 uv) {
        const float x = (p.x - 0.5f) * CARD_W, y = (0.5f - p.y) * CARD_H;
        SDL_Vertex v;
        v.position = {cx + x * cs - y * sn, cy + x * sn + y * cs};
        v.color = colour;
        v.tex_coord = {uv.x, uv.y};
        return v;
    };
    Mesh m;
    if (!bend) {
        m.vertices = {place({0, 1}, {0, 0}), place({1, 1}, {1, 0}), place({0, 0}, {0, 1}),
                      place({1, 0}, {1, 1})};
        m.indices = {0, 1, 2, 1, 3, 2};
        return m;
    }
    EffectMesh e = MeshEffects::Build(*bend, {0, 0}, {1, 1}, {0, 0}, {1, 1}, 0.4f);
    for (const MeshVertex& v : e.vertices)
        m.vertices.push_back(place(v.position, v.uv));
    m.indices = e.indices;
    return m;
}

// SDL's own loops, or ours with the widest vectors the processor has, or only the baseline's.
enum By { SDL_OWN, OURS, OURS_BASELINE };

// Our loops limited as `by` asks while a benchmark runs.
struct Vectors {
    SoftwarePixel::Simd before;
    explicit Vectors(By by)
        : before(SoftwarePixel::LimitVectors(by == OURS_BASELINE ? SoftwarePixel::Simd::Baseline
                                                                 : SoftwarePixel::Simd::Avx2)) {}
    ~Vectors() { SoftwarePixel::LimitVectors(before); }
};

void Copy(benchmark::State& state, int w, int h, bool soft, SDL_BlendMode blend, SDL_Rect clip, By by) {
    Target t;
    const Vectors vectors(by);
    SDL_Texture* tex = Readable(t, w, h, soft);
    SDL_SetTextureBlendMode(tex, blend);
    SDL_RenderSetClipRect(t.renderer, &clip);
    const SDL_Rect src{0, 0, w, h};
    const SDL_FRect dst{clip.w == OUT_W ? 398.f : 0.f, clip.w == OUT_W ? 1297.f : 0.f, static_cast<float>(w),
                        static_cast<float>(h)};
    for (auto _ : state) {
        if (by != SDL_OWN) {
            if (!t.cache.Blit(tex, src, dst)) state.SkipWithError("not drawn by our copy");
        } else {
            SDL_RenderCopyF(t.renderer, tex, &src, &dst);
            SDL_RenderFlush(t.renderer);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::min(w, clip.w) * std::min(h, clip.h));
    SDL_DestroyTexture(tex);
}

void Triangles(benchmark::State& state, const Mesh& m, By by, const SoftwareTriangles::Hole* hole = nullptr) {
    Target t;
    const Vectors vectors(by);
    t.cache.SetHole(hole);
    SDL_Texture* tex = Readable(t, CARD_W, CARD_H, true);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        if (by != SDL_OWN) {
            if (!t.cache.Triangles(tex, m.vertices, m.indices)) state.SkipWithError("not drawn by ours");
        } else {
            SDL_RenderGeometry(t.renderer, tex, m.vertices.data(), static_cast<int>(m.vertices.size()),
                               m.indices.data(), static_cast<int>(m.indices.size()));
            SDL_RenderFlush(t.renderer);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CARD_W * CARD_H);
    SDL_DestroyTexture(tex);
}

const SDL_Rect WHOLE{0, 0, OUT_W, OUT_H};
const SDL_Rect CARD_BOX{392, 1290, 296, 408};

void BM_CardCopyBlended(benchmark::State& s, By by) {
    Copy(s, CARD_W, CARD_H, true, SDL_BLENDMODE_BLEND, WHOLE, by);
}
void BM_BackgroundIntoCardBox(benchmark::State& s, By by) {
    Copy(s, OUT_W, OUT_H, false, SDL_BLENDMODE_NONE, CARD_BOX, by);
}
void BM_BackgroundIntoCardBoxBlended(benchmark::State& s, By by) {
    Copy(s, OUT_W, OUT_H, false, SDL_BLENDMODE_BLEND, CARD_BOX, by);
}
void BM_TurnedCard(benchmark::State& s, By by) {
    Triangles(s, Card(8.5f, nullptr), by);
}
// One of the four black, see-through copies an outlined card's face is drawn with.
void BM_TurnedCardOutline(benchmark::State& s, By by) {
    Triangles(s, Card(8.5f, nullptr, {0, 0, 0, 153}), by);
}
// The same copy under its face, which covers all of it but a band 3 pixels wide round it.
void BM_TurnedCardOutlineUnderItsFace(benchmark::State& s, By by) {
    if (by == SDL_OWN) return s.SkipWithError("SDL has no hole");
    const Mesh card = Card(8.5f, nullptr, {0, 0, 0, 153});
    const SDL_FPoint o = card.vertices[0].position, a = card.vertices[1].position,
                     b = card.vertices[2].position;
    const SoftwareTriangles::Hole face(o.x + 3, o.y - 3, a.x - o.x, a.y - o.y, b.x - o.x, b.y - o.y, 1);
    Triangles(s, card, by, &face);
}
void BM_FisheyeCard(benchmark::State& s, By by) {
    Material fisheye;
    fisheye.EnableKeyword("FISHEYE_ON");
    fisheye.SetFloat("_FishEyeUvAmount", 0.11f);
    Triangles(s, Card(-4.f, &fisheye), by);
}
void BM_RippleCard(benchmark::State& s, By by) {
    Material ripple;
    ripple.EnableKeyword("ROUNDWAVEUV_ON");
    Triangles(s, Card(3.f, &ripple), by);
}
} // namespace

BENCHMARK_CAPTURE(BM_CardCopyBlended, sdl, SDL_OWN);
BENCHMARK_CAPTURE(BM_CardCopyBlended, ours, OURS);
BENCHMARK_CAPTURE(BM_CardCopyBlended, ours_baseline, OURS_BASELINE);
BENCHMARK_CAPTURE(BM_BackgroundIntoCardBox, sdl, SDL_OWN);
BENCHMARK_CAPTURE(BM_BackgroundIntoCardBox, ours, OURS);
BENCHMARK_CAPTURE(BM_BackgroundIntoCardBox, ours_baseline, OURS_BASELINE);
BENCHMARK_CAPTURE(BM_BackgroundIntoCardBoxBlended, sdl, SDL_OWN);
BENCHMARK_CAPTURE(BM_BackgroundIntoCardBoxBlended, ours, OURS);
BENCHMARK_CAPTURE(BM_BackgroundIntoCardBoxBlended, ours_baseline, OURS_BASELINE);
BENCHMARK_CAPTURE(BM_TurnedCard, sdl, SDL_OWN);
BENCHMARK_CAPTURE(BM_TurnedCard, ours, OURS);
BENCHMARK_CAPTURE(BM_TurnedCard, ours_baseline, OURS_BASELINE);
BENCHMARK_CAPTURE(BM_TurnedCardOutline, sdl, SDL_OWN);
BENCHMARK_CAPTURE(BM_TurnedCardOutline, ours, OURS);
BENCHMARK_CAPTURE(BM_TurnedCardOutline, ours_baseline, OURS_BASELINE);
BENCHMARK_CAPTURE(BM_TurnedCardOutlineUnderItsFace, ours, OURS);
BENCHMARK_CAPTURE(BM_TurnedCardOutlineUnderItsFace, ours_baseline, OURS_BASELINE);
BENCHMARK_CAPTURE(BM_FisheyeCard, sdl, SDL_OWN);
BENCHMARK_CAPTURE(BM_FisheyeCard, ours, OURS);
BENCHMARK_CAPTURE(BM_FisheyeCard, ours_baseline, OURS_BASELINE);
BENCHMARK_CAPTURE(BM_RippleCard, sdl, SDL_OWN);
BENCHMARK_CAPTURE(BM_RippleCard, ours, OURS);
BENCHMARK_CAPTURE(BM_RippleCard, ours_baseline, OURS_BASELINE);
