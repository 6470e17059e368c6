// Every named scene, built headless and played for as long as a screenshot waits, reaches
// its moment: none stops on something it needs that is not there. And one that cannot
// reach its moment stops, naming what it misses, rather than showing another.
#include "engine/platform/Log.h"
#include "game/data/Persistence.h"
#include "game/replay/Replays.h"
#include "game/scene/LaunchOptions.h"
#include "game/scene/SceneRegistry.h"
#include "game/scene/SceneWiring.h"
#include "game/screens/GameManager.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

namespace talom::game::test {

namespace {

// The frames a screenshot of a staged scene waits for its moment.
constexpr int SCREENSHOT_FRAMES = 400;

class StagedScenesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() /
                 ("talom-staged-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(folder);
        engine::Log::toStderr = false;
    }
    void TearDown() override {
        LaunchOptions::Current() = {};
        engine::Log::toStderr = true;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Builds the scene `name` in a fresh engine with a fresh save, then plays `frames` frames
    // (`meddle` runs between the build and the frames); what stopped it, or "".
    std::string Play(const std::string& name, int frames, const std::function<void()>& meddle = {}) {
        Persistence::SetSaveFile((folder / (name + ".json")).string());
        // As `--seed 1` seeds a screenshot.
        Replays::SeedSession(1);
        talom::test::Driver driver;
        const SceneRegistry::Entry* entry = SceneRegistry::Find(name);
        if (!entry) return "no scene named " + name;
        try {
            entry->build(driver.engine());
            if (meddle) meddle();
            driver.Step(frames);
        } catch (const SceneWiring::Missing& e) {
            return e.what();
        } catch (const GameManager::MissingPart& e) {
            return e.what();
        }
        return "";
    }

    std::filesystem::path folder;
};

} // namespace

TEST_F(StagedScenesTest, EveryNamedSceneReachesItsMoment) {
    const auto names = SceneRegistry::Names();
    ASSERT_NE(std::find(names.begin(), names.end(), "location-exit-info"), names.end());
    for (const std::string& name : names) {
        EXPECT_EQ(Play(name, SCREENSHOT_FRAMES), "") << name;
    }
}

TEST_F(StagedScenesTest, ASceneThatCannotReachItsMomentSaysWhatItMisses) {
    struct Case {
        const char* scene;
        std::function<void()> meddle;
        const char* named;
    };
    const Case cases[] = {
        // Its location, asked for by name, is not on any map.
        {"location", [] {}, "Nowhere Street"},
        // The exit sign its director presses has gone.
        {"location-exit-info",
         [] { engine::GameObject::Destroy(engine::Engine::Current()->root()->FindDeep("ExitSign")); },
         "ExitSign"},
        // The trader's second slot, bought out, has gone.
        {"trader-soldout",
         [] { engine::GameObject::Destroy(engine::Engine::Current()->root()->FindDeep("TraderSlot1")); },
         "TraderSlot1"},
    };
    for (const Case& c : cases) {
        LaunchOptions::Current().level = std::string(c.scene) == "location" ? "Nowhere Street" : "";
        const std::string stopped = Play(c.scene, SCREENSHOT_FRAMES, c.meddle);
        EXPECT_NE(stopped.find(c.named), std::string::npos) << c.scene << ": " << stopped;
    }
}

} // namespace talom::game::test
