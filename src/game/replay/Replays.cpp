#include "game/replay/Replays.h"

#include "engine/platform/Random.h"
#include "game/data/Persistence.h"
#include "game/data/Utils.h"
#include "game/history/RunHistory.h"
#include "game/settings/SettingsManager.h"

#include <filesystem>

#ifndef TALOM_GAME_VERSION
#define TALOM_GAME_VERSION "0.0.0"
#endif

namespace talom::game {

namespace fs = std::filesystem;

std::string Replays::Folder() {
    return (fs::path(Persistence::SaveFile()).parent_path() / FOLDER).string();
}

std::string Replays::FileFor(const std::string& started) {
    // The time stamp without the characters some file systems refuse.
    std::string name = "campaign-";
    for (char c : started)
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '-';
    return (fs::path(Folder()) / (name + EXTENSION)).string();
}

std::string Replays::FindForRun(const std::string& started) {
    const std::string own = FileFor(started);
    std::error_code ec;
    if (fs::is_regular_file(own, ec)) return own;
    // The names sort as the times they were made from.
    std::string best;
    for (const auto& entry : fs::directory_iterator(Folder(), ec)) {
        const std::string path = entry.path().string();
        if (entry.path().extension() != EXTENSION || !entry.is_regular_file(ec)) continue;
        if (path <= own && path > best) best = path;
    }
    return best;
}

std::string Replays::FileForSession() {
    const std::string started =
        RunHistory::Instance ? RunHistory::Instance->CampaignStarted() : RunHistory::Now();
    return FileFor(started);
}

std::string Replays::SettingsFile() {
    return SettingsManager::FilePath();
}

std::string Replays::HistoryFile() {
    return RunHistory::FilePath();
}

std::string Replays::GameVersion() {
    return TALOM_GAME_VERSION;
}

void Replays::SeedSession(uint64_t seed) {
    engine::Random::InitState(seed);
    Utils::SeedShuffles(seed);
}

unsigned Replays::AdvertSeed() {
    const uint64_t s = engine::Random::Seed() * 0x9E3779B97F4A7C15ull;
    return static_cast<unsigned>(s >> 32) | 1u;
}

} // namespace talom::game
