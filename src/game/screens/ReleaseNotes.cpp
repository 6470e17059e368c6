/*
 * Decides at launch whether the release notes stay up, by comparing the version with the one kept
 * in a small file. ShowIfNew hides the panel or leaves it as it stands, while Open activates it.
 */
#include "game/screens/ReleaseNotes.h"

#include "engine/platform/Files.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"

#include <filesystem>

namespace talom::game {

using namespace engine;

std::string ReleaseNotes::SeenFilePath() {
    return (std::filesystem::path(Persistence::SaveFile()).parent_path() / SEEN_FILE_NAME).string();
}

void ReleaseNotes::ShowIfNew() {
    // A new player meets the name entry first; the notes wait for a later launch.
    const bool named = Database::Instance && Database::Instance->GetSaveData().name != "_TEMP_";
    if (!named || Files::ReadAllText(SeenFilePath()).value_or("") == version) {
        gameObject()->SetActive(false);
        return;
    }
    // Recorded on showing, not on closing, so quitting with the notes still open counts as seen.
    Files::WriteAllTextAtomic(SeenFilePath(), version);
}

void ReleaseNotes::Start() {
    if (!asked) HideTitleForAFrame();
}

void ReleaseNotes::Open() {
    // Set before the activation, so that a Start following it does not hide the heading a second
    // time.
    asked = true;
    gameObject()->SetActive(true);
    HideTitleForAFrame();
}

void ReleaseNotes::HideTitleForAFrame() {
    if (!title) return;
    title->gameObject()->SetActive(false);
    StartCoroutine(ShowTitle());
}

Routine ReleaseNotes::ShowTitle() {
    co_await EndOfFrame{};
    if (title) title->gameObject()->SetActive(true);
}

void ReleaseNotes::OnPointerClick(const PointerEventData&) {
    gameObject()->SetActive(false);
}

} // namespace talom::game
