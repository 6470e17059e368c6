#pragma once
// A scene holding the Database over the shipped content, a save file in a folder of its
// own, a seeded engine source and the log captured; plus stand-ins for the managers the
// wave generator calls.
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/ads/AdManager.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"
#include "game/narrative/EventManager.h"
#include "game/screens/GameManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace talom::game::test {

// Counts event panels shown.
class FakeEventManager : public EventManager {
  public:
    int shown = 0;
    void Awake() override { Instance.Claim(this); }
    void OnDestroy() override { Instance.Release(this); }
    void ShowEventPanel() override { ++shown; }
};

// Records the interstitials requested.
class FakeAdManager : public AdManager {
  public:
    std::vector<InterstitialId> requested;
    void Awake() override { Instance.Claim(this); }
    void OnDestroy() override { Instance.Release(this); }
    void RequestInterstitialAd(InterstitialId id) override { requested.push_back(id); }
};

// Records the dialogues shown.
class FakeGameManager : public GameManager {
  public:
    std::vector<DialoguePtr> shown;
    void Awake() override { Instance.Claim(this); }
    void OnDestroy() override { Instance.Release(this); }
    void ShowDialogue(DialoguePtr d, std::function<void()>, std::function<void()>) override {
        shown.push_back(d);
    }
};

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() /
               ("talom-data-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};

class DataFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Random::InitState(20261223);
        engine::Log::toStderr = false;
        engine::Log::sink = [this](const std::string& level, const std::string& message) {
            logged.push_back(level + ": " + message);
        };
        Persistence::SetSaveFile(SaveFile());
        Persistence::TakeLoadNotice();
        scene = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        scene.reset();
        engine::Log::sink = nullptr;
        engine::Log::toStderr = true;
    }

    // The database over the shipped content (reads or makes the save file).
    Database& MakeDatabase() {
        auto* go = engine::GameObject::Create("Database");
        return *go->AddComponent<Database>();
    }
    template <class T> T& Make(const char* name) {
        return *engine::GameObject::Create(name)->AddComponent<T>();
    }
    std::string SaveFile() const { return folder.File("talom_sav.json"); }
    bool Logged(const std::string& part) const {
        for (const auto& line : logged)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    TempFolder folder;
    std::vector<std::string> logged;
    std::unique_ptr<engine::Engine> scene;
};

} // namespace talom::game::test
