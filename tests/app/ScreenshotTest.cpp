// `talom --screenshot` on a machine without a display: a 1080 x 1920 PNG of the scene.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace talom::test {

namespace {
// Runs talom without any display and returns its exit code.
int RunTalom(const std::string& args) {
    // Dropping both display variables keeps a developer's own desktop from hiding a dependence on
    // one. The arguments go through the shell, so a caller has to quote any path it puts in them.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" TALOM_BIN "' " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    // std::system gives a wait status, not an exit code, so it has to be unpacked first. An
    // abnormal end becomes -1, which matches none of the codes 0, 1 and 2 expected below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(Screenshot, WritesTheWholeCanvasWithoutADisplay) {
    std::string out = ::testing::TempDir() + "talom_shot_" + std::to_string(::getpid()) + ".png";
    // A picture left from an earlier run would let the test pass without a new one being written.
    std::filesystem::remove(out);
    ASSERT_EQ(RunTalom("--screenshot '" + out + "' --scene engine-demo --frames 3"), 0);
    SDL_Surface* png = IMG_Load(out.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 1080);
    EXPECT_EQ(png->h, 1920);
    // The demo's red box (canvas (150, 1500)) is where the scene put it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    // Canvas y runs up and image rows run down, so canvas y 1500 is row 1920 - 1500 = 420. Rows
    // are stepped by the pitch, which may be wider than the pixels; x steps 4 bytes a pixel.
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + (1920 - 1500) * rgba->pitch + 150 * 4;
    EXPECT_NEAR(p[0], 0xD9, 3);
    EXPECT_NEAR(p[1], 0x48, 3);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
}

TEST(Screenshot, RefusesAnUnknownSceneOrAnUnwritableFile) {
    std::string out = ::testing::TempDir() + "talom_shot_missing_" + std::to_string(::getpid()) + ".png";
    std::filesystem::remove(out);
    // Exit code 2 stands for arguments that name nothing usable, 1 for a picture that could not be
    // written.
    EXPECT_EQ(RunTalom("--screenshot '" + out + "' --scene no-such-scene"), 2);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(RunTalom("--screenshot /nonexistent-folder/x.png --scene engine-demo --frames 1"), 1);
    EXPECT_EQ(RunTalom("--frames 0"), 2);
}

TEST(Screenshot, AStagedSceneThatCannotReachItsMomentSavesNothingAndSaysWhy) {
    std::string out = ::testing::TempDir() + "talom_shot_stopped_" + std::to_string(::getpid()) + ".png";
    std::string said = out + ".txt";
    std::filesystem::remove(out);
    // RunTalom throws the error output away; here it is kept in a file, because the message itself
    // is tested.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" TALOM_BIN "' --screenshot '" + out +
                      "' --scene location --level 'Nowhere Street' --frames 1 >/dev/null 2>'" + said + "'";
    int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    EXPECT_FALSE(std::filesystem::exists(out));
    std::FILE* f = std::fopen(said.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, f))
        text += buf;
    std::fclose(f);
    // Removed before the expectations on the text, which is already in memory.
    std::filesystem::remove(said);
    EXPECT_NE(text.find("the scene \"location\" stopped"), std::string::npos) << text;
    EXPECT_NE(text.find("Nowhere Street"), std::string::npos) << text;
}

TEST(Screenshot, ListsItsScenes) {
    std::string cmd = "env -u DISPLAY '" TALOM_BIN "' --list-scenes";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe))
        out += buf;
    // The pipe is read to its end first, so the program can finish writing; 0 then means a normal
    // exit with code 0.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_NE(out.find("engine-demo\n"), std::string::npos);
}

} // namespace talom::test
