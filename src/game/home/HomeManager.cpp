/*
 * Ties home's parts together: it looks up radio requests for the list, passes delivered cards to
 * the package, and opens and closes the storage. OnEnable binds the two static ports to this
 * instance and loads the storage from the saved deck, so callers can reach home's cards without
 * holding a pointer to it.
 */
#include "game/home/HomeManager.h"

#include "game/data/Database.h"
#include "game/home/HomeComs.h"
#include "game/inventory/Package.h"
#include "game/inventory/Storage.h"
#include "game/screens/GameManager.h"
#include "game/screens/Menu.h"

namespace talom::game {

using namespace engine;

void HomeManager::Awake() {
    Instance.Claim(this);
}

void HomeManager::OnDestroy() {
    Instance.Release(this);
}

void HomeManager::OnEnable() {
    Handle<HomeManager> self(this);
    // The static ports can outlive this object, so both work through the handle: afterwards the
    // cards come back as an empty list and the toggle does nothing.
    GetStorageCards = [self] { return self ? self->_GetStorageCards() : CardList{}; };
    ToggleStorageTargeter = [self](bool val) {
        if (self) self->_ToggleStorageTargeter(val);
    };
    LoadStorageData();
}

void HomeManager::LoadStorageData() {
    if (storage && Database::Instance) storage->SetCards(Database::Instance->LoadDeck(CardsSource::Storage));
}

CardList HomeManager::_GetStorageCards() const {
    return storage ? storage->GetCards() : CardList{};
}

void HomeManager::_ToggleStorageTargeter(bool val) {
    if (storageTargeter) storageTargeter->SetActive(val);
}

void HomeManager::ShowPackage(CardList cards) {
    if (!package) return;
    if (!package->Cards().empty()) {
        // Waiting cards keep their place: A and B waiting, with C delivered, gives A, B, C.
        CardList waiting = package->Cards();
        waiting.insert(waiting.end(), cards.begin(), cards.end());
        package->Cards(std::move(waiting));
    } else {
        package->SetCards(std::move(cards));
    }
}

ComPtr HomeManager::GetCom(const std::string& id) const {
    // The first match wins, and null entries are passed over.
    for (const ComPtr& com : soComs)
        if (com && com->id == id) return com->Clone();
    return nullptr;
}

void HomeManager::RefreshComs() {
    if (homeComs) homeComs->RefreshComs();
}

void HomeManager::ToggleStorage() {
    if (!storage) return;
    GameObject* panel = storage->gameObject();
    if (PanelStack::IsOpen(panel)) {
        PanelStack::Close(panel);
        storage->SlideOut();
        _ToggleStorageTargeter(false);
        return;
    }
    Handle<HomeManager> self(this);
    // While the panel is still on the stack, this takes the closing branch above and slides it
    // out; dismiss hides it at once.
    auto back = [self] {
        if (self) self->ToggleStorage();
    };
    auto dismiss = [self] {
        if (!self || !self->storage) return;
        self->storage->gameObject()->SetActive(false);
        self->_ToggleStorageTargeter(false);
        if (Menu::EnableIcons) Menu::EnableIcons();
    };
    // Still sliding away: it opens again once it is gone.
    if (panel->activeSelf() || !PanelStack::Open(panel, PanelStack::Kind::Covering, back, dismiss)) return;
    panel->SetActive(true);
    if (Menu::DisableIconsExcept) Menu::DisableIconsExcept(MenuButton::None);
}

} // namespace talom::game
