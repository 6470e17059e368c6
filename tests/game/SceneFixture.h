#pragma once
// The real scene, headless, with its save file in a folder of its own and a seeded random
// source: the base of the in-run scene fixtures.
#include "app/SceneBuilder.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"
#include "game/encounter/Board.h"
#include "game/screens/GameManager.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace talom::game::test {

class SceneFixture : public ::testing::Test {
protected:
    // `folderPrefix` names the temporary folder; `seed` seeds the engine's random source.
    SceneFixture(std::string folderPrefix, uint64_t seed) : prefix(std::move(folderPrefix)), randomSeed(seed) {}

    void SetUp() override {
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(folder);
        Persistence::SetSaveFile((folder / "talom_sav.json").string());
        engine::Log::toStderr = false;
        engine::Random::InitState(randomSeed);
        driver = std::make_unique<talom::test::Driver>();
        scene = SceneBuilder::Build({});
    }
    void TearDown() override {
        driver.reset();
        engine::Log::toStderr = true;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    talom::test::Driver& d() { return *driver; }
    SaveData& Save() { return Database::Instance->GetSaveData(); }
    Board& TheBoard() { return *scene.board; }
    GameManager& Gm() { return *scene.gameManager; }

    std::filesystem::path folder;
    std::unique_ptr<talom::test::Driver> driver;
    SceneBuilder::Scene scene;

private:
    std::string prefix;
    uint64_t randomSeed;
};

} // namespace talom::game::test
