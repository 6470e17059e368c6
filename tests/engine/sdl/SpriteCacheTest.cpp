// The sprite cache's worker: a new size of a sprite on screen is drawn away from the frame
// while the nearest size stands in, lands between frames within the budget, is dropped when no
// longer wanted, and nothing is left behind when the cache goes mid-picture.
#include "engine/sdl/SpriteCache.h"
#include "engine/platform/Log.h"
#include "engine/sdl/Assets.h"
#include "engine/sdl/RasterCache.h"
#include "engine/sdl/SoftwareTriangles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

namespace talom::test {

using engine::Assets;
using engine::Log;
using engine::RasterCache;
using engine::SpriteCache;
namespace fs = std::filesystem;

constexpr const char* STAR = "demo/star";
// Frames a sprite's size must hold still before its exact size is asked for.
constexpr int PAUSE = 12;

class SpriteCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Assets::AddRoot(Assets::ExecutableDir() + "/../demo-assets");
        root =
            fs::path(::testing::TempDir()) /
            ("talom_sprites_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "art");
        // A cold picture cache of the test's own.
        if (const char* old = std::getenv("XDG_CACHE_HOME")) oldCache = old;
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        cache = std::make_unique<SpriteCache>(renderer);
    }
    void TearDown() override {
        cache.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        if (oldCache)
            setenv("XDG_CACHE_HOME", oldCache->c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
        fs::remove_all(root);
        SDL_Quit(); // frees SDL's per-thread error text
    }
    static int Width(SDL_Texture* t) {
        int w = 0;
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, nullptr);
        return w;
    }
    // Draws the star at `size` this frame and ends the frame, `n` times.
    void Frames(int n, float size = 100) {
        for (int i = 0; i < n; ++i) {
            cache->Get(STAR, size, size);
            cache->EndFrame();
        }
    }
    // The star's texture at `size` this frame, noting whether it stood in.
    SDL_Texture* Star(float size, bool& standIn) {
        SDL_Texture* t = cache->Get(STAR, size, size);
        standIn = cache->LastWasStandIn();
        return t;
    }
    // The sprite `name`: an SVG of the test's own, w x h, drawing `body`.
    fs::path Art(const std::string& name, int w, int h, const std::string& body) {
        const fs::path file = root / "art" / (name + ".svg");
        std::ofstream(file) << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h
                            << "'>" << body << "</svg>";
        Assets::AddRoot(root.string());
        Assets::Reset(); // the folder is made afresh for each test: looked for again
        return file;
    }
    std::string CacheFolder() const { return (root / "cache" / "talom" / "raster").string(); }

    fs::path root;
    std::optional<std::string> oldCache;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SpriteCache> cache;
};

TEST_F(SpriteCacheTest, ANewSizeIsDrawnOffTheFrameWhileTheNearestStandsIn) {
    bool standIn = true;
    SDL_Texture* first = Star(100, standIn);
    EXPECT_EQ(Width(first), 100) << "the first size is made at once: nothing to stand in";
    EXPECT_FALSE(standIn);
    cache->EndFrame();

    // Still moving: the nearest size is borrowed and nothing is asked of the worker.
    EXPECT_EQ(Star(120, standIn), first);
    EXPECT_TRUE(standIn);
    EXPECT_EQ(cache->Pending(), 0);
    Frames(PAUSE);

    // Held still: the new size is asked of the worker; the frame gets the stand-in.
    EXPECT_EQ(Star(160, standIn), first);
    EXPECT_TRUE(standIn);
    EXPECT_EQ(cache->Peek(STAR, 160, 160), first) << "the planner sees the picture that is drawn";
    EXPECT_EQ(cache->TextureCount(), 1) << "nothing made in the frame";
    EXPECT_EQ(cache->Pending(), 1);
    cache->WaitForWorker();
    EXPECT_EQ(Star(160, standIn), first) << "a finished picture waits for the frame's end";
    EXPECT_EQ(cache->Pending(), 1) << "asked again while in flight: still one picture";
    cache->EndFrame();

    SDL_Texture* exact = Star(160, standIn);
    EXPECT_EQ(Width(exact), 160);
    EXPECT_FALSE(standIn);
    EXPECT_EQ(cache->Peek(STAR, 160, 160), exact);
    EXPECT_EQ(cache->Pending(), 0);
    EXPECT_EQ(cache->TextureCount(), 2);
    EXPECT_EQ(Star(100, standIn), first) << "the first size stays";
}

