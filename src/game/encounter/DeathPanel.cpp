#include "game/encounter/DeathPanel.h"

#include "game/data/Database.h"
#include "game/data/Globals.h"
#include "game/data/Persistence.h"
#include "game/encounter/Board.h"
#include "game/history/RunHistory.h"
#include "game/online/DailyChallenge.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/GameManager.h"
#include "game/screens/Map.h"

namespace talom::game {

using namespace engine;

void DeathPanel::OnEnable() {
    restarting = false;
    if (Database::Instance) {
        const SaveData& save = Database::Instance->GetSaveData();
        if (days) days->text = "Days Survived: " + std::to_string(save.day);
        if (zombies) zombies->text = "Zombies Killed: " + std::to_string(save.zombiesKilled);
        // The map answers when it is on screen; otherwise its data does.
        MapPtr map = Database::Instance->GetCurrentMap();
        std::string level = Map::GetLevelName ? Map::GetLevelName(save.mapLevel)
                            : map             ? map->GetLocationName(save.mapLevel)
                                              : std::string();
        std::string name = Map::GetName ? Map::GetName() : map ? map->name : std::string();
        if (levelName) levelName->text = "Location: " + level;
        if (mapName) mapName->text = "Map: " + name;
    }
    if (AudioManager::Instance) AudioManager::Instance->StopBGM();
}

void DeathPanel::OnPointerClick(const PointerEventData&) {
    // One restart per death: further taps during the fade do nothing.
    if (!tapEnabled || restarting) return;
    restarting = true;
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
    if (!GameManager::Instance) return;
    Handle<DeathPanel> self(this);
    GameManager::Instance->FadeOutIn(
        [self]() -> Routine {
            if (!self) return Routine();
            return self->Restart();
        },
        0);
}

Routine DeathPanel::Restart() {
    co_await NextFrame{};
    if (Database::Instance) {
        const SaveData& old = Database::Instance->GetSaveData();
        // The campaign is over: it goes into the record of runs before the fresh one begins.
        // A death on the practice street is no run: the real campaign begins after it.
        if (RunHistory::Instance) {
            LevelPtr level = Board::LevelData ? Board::LevelData() : nullptr;
            if (level && level->IsTutorial())
                RunHistory::Instance->BeginCampaign();
            else
                RunHistory::Instance->RecordDeath(old, level ? level->name : std::string());
        }
        // A daily run has one life: its death ends the attempt, kept as it ended (what the
        // upload claims), and the player goes home.
        if (DailyChallenge::InPlay()) {
            Persistence::Save(old);
            DailyChallenge::EndAttempt();
            co_return;
        }
        SaveData fresh = Globals::FreshSaveData();
        fresh.id = old.id;
        fresh.name = old.name;
        fresh.mapIdx = old.mapIdx;
        fresh.mapLevel = old.mapLevel;
        fresh.isTutorialDone = true;
        // Read back what was written; if the write failed, the fresh record still replaces
        // the dead run in memory instead of the older file bringing it back.
        if (Persistence::Save(fresh))
            Database::Instance->SetSaveData(Persistence::GetSaveData());
        else
            Database::Instance->SetSaveData(fresh);
    }
    gameObject()->SetActive(false);
    co_await WaitSeconds(1);
    if (GameManager::Instance) {
        GameManager::Instance->ShowCanvasInGame(false, false);
        GameManager::Instance->ShowCanvasMap(true);
        DialoguePtr dialogue = Database::Instance ? Database::Instance->GetDialogue("D-05") : nullptr;
        GameManager::Instance->ShowDialogue(dialogue, nullptr, nullptr);
    }
}

} // namespace talom::game
