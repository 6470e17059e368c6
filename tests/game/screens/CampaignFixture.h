#pragma once
// The whole game scene, built headless over the shipped content with a save file in a
// folder of its own, played through the test driver.
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"
#include "game/scene/SceneBuilder.h"
#include "game/screens/GameManager.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace talom::game::test {

// Records what the screens ask of the adverts.
class RecordingAds : public AdManager {
  public:
    int interstitialsShown = 0;
    int bannersHidden = 0;
    int bannersShown = 0;
    std::vector<BannerId> bannersRequested;
    std::vector<InterstitialId> interstitialsRequested;
    void Awake() override { Instance.Claim(this); }
    void OnDestroy() override { Instance.Release(this); }
    void RequestInterstitialAd(InterstitialId id) override { interstitialsRequested.push_back(id); }
    void ShowInterstitial() override { ++interstitialsShown; }
    void RequestBannerAd(BannerId id) override { bannersRequested.push_back(id); }
    void HideBannerAd() override { ++bannersHidden; }
    void ShowBannerAd() override { ++bannersShown; }
};

class CampaignFixture : public ::testing::Test {
  protected:
    // The campaign map with one-wave locations that hold no zombies and no containers, so
    // that a run of taps always clears them.
    void InstallQuietMap() {
        auto map = std::make_shared<MapData>(*Database::Instance->maps[0]);
        for (MapPin& pin : map->pins) {
            auto level = std::make_shared<SOLevel>(*pin.levelData);
            level->waves = 1;
            level->zombies.clear();
            level->zombieFrequency = 0;
            level->searchables.clear();
            level->searchableFrequency = 0;
            pin.levelData = level;
        }
        Database::Instance->maps[0] = map;
    }
    std::string PinPath(int i) const { return "CanvasMap/BorderPanel/Map/Levels/Pin" + std::to_string(i); }
    void SetUp() override;
    void TearDown() override;

    // Writes `record` as the save file (a fresh record when none), builds the scene and runs a frame.
    void Build(std::optional<SaveData> record = std::nullopt);
    // Builds the scene over whatever the save file holds now.
    void BuildOverTheFile();
    // A record of a named player whose tutorial is done.
    static SaveData NamedPlayer(int mapLevel = 1);
    // Shows the map as the title's play does for a named player (through the fader).
    void PlayToMap();

    SaveData& Save() { return Database::Instance->GetSaveData(); }
    // The record as the file holds it now.
    SaveData FileRecord() const;
    engine::GameObject* Find(const std::string& path) const { return driver->Require(path); }
    bool Active(const std::string& path) const { return driver->Require(path)->activeInHierarchy(); }
    std::string TextOf(const std::string& path) const;
    // The first line the dialogue panel shows, or "" when it is closed.
    std::string DialogueLine() const;
    // The first line of a dialogue of the content.
    static std::string FirstLine(const std::string& id);
    // A floating text with exactly this text somewhere in the scene.
    bool SlidingTextShown(const std::string& text) const;
    // The exit sign's picture.
    std::string ExitSprite() const;
    // Reads an open dialogue to its end.
    void ReadDialogue();
    // Turns over and loots the board until the exit opens.
    void ClearBoard();
    // Clears a one-wave location's board, takes the rewards and leaves for the map.
    void ClearAndLeave();

    std::filesystem::path folder;
    std::unique_ptr<talom::test::Driver> driver;
    SceneBuilder::Scene scene;
    RecordingAds* ads = nullptr;
};

} // namespace talom::game::test
