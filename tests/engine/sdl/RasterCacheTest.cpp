// Pictures drawn from SVG kept between runs: served back pixel for pixel, never when the
// picture changed or the entry is damaged, and the folder keeps to its budget.
#include "engine/sdl/RasterCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace talom::test {

using engine::RasterCache;
namespace fs = std::filesystem;

// Runs the cache against a real folder on disk: pictures made in memory are kept under an SVG's
// path and a width, then looked up again and compared row by row. A fresh folder for each test
// holds both the SVG and the cache's own subfolder, so entries can be counted, cut short and
// measured directly. Surfaces got from Picture and Find belong to the test, which frees them;
// keeping one does not hand it over.
class RasterCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root =
            fs::path(::testing::TempDir()) /
            ("talom_raster_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root);
        svg = (root / "picture.svg").string();
        WriteSvg("#F00");
    }
    void TearDown() override { fs::remove_all(root); }
    void WriteSvg(const std::string& fill) {
        std::ofstream(svg) << "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4'><rect width='8' "
                              "height='4' fill='"
                           << fill << "'/></svg>";
    }
    // A w x h picture whose pixels count up.
    static SDL_Surface* Picture(int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // Rows are stepped by pitch, which may be wider than w * 4 bytes. With w = 8 the pixel at
        // (3, 2) becomes 0xFF000013, as 2 * 8 + 3 = 19, so a shifted pixel shows up in a
        // comparison.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                    0xFF000000u | (y * w + x);
        return s;
    }
    static bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
        if (a->w != b->w || a->h != b->h) return false;
        // Only the w * 4 bytes of picture in a row count: padding up to the pitch may differ
        // between two equal surfaces. Both need 4-byte pixels; the format itself is not compared.
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                            static_cast<Uint8*>(b->pixels) + y * b->pitch,
                            static_cast<std::size_t>(a->w) * 4) != 0)
                return false;
        return true;
    }
    fs::path root;
    std::string svg;
};

TEST_F(RasterCacheTest, GivesBackWhatItKeptForThatPictureAndWidthOnly) {
    RasterCache cache((root / "cache").string());
    EXPECT_EQ(cache.Find(svg, 8), nullptr) << "nothing kept yet";
    SDL_Surface* drawn = Picture(8, 4);
    cache.Keep(svg, 8, drawn);
    SDL_Surface* back = cache.Find(svg, 8);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SamePixels(drawn, back));
    EXPECT_EQ(cache.Find(svg, 16), nullptr) << "another width is another picture";
    SDL_FreeSurface(back);

    // The picture is edited (another size on disk, another change time): drawn afresh.
    WriteSvg("#00FF00");
    // The new colour is three characters longer than "#F00", so the file's size differs even if
    // both writes get the same change time.
    EXPECT_EQ(cache.Find(svg, 8), nullptr);
    SDL_FreeSurface(drawn);
    EXPECT_EQ(RasterCache("").Find(svg, 8), nullptr) << "no folder: no cache";
}

TEST_F(RasterCacheTest, ADamagedEntryIsIgnoredAndReplaced) {
    RasterCache cache((root / "cache").string());
    SDL_Surface* drawn = Picture(8, 4);
    cache.Keep(svg, 8, drawn);
    ASSERT_EQ(std::distance(fs::directory_iterator(root / "cache"), fs::directory_iterator{}), 1);
    const fs::path entry = fs::directory_iterator(root / "cache")->path();
    // The list is worked out in full before the first cut, so the sizes all come from the whole
    // entry. Each round ends with a good entry under the same path, which the next round cuts
    // again.
    for (auto size : {fs::file_size(entry) - 5, fs::file_size(entry) / 2, std::uintmax_t{3}}) {
        fs::resize_file(entry, size); // cut short, as by a crash or a full disk
        EXPECT_EQ(cache.Find(svg, 8), nullptr) << "an entry of " << size << " bytes";
        cache.Keep(svg, 8, drawn);
        SDL_Surface* back = cache.Find(svg, 8);
        ASSERT_NE(back, nullptr) << "rebuilt";
        EXPECT_TRUE(SamePixels(drawn, back));
        SDL_FreeSurface(back);
    }
    std::ofstream(entry, std::ios::app) << "tail"; // longer than its head says
    EXPECT_EQ(cache.Find(svg, 8), nullptr);
    SDL_FreeSurface(drawn);
}

TEST_F(RasterCacheTest, KeepsToItsBudgetDroppingTheLeastRecentlyUsed) {
    RasterCache cache((root / "cache").string());
    // Room for three raw 64 x 64 pictures with 64 bytes to spare for each: 3 * 16448 = 49344
    // bytes. Six raw ones would need 98304 for the pixels alone.
    cache.SetBudget(3 * (64 * 64 * 4 + 64));
    SDL_Surface* drawn = Picture(64, 64);
    for (int w = 1; w <= 6; ++w) {
        RasterCache run((root / "cache").string()); // each run trims once
        run.SetBudget(3 * (64 * 64 * 4 + 64));
        run.Keep(svg, 64 + w, drawn);
    }
    std::uintmax_t total = 0;
    for (auto& e : fs::directory_iterator(root / "cache"))
        total += e.file_size();
    EXPECT_LE(total, 3u * (64 * 64 * 4 + 64));
    SDL_Surface* newest = cache.Find(svg, 64 + 6);
    EXPECT_NE(newest, nullptr) << "the last kept stays";
    if (newest) SDL_FreeSurface(newest);
    SDL_FreeSurface(drawn);
}

} // namespace talom::test
