#pragma once
// The home's manager: the radio requests, the supply package and the storage, and what
// the exit and the hand ask of home.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "game/data/SOCard.h"
#include "game/home/SOCom.h"

#include <string>
#include <vector>

namespace talom::game {

class HomeComs;
class Package;
class Storage;

class HomeManager : public engine::Component {
  public:
    static inline engine::InstanceSlot<HomeManager> Instance;
    // The stored cards, for the save when the player leaves home (bound to the instance).
    static inline engine::Port<CardList()> GetStorageCards;
    // Shows or hides the storage drop target while a card is held (bound to the instance).
    static inline engine::Port<void(bool)> ToggleStorageTargeter;

    HomeComs* homeComs = nullptr;
    Package* package = nullptr;
    Storage* storage = nullptr;
    engine::GameObject* storageTargeter = nullptr;
    // Every radio request definition.
    std::vector<ComPtr> soComs;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Delivers cards into the supply package, behind any that are waiting.
    void ShowPackage(CardList cards);
    // A fresh copy of the request with exactly this id, or none.
    ComPtr GetCom(const std::string& id) const;
    // Rebuilds the radio list.
    void RefreshComs();
    // Opens the storage, or slides it out when it is open.
    void ToggleStorage();

  private:
    void LoadStorageData();
    void _ToggleStorageTargeter(bool val);
    CardList _GetStorageCards() const;
};

} // namespace talom::game
