/*
 * Bends an image by laying a grid of triangles over it and shifting where each grid point samples
 * the texture, while the points themselves stay in place. Build walks the grid and asks Deform for
 * every texture coordinate; the other methods read the material to tell whether it bends, flashes
 * or moves. Nothing is kept between calls.
 */
#include "engine/sdl/MeshEffects.h"

#include <cmath>

namespace talom::engine {

namespace {
constexpr float TAU = 6.2831853f;
}

bool MeshEffects::Deforms(const Material* m) {
    return m && (m->IsKeywordEnabled("FISHEYE_ON") || m->IsKeywordEnabled("ROUNDWAVEUV_ON"));
}

bool MeshEffects::Flashes(const Material* m, float& amount) {
    if (!m || !m->IsKeywordEnabled("HITEFFECT_ON")) return false;
    amount = std::clamp(m->GetFloat("_HitEffectBlend", 1), 0.f, 1.f);
    return amount > 0;
}

bool MeshEffects::Animates(const Material* m) {
    return m && m->IsKeywordEnabled("ROUNDWAVEUV_ON") && m->GetFloat("_RoundWaveStrength", 1) != 0 &&
           m->GetFloat("_RoundWaveSpeed", 1) != 0 && m->Floats().count(WAVE_TIME) == 0;
}

Vec2 MeshEffects::Deform(const Material& m, Vec2 uv, float time) {
    Vec2 d = uv - Vec2{0.5f, 0.5f};
    if (m.IsKeywordEnabled("FISHEYE_ON")) {
        // A bulge: the middle is magnified, fading smoothly to nothing at the rim (the circle
        // touching the edges). Strength 0.1 swells the centre by about 10 %.
        float amount = m.GetFloat("_FishEyeUvAmount", 0);
        // The squared distance times 4 reaches 1 at the rim, 0.5 from the middle. With amount 0.1
        // the factor is 0.9 at the centre, and 0.944 at a distance of 0.25, where fall is 0.75.
        float fall = 1 - std::min(1.f, (d.x * d.x + d.y * d.y) * 4);
        d = d * (1 - amount * fall * fall);
    }
    if (m.IsKeywordEnabled("ROUNDWAVEUV_ON")) {
        // Rings travelling out from the centre.
        float strength = m.GetFloat("_RoundWaveStrength", 1);
        float speed = m.GetFloat("_RoundWaveSpeed", 1);
        float r = d.Length();
        time = m.GetFloat(WAVE_TIME, time);
        // The exact centre has no direction to move in, and wave / r would divide by zero there.
        if (r > 1e-5f) {
            float wave = std::sin((r * 6 - time * speed * 0.8f) * TAU) * 0.012f * strength;
            d = d * (1 + wave / r);
        }
    }
    Vec2 out = d + Vec2{0.5f, 0.5f};
    return {std::clamp(out.x, 0.f, 1.f), std::clamp(out.y, 0.f, 1.f)};
}

EffectMesh MeshEffects::Build(const Material& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, float time,
                              int cells) {
    cells = std::max(1, cells);
    EffectMesh mesh;
    mesh.vertices.reserve((cells + 1) * (cells + 1));
    for (int j = 0; j <= cells; ++j) {
        float ty = static_cast<float>(j) / cells; // 0 at the top
        for (int i = 0; i <= cells; ++i) {
            float tx = static_cast<float>(i) / cells;
            // Local y grows upwards but v grows downwards, so the first row sits at hi.y with
            // uvLo.y.
            Vec2 pos{lo.x + (hi.x - lo.x) * tx, hi.y - (hi.y - lo.y) * ty};
            Vec2 uv{uvLo.x + (uvHi.x - uvLo.x) * tx, uvLo.y + (uvHi.y - uvLo.y) * ty};
            mesh.vertices.push_back({pos, Deform(m, uv, time)});
        }
    }
    mesh.indices.reserve(cells * cells * 6);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // The corners a, b (top) and c, d (bottom) make two triangles sharing the edge b-c.
            int a = j * (cells + 1) + i, b = a + 1, c = a + cells + 1, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
        }
    return mesh;
}

} // namespace talom::engine
