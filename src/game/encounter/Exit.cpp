/*
 * Decides what a press on the exit sign does and saves the run on the way to the map. Invoke
 * either refuses the press, leaves a cleared location or home, or ends the wave and deals the next
 * one. Leaving goes through one of the two save methods, which store the hand in the backpack,
 * write the save and then fade to the map. The ports bound in OnEnable let other panels open the
 * sign or trigger the same saves.
 */
#include "game/encounter/Exit.h"

#include "engine/ui/Theme.h"
#include "game/data/Database.h"
#include "game/data/Lessons.h"
#include "game/encounter/Board.h"
#include "game/encounter/ExitInfo.h"
#include "game/encounter/ExitWarning.h"
#include "game/encounter/SearchPanel.h"
#include "game/history/RunHistory.h"
#include "game/home/HomeManager.h"
#include "game/inventory/Backpack.h"
#include "game/inventory/MoneyPanel.h"
#include "game/inventory/Package.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/AreaInfo.h"
#include "game/screens/CanvasInGame.h"
#include "game/screens/GameManager.h"
#include "game/screens/Map.h"

namespace talom::game {

using namespace engine;

namespace {
// The backpack's cards; the stored deck when no backpack is on screen, so a save never
// empties it by accident.
CardList BackpackCards() {
    if (GameManager::Instance) return GameManager::Instance->GetBackPackCards();
    if (Database::Instance) return Database::Instance->LoadDeck(CardsSource::Backpack);
    return {};
}
} // namespace

void Exit::OnEnable() {
    Enable = [this](bool val) { SetEnable(val); };
    ShowExit = [this] { EnableExit(); };
    SaveAndGoToMap = [this] { _SaveAndGoToMap(); };
    SaveHomeAndGoToMap = [this] { _SaveHomeAndGoToMap(); };
    Stop.Publish(this, [this] { StopAllCoroutines(); });
    SetEnable(false);
    // Home has no wave to finish, so its sign starts open; this must follow SetEnable(false),
    // which would close it again.
    if (CanvasInGame::isHome) EnableExit();
}

void Exit::SetEnable(bool val) {
    // Set before the image test, so the sign obeys even without a picture.
    allowExit = val;
    if (!image) return;
    image->sprite = val ? clear : unclear;
    image->color = val ? Theme::GREEN : Theme::YELLOW;
}

void Exit::EnableExit() {
    allowExit = true;
    if (!image) return;
    image->sprite = exit;
    image->color = Colour::White();
}

void Exit::Invoke(Board* board) {
    if (GameManager::isBoardObstructed) return;
    // A search in progress ends into its container's slot: the wave (or the location) is
    // left only once the find is on the board.
    if (SearchPanel::IsSearching && SearchPanel::IsSearching()) {
        if (AudioManager::Instance) AudioManager::Instance->PlayUIInvalid();
        if (GameManager::Instance)
            GameManager::Instance->SpawnSlidingText(gameObject(), StillSearching, GameManager::Red(), 60, 50);
        return;
    }
    // A press on a closed sign only shows or hides the explanation.
    if (!allowExit) {
        if (exitInfo) exitInfo->Toggle();
        return;
    }
    LevelPtr level = Board::LevelData ? Board::LevelData() : nullptr;
    if (AudioManager::Instance) AudioManager::Instance->PlaySource1(clipExit, 1, 1);
    Lessons::Notify(LessonMoment::Exit);
    if ((level && level->IsCleared()) || CanvasInGame::isHome) {
        // Hand cards go into the backpack on leaving, so too little room stops here with a
        // warning. Its Proceed calls the same save methods through the ports, without this check.
        if (GameManager::Instance && !GameManager::Instance->HasEnoughBackpackSlotForHandCards()) {
            if (exitWarning) exitWarning->Toggle();
            return;
        }
        if (CanvasInGame::isHome)
            _SaveHomeAndGoToMap();
        else
            _SaveAndGoToMap();
        return;
    }
    // A wave is done: the zombies strike once more, the board is swept.
    if (Board::ZombiesAttack) Board::ZombiesAttack();
    // The strike killed: the run is over, nothing more of the wave happens.
    if (GameManager::Instance && GameManager::Instance->IsRunOver()) return;
    // Closed before the wave advances, so another press cannot end the next wave before the sign
    // is opened again.
    SetEnable(false);
    if (level) level->NextWave();
    if (board) board->RemoveCards();
    if (GameManager::Instance) GameManager::Instance->AddWave();
    // NextWave has already run, so this asks about the wave just moved to, not the one swept away.
    if (level && !level->IsLevelFinished()) {
        StartCoroutine(DealNextWave(board));
        return;
    }
    if (level && level->IsTrader()) return LeaveTrader();
    if (GameManager::Instance) GameManager::Instance->ToggleLevelClearInfo();
    if (AreaInfo::SetWaveTextAsCleared) AreaInfo::SetWaveTextAsCleared();
    Lessons::Notify(LessonMoment::LevelFinish);
}

void Exit::LeaveTrader() {
    // A trader pays no reward, so there is no rewards panel to show: the player walks
    // straight back to the map (or is asked to make room for the hand first).
    if (AreaInfo::SetWaveTextAsCleared) AreaInfo::SetWaveTextAsCleared();
    if (GameManager::Instance) GameManager::Instance->TraderClearStocks();
    // Opened before the room check: if the player cancels the warning, the sign must still take
    // another press.
    EnableExit();
    if (GameManager::Instance && !GameManager::Instance->HasEnoughBackpackSlotForHandCards()) {
        if (exitWarning) exitWarning->Toggle();
        return;
    }
    _SaveAndGoToMap();
}

Routine Exit::DealNextWave(Board* board) {
    // The board may be destroyed during the half second's wait, hence the Handle.
    Handle<Board> target(board);
    co_await WaitSeconds(0.5f);
    // Asked again because the run can end during the wait.
    if (GameManager::Instance && GameManager::Instance->IsRunOver()) co_return;
    if (target) target->SpawnCards(nullptr, false);
}

void Exit::_SaveAndGoToMap() {
    LevelPtr level = Board::LevelData ? Board::LevelData() : nullptr;
    if (!level || !Database::Instance) return;
    SaveData& save = Database::Instance->GetSaveData();
    // Must come before BackpackCards is read below, or the save would miss the cards still in the
    // hand.
    if (GameManager::Instance) GameManager::Instance->StoreHandCardsToBackpack();
    // With mapLevel 5, replaying level 3 keeps 5 and pays half, so a reward of 10 gives 5.
    // Clearing level 5 for the first time moves mapLevel to 6 and pays in full.
    bool clearedBefore = level->level < save.mapLevel;
    int newMapLevel = clearedBefore ? save.mapLevel : level->level + 1;
    float reward = clearedBefore ? level->suppliesReward * 0.5f : level->suppliesReward;
    if (!level->IsTrader()) save.allowRest = true;
    if (MoneyPanel::GetMoney) save.money = MoneyPanel::GetMoney();
    // Leaving a trader takes the trader off the map; leaving any other location puts one there.
    // allowRest differs: a trader leaves it as it was.
    save.showMapTrader = !level->IsTrader();
    save.supplies += reward;
    // Comes after the field changes above, so that they are part of what is written.
    save.Save(BackpackCards(), CardsSource::Backpack, newMapLevel);
    if (RunHistory::Instance && !level->IsTrader() && !level->IsTutorial())
        RunHistory::Instance->NoteLocationCleared();
    FadeToMap(clearedBefore);
}

void Exit::_SaveHomeAndGoToMap() {
    if (!Database::Instance) return;
    // A delivery still running stops here: what reached the hand is stored with it.
    if (HomeManager::Instance && HomeManager::Instance->package)
        HomeManager::Instance->package->StopDelivery();
    if (GameManager::Instance) GameManager::Instance->StoreHandCardsToBackpack();
    // When no storage is on screen the stored deck is written back, so saving does not empty it.
    CardList storage = HomeManager::GetStorageCards ? HomeManager::GetStorageCards()
                                                    : Database::Instance->LoadDeck(CardsSource::Storage);
    Database::Instance->GetSaveData().Save(BackpackCards(), storage);
    // Leaving home clears no new location, so the map is told there is nothing to mark.
    FadeToMap(true);
}

void Exit::FadeToMap(bool isLevelPreviouslyCleared) {
    if (!GameManager::Instance) return;
    Handle<Exit> self(this);
    GameManager::Instance->FadeOutIn(
        [self, isLevelPreviouslyCleared]() -> Routine {
            // The fade can outlast this sign; an empty routine then stands in for the switch to
            // the map.
            if (!self) return Routine();
            return self->ToMap(isLevelPreviouslyCleared);
        },
        0);
}

Routine Exit::ToMap(bool isLevelPreviouslyCleared) {
    // Set before the map canvas is shown, so the value is in place when the map appears.
    Map::clearPrevious = !isLevelPreviouslyCleared;
    if (GameManager::Instance) {
        GameManager::Instance->ShowCanvasInGame(false, false);
        GameManager::Instance->ShowCanvasMap(true);
    }
    co_await NextFrame{};
}

} // namespace talom::game
