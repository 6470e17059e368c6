/*
 * Rebuilds the campaign map from the save record each time the screen is enabled, then leaves for
 * home through the coordinator's fade. LoadLevel reads the record and fills the header, SetMap
 * replaces the scene object, and the pins follow in a coroutine at the end of that frame.
 */
#include "game/screens/CanvasMap.h"

#include "game/ads/AdManager.h"
#include "game/data/Database.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/GameManager.h"
#include "game/screens/Loadout.h"
#include "game/screens/Map.h"
#include "game/screens/Numbers.h"
#include "game/screens/Raid.h"

namespace talom::game {

using namespace engine;

void CanvasMap::OnEnable() {
    LoadLevel();
    if (AudioManager::Instance) AudioManager::Instance->PlayBGMCustom(AudioManager::Instance->map, 1, 1);
    if (AdManager::Instance) AdManager::Instance->RequestBannerAd(BannerId::Map);
    StartCoroutine(RequestInterstitialLater());
}

void CanvasMap::Start() {
    // The database may not have existed when the screen first became active.
    if (!mapInstance) LoadLevel();
}

Routine CanvasMap::RequestInterstitialLater() {
    co_await WaitSeconds(0.1f);
    if (AdManager::Instance) AdManager::Instance->RequestInterstitialAd(InterstitialId::BeginRun);
}

// Returns without touching the screen while there is no database or current map; mapInstance then
// stays null, which is how Start knows to try again.
void CanvasMap::LoadLevel() {
    if (!Database::Instance) return;
    const SaveData& save = Database::Instance->GetSaveData();
    MapPtr current = Database::Instance->GetCurrentMap();
    if (!current) return;
    SetMap(current, save.mapLevel);
    if (day) day->text = "DAY " + std::to_string(save.day);
    if (supplies) supplies->text = Numbers::Shortest(save.supplies);
    if (mapName) mapName->text = current->name;
}

void CanvasMap::SetMap(const MapPtr& data, int currentLevel) {
    if (!mapTemplate || !data) return;
    if (mapInstance) {
        // The old map is switched off before it is destroyed, so its pins are inactive by the time
        // the new instance is made.
        mapInstance->SetActive(false);
        GameObject::Destroy(mapInstance);
    }
    GameObject* parent = borderPanel ? borderPanel : gameObject();
    mapInstance = GameObject::Instantiate([&](GameObject* p) { return mapTemplate(p, data); }, parent);
    map = mapInstance ? mapInstance->GetComponent<Map>() : nullptr;
    StartCoroutine(ShowPinsAtEndOfFrame(currentLevel));
}

Routine CanvasMap::ShowPinsAtEndOfFrame(int currentLevel) {
    co_await EndOfFrame{};
    if (map) map->ShowPins(currentLevel);
}

void CanvasMap::GoToHome() {
    // A duration of 0 selects the fader's default of one second for each half.
    if (GameManager::Instance) GameManager::Instance->FadeOutIn([this] { return ToHome(); }, 0);
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

// The fader's coroutine awaits this routine, so it is not one of this object's own, although its
// last step switches this screen off.
Routine CanvasMap::ToHome() {
    co_await NextFrame{};
    if (!GameManager::Instance) co_return;
    GameManager::Instance->ShowCanvasInGame(true, true);
    GameManager::Instance->ShowCanvasMap(false);
}

void CanvasMap::ToggleLoadout() {
    if (loadout) loadout->Toggle();
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void CanvasMap::ToggleRaid() {
    if (raid) raid->Toggle();
}

} // namespace talom::game
