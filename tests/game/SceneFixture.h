#pragma once
// The real scene, headless, with its save file in a folder of its own and a seeded random
// source: the base of the in-run scene fixtures.
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"
#include "game/data/SOWeaponMelee.h"
#include "game/data/SOZombie.h"
#include "game/encounter/Board.h"
#include "game/scene/SceneBuilder.h"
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
    SceneFixture(std::string folderPrefix, uint64_t seed)
        : prefix(std::move(folderPrefix)), randomSeed(seed) {}

    void SetUp() override {
        std::random_device rd;
        folder =
            std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()) + std::to_string(rd()));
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

    // A location whose waves are melee weapons only (so every wave can be drawn), with
    // `waves` waves; `name` "Trader" or "Tutorial" makes it one of those.
    static LevelPtr TestLevel(int waves, const std::string& name = "Warehouse", int level = 1) {
        auto l = std::make_shared<SOLevel>();
        l->name = name;
        l->level = level;
        l->waves = waves;
        l->moneyReward = 50;
        l->suppliesReward = 2;
        auto melee = std::static_pointer_cast<SOWeaponMelee>(Card("WM-01")->Clone());
        melee->spawnChance = 100;
        l->weaponMelees = {melee};
        l->weaponMeleeFrequency = 100;
        return l;
    }
    static CardPtr Card(const std::string& id) { return Database::Instance->GetCardsList().GetCard(id); }
    // A copy of a zombie with fixed hit points and damage.
    static CardPtr Zombie(const std::string& id, int hp, int damage) {
        auto z = std::static_pointer_cast<SOZombie>(Card(id)->Clone());
        z->minHP = z->maxHP = hp;
        z->minDamage = z->maxDamage = damage;
        return z;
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
