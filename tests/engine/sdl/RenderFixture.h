#pragma once
// Draws a scene offscreen at 1080 x 1920 and reads pixels back in canvas units.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/sdl/Assets.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Image.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace talom::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    // The largest channel difference to another colour.
    int Distance(Rgb o) const { return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)}); }
    static Rgb Of(const engine::Colour& c) {
        return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                static_cast<int>(std::lround(c.b * 255))};
    }
    int Luma() const { return (r * 3 + g * 6 + b) / 10; }
};

class RenderFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The demo's own sprites (demo/card, demo/star) sit beside the build's bin folder.
        engine::Assets::AddRoot(engine::Assets::ExecutableDir() + "/../demo-assets");
        std::string error;
        platform = engine::SdlPlatform::OpenOffscreen(1080, 1920, error);
        ASSERT_TRUE(platform) << error;
        engine = std::make_unique<engine::Engine>();
        platform->Attach(*engine);
    }
    void TearDown() override {
        engine.reset();
        platform.reset();
        SDL_Quit(); // frees SDL's per-thread error text, made by the first failed load
    }
    // Runs (and draws) `n` frames of 1/60 s.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine->Tick(1.f / 60);
    }
    // The pixel at canvas point (x, y), y up.
    Rgb At(float x, float y) const {
        SDL_Surface* s = platform->surface();
        int px = std::clamp(static_cast<int>(std::floor(x)), 0, s->w - 1);
        int py = std::clamp(static_cast<int>(std::floor(1920 - y)), 0, s->h - 1);
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + py * s->pitch);
        Uint8 r, g, b;
        SDL_GetRGB(row[px], s->format, &r, &g, &b);
        return {r, g, b};
    }
    // How many pixels of the canvas box [x0, x1) x [y0, y1) satisfy `pred`.
    int Count(float x0, float y0, float x1, float y1, const std::function<bool(Rgb)>& pred) const {
        int n = 0;
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
                if (pred(At(x + 0.5f, y + 0.5f))) ++n;
        return n;
    }
    int CountNear(float x0, float y0, float x1, float y1, Rgb colour, int tolerance = 12) const {
        return Count(x0, y0, x1, y1, [&](Rgb p) { return p.Distance(colour) <= tolerance; });
    }
    // A plain rectangle at canvas position `pos`.
    engine::Image* Rect(const std::string& name, engine::Vec2 pos, engine::Vec2 size, engine::Colour colour,
                        engine::GameObject* parent = nullptr) {
        auto* o = engine::GameObject::Create(name, parent);
        o->transform().localPosition = engine::Vec3(pos);
        o->transform().sizeDelta = size;
        auto* img = o->AddComponent<engine::Image>();
        img->color = colour;
        return img;
    }

    const Rgb background = Rgb::Of(engine::Colour::FromHex(0x111417));
    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace talom::test
