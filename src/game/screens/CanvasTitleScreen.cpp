/*
 * Shows the title and decides where the play button leads. OnEnable starts the music and hands the
 * name, banner and save notice to coroutines that wait for the end of the frame before they look
 * up the shared instances. Play checks the record in order, name first and tutorial second, and
 * changes screens only through the coordinator's fade.
 */
#include "game/screens/CanvasTitleScreen.h"

#include "game/ads/AdManager.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/Application.h"
#include "game/screens/CanvasQuit.h"
#include "game/screens/GameManager.h"
#include "game/screens/InputNamePanel.h"

namespace talom::game {

using namespace engine;

namespace {
void PlayButtonSound() {
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}
} // namespace

void CanvasTitleScreen::OnEnable() {
    UpdateUserName = [this] { _UpdateUserName(); };
    StartCoroutine(NameRoutine());
    if (AudioManager::Instance) AudioManager::Instance->PlayBGMCustom(AudioManager::Instance->title, 1, 1);
    StartCoroutine(BannerRoutine());
    StartCoroutine(SaveNoticeRoutine());
}

Routine CanvasTitleScreen::SaveNoticeRoutine() {
    co_await EndOfFrame{};
    // The coordinator is checked before the notice is taken, so a notice that cannot be shown yet
    // is left for the next time the screen is enabled.
    if (!GameManager::Instance || !Persistence::LoadNotice()) co_return;
    auto notice = std::make_shared<SODialogue>();
    notice->id = "SaveNotice";
    // One sentence a line: the last says where the old file went.
    std::string text = *Persistence::TakeLoadNotice();
    // Empty lines are skipped: for "a", two line breaks and "b" (size 4), at goes 0, 2, 3, 5 and
    // only "a" and "b" are added.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) notice->dialogues.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    GameManager::Instance->ShowDialogue(notice, nullptr, nullptr);
}

void CanvasTitleScreen::_UpdateUserName() {
    StartCoroutine(NameRoutine());
}

Routine CanvasTitleScreen::NameRoutine() {
    co_await EndOfFrame{};
    if (!userName || !Database::Instance) co_return;
    // Until a name is entered the record holds a placeholder, which is no name to show.
    const std::string& name = Database::Instance->GetSaveData().name;
    const bool named = !name.empty() && name != "_TEMP_";
    userName->gameObject()->SetActive(named);
    userName->text = named ? "User: " + name : std::string{};
}

Routine CanvasTitleScreen::BannerRoutine() {
    co_await EndOfFrame{};
    if (AdManager::Instance) AdManager::Instance->RequestBannerAd(BannerId::TitleScreen);
}

void CanvasTitleScreen::Play() {
    PlayButtonSound();
    if (!Database::Instance) return;
    const SaveData& save = Database::Instance->GetSaveData();
    if (save.name == "_TEMP_") {
        if (inputNamePanel) inputNamePanel->gameObject()->SetActive(true);
        return;
    }
    if (!save.isTutorialDone) {
        StartTutorial();
        return;
    }
    if (GameManager::Instance) GameManager::Instance->FadeOutIn([this] { return ToMap(); }, 0);
}

void CanvasTitleScreen::Quit() {
    PlayButtonSound();
    // A stray tap must not end the game: the quit panel asks first, as the back key does.
    if (canvasQuit) {
        if (!canvasQuit->gameObject()->activeSelf()) canvasQuit->Toggle();
        return;
    }
    Application::Quit();
}

// Relies on Play having checked that the database exists.
void CanvasTitleScreen::StartTutorial() {
    // The tutorial deals its own cards: it starts with an empty backpack.
    Database::Instance->GetSaveData().deck.clear();
    if (!GameManager::Instance) return;
    // The board gets its level before the fade starts, so it is in place when ToTutorial activates
    // the in-run screen.
    GameManager::Instance->SetLevel(tutorialLevel ? std::make_shared<SOLevel>(*tutorialLevel) : nullptr);
    GameManager::Instance->FadeOutIn([this] { return ToTutorial(); }, 0);
}

// Awaited by the fader's coroutine, so the routine does not belong to the object it switches off.
Routine CanvasTitleScreen::ToMap() {
    co_await NextFrame{};
    gameObject()->SetActive(false);
    if (GameManager::Instance) GameManager::Instance->ShowCanvasMap(true);
}

Routine CanvasTitleScreen::ToTutorial() {
    co_await NextFrame{};
    gameObject()->SetActive(false);
    if (GameManager::Instance) GameManager::Instance->ShowCanvasInGame(true, false);
}

} // namespace talom::game
