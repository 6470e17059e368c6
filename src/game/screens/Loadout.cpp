/*
 * Refreshes the money and the backpack from the saved record at each opening, and keeps the banner
 * ad hidden while the view is up.
 */
#include "game/screens/Loadout.h"

#include "game/ads/AdManager.h"
#include "game/data/Database.h"
#include "game/inventory/Backpack.h"

namespace talom::game {

using namespace engine;

void Loadout::OnEnable() {
    if (Database::Instance) {
        if (money) money->text = "$" + std::to_string(Database::Instance->GetSaveData().money);
        if (backpack) backpack->SetCards(Database::Instance->LoadDeck(CardsSource::Backpack));
    }
    if (backpack) backpack->gameObject()->SetActive(true);
    // Comes after SetCards, so that the count is asked for once the saved cards are in.
    if (Backpack::UpdateItemCount) Backpack::UpdateItemCount();
    if (AdManager::Instance) AdManager::Instance->HideBannerAd();
}

void Loadout::OnDisable() {
    if (AdManager::Instance) AdManager::Instance->ShowBannerAd();
}

void Loadout::Toggle() {
    gameObject()->SetActive(!gameObject()->activeSelf());
}

} // namespace talom::game