TEST_F(SpriteCacheTest, MadeInTheFrameWhenThePictureMustBeExactNow) {
    cache->SetMakeInFrame(true);
    Frames(PAUSE + 1);
    bool standIn = true;
    EXPECT_EQ(Width(Star(160, standIn)), 160);
    EXPECT_FALSE(standIn);
    EXPECT_EQ(cache->Pending(), 0);
}

TEST_F(SpriteCacheTest, APictureNoLongerWantedIsDroppedButKeptOnDisk) {
    auto path = Assets::Find("art/demo/star.svg");
    ASSERT_TRUE(path);
    enum class Then { MovedOn, LetGo };
    for (Then then : {Then::MovedOn, Then::LetGo}) {
        cache = std::make_unique<SpriteCache>(renderer);
        cache->HoldWorker(true); // a slow picture
        Frames(PAUSE + 1);
        bool standIn = false;
        Star(160, standIn);
        cache->EndFrame();
        ASSERT_EQ(cache->Pending(), 1);
        if (then == Then::MovedOn) {
            Frames(PAUSE + 1); // only the first size is drawn now
        } else {
            cache->SetBudget(1); // off screen past the budget: its pictures go
            cache->EndFrame();
            ASSERT_EQ(cache->TextureCount(), 0);
        }
        const int held = cache->TextureCount();
        cache->HoldWorker(false);
        cache->WaitForWorker();
        cache->EndFrame();
        EXPECT_EQ(cache->Pending(), 0);
        EXPECT_EQ(cache->TextureCount(), held) << "not brought in";
        cache->SetBudget(6L << 20);
    }
    SDL_Surface* kept = RasterCache(CacheFolder()).Find(*path, 160);
    EXPECT_NE(kept, nullptr) << "the drawing is not wasted: the next ask reads it from disk";
    if (kept) SDL_FreeSurface(kept);
}

TEST_F(SpriteCacheTest, APictureLandsWithinTheBudgetLettingGoOfSizesNotOnScreen) {
    cache->HoldWorker(true);
    Frames(1, 60);
    const long p60 = cache->PixelCount();
    Frames(PAUSE + 1, 100); // 100 is asked of the worker once the pause is over
    ASSERT_EQ(cache->Pending(), 1);
    cache->HoldWorker(false);
    cache->WaitForWorker();
    Frames(1, 100);
    bool standIn = true;
    ASSERT_EQ(Width(Star(100, standIn)), 100);
    const long p100 = cache->PixelCount() - p60;
    Frames(PAUSE + 1, 100); // 60 not drawn since
    long p160 = 0;
    {
        SpriteCache other(renderer);
        other.Get(STAR, 160, 160);
        p160 = other.PixelCount();
    }
    // Room for the picture on screen and the new one, not for the old one as well.
    cache->SetBudget(p100 + p160);
    EXPECT_EQ(Width(Star(160, standIn)), 100);
    EXPECT_TRUE(standIn);
    cache->WaitForWorker();
    cache->EndFrame();
    EXPECT_EQ(Width(Star(160, standIn)), 160);
    EXPECT_FALSE(standIn);
    EXPECT_EQ(cache->PixelCount(), p100 + p160) << "the 60 picture went to make room when the 160 one landed";
    EXPECT_EQ(cache->TextureCount(), 2);
    EXPECT_EQ(Width(Star(100, standIn)), 100) << "the picture on screen stays";
}

