#pragma once
// The card face effects as a deformed mesh: a grid over the image whose texture coordinates
// are bent by the material's keywords ("FISHEYE_ON" bulge, "ROUNDWAVEUV_ON" moving ripple).
// The white flash of "HITEFFECT_ON" is drawn by the renderer over the same mesh.
#include "engine/core/Math.h"
#include "engine/ui/Image.h"

#include <vector>

namespace talom::engine {

// One grid point: where it is in the image's local space, and where it samples the texture
// (0..1, v downwards).
struct MeshVertex {
    Vec2 position;
    Vec2 uv;
};

struct EffectMesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;
};

class MeshEffects {
  public:
    // True when the material bends the image (fisheye or ripple).
    static bool Deforms(const Material* m);
    // True when the image flashes white; `amount` is how white (0..1, "_HitEffectBlend", 1 by default).
    static bool Flashes(const Material* m, float& amount);
    // True while the effect moves by itself (a ripple of some strength and speed), so the frame
    // loop keeps drawing. "_RoundWaveStrength" and "_RoundWaveSpeed" are 1 unless set. A ripple
    // whose material sets its own clock (WAVE_TIME, in seconds) rings at that moment instead of
    // the frame's, and moves only when its owner moves the clock (at an ambient rate, say).
    static bool Animates(const Material* m);
    static constexpr const char* WAVE_TIME = "_RoundWaveTime";
    // A grid of `cells` x `cells` over the local rectangle [lo, hi] that shows the texture
    // part [uvLo, uvHi], with the material's bends at `time` seconds. Texture coordinates stay
    // inside [0, 1] (the renderer refuses anything outside, even by a rounding error).
    static EffectMesh Build(const Material& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, float time,
                            int cells = 24);
    // Where the image point `uv` samples the texture under the material's bends.
    static Vec2 Deform(const Material& m, Vec2 uv, float time);
};

} // namespace talom::engine
