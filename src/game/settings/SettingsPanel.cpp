/*
 * Turns taps on the settings panel into changed copies of the current settings and repaints the
 * values. Each handler takes a copy from Now, alters one field and gives it to Commit, which hands
 * it to the settings manager, plays the click and calls Refresh. The panel keeps no settings of
 * its own, so what Refresh shows is what the manager holds.
 */
#include "game/settings/SettingsPanel.h"

#include "game/settings/SettingsManager.h"

#include <algorithm>

namespace talom::game {

using namespace engine;

namespace {
const char* OnOff(bool on) {
    return on ? "ON" : "OFF";
}
Settings Now() {
    // Without a manager the defaults are shown, and a tap changes nothing on the panel, because
    // Refresh reads them afresh.
    return SettingsManager::Instance ? SettingsManager::Instance->Current() : Settings{};
}
} // namespace

void SettingsPanel::Opened() {
    // The panel shows the window as it is, also after F11.
    if (SettingsManager::Instance) SettingsManager::Instance->FollowWindow();
    Refresh();
}

void SettingsPanel::StepMusic(int delta) {
    Settings s = Now();
    // A step past the end stops there: 95 plus 10 gives 100. Settings::FromJson would refuse a
    // saved value outside 0 to 100.
    s.musicVolume = std::clamp(s.musicVolume + delta, 0, 100);
    Commit(s);
}

void SettingsPanel::StepSound(int delta) {
    Settings s = Now();
    s.soundVolume = std::clamp(s.soundVolume + delta, 0, 100);
    Commit(s);
}

void SettingsPanel::ToggleMute() {
    Settings s = Now();
    s.muteAll = !s.muteAll;
    Commit(s);
}

void SettingsPanel::ToggleShake() {
    Settings s = Now();
    s.screenShake = !s.screenShake;
    Commit(s);
}

void SettingsPanel::ChooseSpeed(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(Settings::SPEEDS))) return;
    Settings s = Now();
    s.animationSpeed = Settings::SPEEDS[index];
    Commit(s);
}

void SettingsPanel::ToggleFullscreen() {
    Settings s = Now();
    s.fullscreen = !s.fullscreen;
    Commit(s);
}

void SettingsPanel::Commit(const Settings& changed) {
    // Must come before Refresh, which reads the values back from the manager.
    if (SettingsManager::Instance) SettingsManager::Instance->Change(changed);
    // The click is heard at the new sound volume.
    Click();
    Refresh();
}

// The slab is found as the label's parent, so a label must stay a direct child of its slab;
// otherwise only the text changes.
void SettingsPanel::ShowSwitch(Text* label, bool on) {
    if (!label) return;
    label->text = OnOff(on);
    // The switch's slab is lit while it is on.
    if (GameObject* slab = label->gameObject()->parent())
        if (auto* image = slab->GetComponent<Image>()) image->sprite = on ? chosenSprite : idleSprite;
}

void SettingsPanel::Refresh() {
    Settings s = Now();
    if (musicValue) musicValue->text = std::to_string(s.musicVolume) + " %";
    if (soundValue) soundValue->text = std::to_string(s.soundVolume) + " %";
    ShowSwitch(muteValue, s.muteAll);
    ShowSwitch(shakeValue, s.screenShake);
    ShowSwitch(fullscreenValue, s.fullscreen);
    // Slab i stands for SPEEDS[i]. The loop is bounded by the slabs alone, so both arrays must
    // keep the same length.
    for (std::size_t i = 0; i < speedSlabs.size(); ++i)
        if (speedSlabs[i])
            speedSlabs[i]->sprite = Settings::SPEEDS[i] == s.animationSpeed ? chosenSprite : idleSprite;
}

} // namespace talom::game
