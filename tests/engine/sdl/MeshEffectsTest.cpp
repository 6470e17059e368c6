// The card face effects' mesh: bends where it should and never samples outside the texture.
#include "engine/sdl/MeshEffects.h"

#include <gtest/gtest.h>

namespace talom::test {

using namespace talom::engine;

// Strengths of both signs and far beyond the mild 0.12 try to push coordinates out of range.
// Checking the vertices is enough: coordinates interpolated across a triangle stay between those
// of its corners.
TEST(MeshEffects, TextureCoordinatesStayInsideTheTextureForAnyStrength) {
    struct Case {
        const char* keyword;
        const char* property;
        float value;
    } cases[] = {
        {"FISHEYE_ON", "_FishEyeUvAmount", 0.12f},    {"FISHEYE_ON", "_FishEyeUvAmount", -4},
        {"FISHEYE_ON", "_FishEyeUvAmount", 7},        {"ROUNDWAVEUV_ON", "_RoundWaveStrength", 1},
        {"ROUNDWAVEUV_ON", "_RoundWaveStrength", 80},
    };
    for (const Case& c : cases) {
        Material m;
        m.EnableKeyword(c.keyword);
        m.SetFloat(c.property, c.value);
        for (float t : {0.f, 0.37f, 12.5f}) {
            EffectMesh mesh = MeshEffects::Build(m, {-125, -175}, {125, 175}, {0, 0}, {1, 1}, t, 16);
            // A grid of 16 cells a side has 17 vertices a side, and each cell takes two triangles,
            // so six indices.
            ASSERT_EQ(mesh.vertices.size(), 17u * 17u);
            ASSERT_EQ(mesh.indices.size(), 16u * 16u * 6u);
            for (const MeshVertex& v : mesh.vertices) {
                EXPECT_GE(v.uv.x, 0.f) << c.keyword << " " << c.value;
                EXPECT_LE(v.uv.x, 1.f) << c.keyword << " " << c.value;
                EXPECT_GE(v.uv.y, 0.f) << c.keyword << " " << c.value;
                EXPECT_LE(v.uv.y, 1.f) << c.keyword << " " << c.value;
            }
            for (int i : mesh.indices)
                ASSERT_TRUE(i >= 0 && i < static_cast<int>(mesh.vertices.size()));
        }
    }
}

TEST(MeshEffects, TheFisheyeMagnifiesTheMiddleAndKeepsTheRim) {
    Material m;
    m.EnableKeyword("FISHEYE_ON");
    m.SetFloat("_FishEyeUvAmount", 0.1f);
    // Deform takes a point of the face and returns where the texture is sampled. A result between
    // 0.5 and 0.6 means that a smaller piece of the texture fills the same area.
    Vec2 nearMiddle = MeshEffects::Deform(m, {0.6f, 0.5f}, 0);
    EXPECT_LT(nearMiddle.x, 0.6f) << "a point near the middle samples closer to it: magnified";
    EXPECT_GT(nearMiddle.x, 0.5f);
    Vec2 rim = MeshEffects::Deform(m, {1, 0.5f}, 0);
    EXPECT_FLOAT_EQ(rim.x, 1);
    m.SetFloat("_FishEyeUvAmount", 0);
    EXPECT_FLOAT_EQ(MeshEffects::Deform(m, {0.6f, 0.5f}, 0).x, 0.6f) << "no strength, no bend";
}

TEST(MeshEffects, TheRippleMovesWithTimeAndSettlesWithoutStrength) {
    Material m;
    m.EnableKeyword("ROUNDWAVEUV_ON");
    // No strength is set, so the keyword alone must already give a ripple; only the time differs
    // between the two calls.
    Vec2 a = MeshEffects::Deform(m, {0.7f, 0.6f}, 0), b = MeshEffects::Deform(m, {0.7f, 0.6f}, 0.3f);
    EXPECT_GT(Vec2::Distance(a, b), 1e-4f);
    EXPECT_TRUE(MeshEffects::Animates(&m));
    m.SetFloat("_RoundWaveStrength", 0);
    EXPECT_FALSE(MeshEffects::Animates(&m)) << "a settled ripple lets the window idle";
    // Animating needs both the keyword and a strength other than zero; this checks the opposite
    // half, strength without keyword.
    m.DisableKeyword("ROUNDWAVEUV_ON");
    m.SetFloat("_RoundWaveStrength", 1);
    EXPECT_FALSE(MeshEffects::Animates(&m));
}

TEST(MeshEffects, TheFlashFollowsItsKeyword) {
    Material m;
    float amount = 0;
    EXPECT_FALSE(MeshEffects::Flashes(&m, amount));
    // A null material is accepted and simply does not flash.
    EXPECT_FALSE(MeshEffects::Flashes(nullptr, amount));
    m.EnableKeyword("HITEFFECT_ON");
    ASSERT_TRUE(MeshEffects::Flashes(&m, amount));
    // With no amount set on the material, the flash is at full strength.
    EXPECT_FLOAT_EQ(amount, 1);
    EXPECT_FALSE(MeshEffects::Deforms(&m)) << "the flash whitens the face without bending it";
}

TEST(MeshEffects, AFilledPartShowsTheMatchingPartOfTheTexture) {
    Material m;
    m.EnableKeyword("FISHEYE_ON");
    // The box is 50 wide and the texture range stops at 0.5 across, as for a picture half filled
    // from the left. Four cells a side make five vertices per row, so vertex 4 ends the first row.
    EffectMesh mesh = MeshEffects::Build(m, {0, 0}, {50, 100}, {0, 0}, {0.5f, 1}, 0, 4);
    EXPECT_FLOAT_EQ(mesh.vertices.front().uv.x, 0);
    EXPECT_FLOAT_EQ(mesh.vertices[4].uv.x, 0.5f)
        << "the right edge of a half fill samples the texture's middle";
    // Height grows upwards here, so the first row lies at the box's larger y.
    EXPECT_FLOAT_EQ(mesh.vertices.front().position.y, 100) << "rows run from the top";
}

} // namespace talom::test
