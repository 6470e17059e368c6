#include "game/settings/SettingsManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "game/data/Persistence.h"

#include <filesystem>

namespace talom::game {

using namespace engine;

void SettingsManager::Awake() {
    if (!Instance.Claim(this)) return;
    settings = Load();
    // The window starts as the command line and the frame loop chose; only changes move it.
    Apply(false);
}

void SettingsManager::OnDestroy() {
    Instance.Release(this);
}

void SettingsManager::Change(const Settings& changed) {
    bool windowChanged = changed.fullscreen != settings.fullscreen;
    settings = changed;
    Apply(windowChanged);
    Save(settings);
}

void SettingsManager::Apply(bool windowToo) {
    Audio::Mixer().SetCategoryVolumes(settings.MusicGain(), settings.SoundGain());
    Time::timeScale = settings.animationSpeed;
    if (windowToo && SetFullscreen) SetFullscreen(settings.fullscreen);
}

void SettingsManager::FollowWindow() {
    if (!IsFullscreen) return;
    bool full = IsFullscreen();
    if (full == settings.fullscreen) return;
    Settings followed = settings;
    followed.fullscreen = full;
    Change(followed);
}

bool SettingsManager::ScreenShakeOn() {
    return !Instance || Instance->settings.screenShake;
}

// Beside the save record, wherever that is kept (the data folder, or a test's own folder).
std::string SettingsManager::FilePath() {
    return (std::filesystem::path(Persistence::SaveFile()).parent_path() / FILE_NAME).string();
}

Settings SettingsManager::Load() {
    std::optional<std::string> text = Files::ReadAllText(FilePath());
    if (!text) return Settings{};
    return Settings::FromJson(*text);
}

bool SettingsManager::Save(const Settings& s) {
    WriteResult r = Files::WriteAllTextAtomic(FilePath(), s.ToJson());
    if (!r) Log::Warning("settings: cannot write " + FilePath() + ": " + r.error);
    return r.ok;
}

} // namespace talom::game
