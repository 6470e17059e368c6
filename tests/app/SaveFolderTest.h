#pragma once
// A test with a save folder of its own: a fresh temporary folder the save file (and the
// files kept beside it) points into, the log kept quiet, all removed when the test ends.
#include "engine/platform/Log.h"
#include "game/data/Persistence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace talom::test {

class SaveFolderTest : public ::testing::Test {
  protected:
    explicit SaveFolderTest(std::string prefix = "talom-test-") : prefix(std::move(prefix)) {}
    void SetUp() override {
        std::random_device rd;
        folder =
            std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(folder);
        game::Persistence::SetSaveFile((folder / "talom_sav.json").string());
        engine::Log::toStderr = false;
    }
    void TearDown() override {
        engine::Log::toStderr = true;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string SaveFile() const { return (folder / "talom_sav.json").string(); }

    std::filesystem::path folder;

  private:
    std::string prefix;
};

} // namespace talom::test