TEST_F(SpriteCacheTest, TheCacheGoesCleanlyMidPicture) {
    // Destroyed with pictures queued and not started, or with one being drawn: the worker is
    // joined, nothing leaks (the sanitizer runs check), and the disk cache holds whole
    // entries only.
    for (bool held : {true, false}) {
        cache = std::make_unique<SpriteCache>(renderer);
        cache->HoldWorker(held);
        Frames(PAUSE + 1);
        for (int size = 200; size <= 1000; size += 100) {
            Frames(PAUSE, 100);
            cache->Get(STAR, static_cast<float>(size), static_cast<float>(size));
            cache->Get("demo/card", static_cast<float>(size), static_cast<float>(size));
            cache->EndFrame();
        }
        Frames(PAUSE, 100);
        cache->Get(STAR, 1200, 1200); // asked on the last frame: cannot have landed
        EXPECT_GE(cache->Pending(), 1);
        cache.reset();
        if (!fs::exists(CacheFolder())) continue;
        for (const auto& entry : fs::directory_iterator(CacheFolder()))
            EXPECT_EQ(entry.path().extension(), ".px")
                << "half-written: " << entry.path() << " held " << held;
    }
}

TEST_F(SpriteCacheTest, APictureTheWorkerCannotDrawLeavesTheNearestSizeReportedOnce) {
    const fs::path file = Art("changing", 40, 40, "<rect width='40' height='40' fill='#0F0'/>");
    int warnings = 0;
    Log::sink = [&](const std::string&, const std::string& m) {
        warnings += m.find("changing") != std::string::npos;
    };
    Log::toStderr = false;
    bool standIn = true;
    SDL_Texture* first = cache->Get("changing", 40, 40);
    ASSERT_EQ(Width(first), 40);
    for (int i = 0; i <= PAUSE; ++i)
        cache->EndFrame();
    // Gone while the game runs (a damaged file fails the same way, but SDL_image leaks a
    // little on one, which the sanitizer runs would report).
    fs::remove(file);
    for (float size : {80.f, 120.f}) {
        EXPECT_EQ(cache->Get("changing", size, size), first);
        cache->WaitForWorker();
        cache->EndFrame();
        SDL_Texture* after = cache->Get("changing", size, size);
        standIn = cache->LastWasStandIn();
        EXPECT_EQ(after, first) << size << ": the nearest size stays, not a hole";
        for (int i = 0; i <= PAUSE; ++i)
            cache->EndFrame();
        EXPECT_EQ(cache->Get("changing", size, size), first);
        EXPECT_FALSE(cache->LastWasStandIn()) << size << ": not waited for again and again";
        EXPECT_EQ(cache->Pending(), 0);
    }
    (void)standIn;
    Log::sink = nullptr;
    Log::toStderr = true;
    EXPECT_EQ(warnings, 1);
}

TEST_F(SpriteCacheTest, TheWhiteSilhouetteIsMadeFromThePictureWithoutDrawingTheSvgAgain) {
    const fs::path file =
        Art("flash", 40, 30, "<circle cx='20' cy='15' r='12' fill='#3A6' fill-opacity='0.5'/>");
    SDL_Texture* picture = cache->Get("flash", 40, 30);
    ASSERT_NE(picture, nullptr);
    fs::remove(file); // neither the file nor the disk cache is there to draw it again from
    fs::remove_all(root / "cache");
    SDL_Texture* white = cache->Get("flash", 40, 30, true);
    ASSERT_NE(white, nullptr);
    engine::ArgbPixels a, b;
    ASSERT_TRUE(engine::LockPixels(picture, a));
    std::vector<Uint32> expected;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            expected.push_back((a.pixels[y * a.pitch + x] & 0xFF000000u) | 0x00FFFFFFu);
    SDL_UnlockTexture(picture);
    ASSERT_TRUE(engine::LockPixels(white, b));
    int wrong = 0, seen = 0;
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            wrong += b.pixels[y * b.pitch + x] != expected[static_cast<std::size_t>(y * a.w + x)];
            seen += (b.pixels[y * b.pitch + x] >> 24) != 0;
        }
    SDL_UnlockTexture(white);
    EXPECT_EQ(b.w, a.w);
    EXPECT_EQ(b.h, a.h);
    EXPECT_EQ(wrong, 0) << "white where the picture is, with its alpha";
    EXPECT_GT(seen, 300) << "the circle is there";
}

} // namespace talom::test
