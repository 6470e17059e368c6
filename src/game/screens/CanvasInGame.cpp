/*
 * Switches the in-run screen between the board and the home view. ShowHome has to run before the
 * object is activated, because OnEnable reads isHome to set the header and the drop targets.
 */
#include "game/screens/CanvasInGame.h"

#include "game/ads/AdManager.h"
#include "game/encounter/Board.h"
#include "game/home/Home.h"
#include "game/screens/AreaInfo.h"
#include "game/screens/GameManager.h"

namespace talom::game {

void CanvasInGame::ShowHome(bool val) {
    if (board) board->gameObject()->SetActive(!val);
    if (home) home->gameObject()->SetActive(val);
    isHome = val;
}

void CanvasInGame::OnEnable() {
    if (GameManager::Instance) GameManager::Instance->LoadBackPackData();
    // No banner during a run or at home.
    if (AdManager* ads = AdManager::Instance.get(); ads && ads->bannerView) ads->DestroyBannerAd();
    if (isHome) {
        if (areaInfo) areaInfo->SetInfoAsHome();
        if (boardTargeter) boardTargeter->SetActive(false);
    }
}

// Brings back the targets the home view switched off, so a later run finds them active.
void CanvasInGame::OnDisable() {
    if (boardTargeter) boardTargeter->SetActive(true);
}

} // namespace talom::game
