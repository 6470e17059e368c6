#include "game/screens/Map.h"

#include "game/data/Database.h"
#include "game/screens/GameManager.h"
#include "game/screens/Pin.h"

namespace talom::game {

using namespace engine;

void Map::OnEnable() {
    (void)registered;
    GetName = [this] { return name; };
    GetLevelName = [](int level) { return GetLocationName(level); };
    bool showTrader = Database::Instance && Database::Instance->GetSaveData().showMapTrader;
    if (trader) trader->SetActive(showTrader);
    pins.clear();
    if (!levels) return;
    for (const auto& child : levels->children()) {
        Pin* pin = child->GetComponent<Pin>();
        if (!pin) continue;
        child->SetActive(false);
        pins.push_back(pin);
    }
}

void Map::ShowPins(int currentLevel) {
    int count = static_cast<int>(pins.size());
    // The pin just cleared is the one before the level reached, also when that level runs
    // past the last pin (the last pin was cleared).
    int cleared = clearPrevious && currentLevel >= 2 && currentLevel - 2 < count ? currentLevel - 2 : -1;
    if (count < currentLevel) {
        // Every location of the map has been cleared: the last pin stays the current one.
        currentLevel = count;
        if (!isFinished) {
            if (Database::Instance && GameManager::Instance)
                if (DialoguePtr finished = Database::Instance->GetDialogue("D-04"))
                    GameManager::Instance->ShowDialogue(finished->Clone(), nullptr, nullptr);
            isFinished = true;
        }
    }
    StartCoroutine(PinRoutine(currentLevel, cleared));
}

Routine Map::PinRoutine(int currentLevel, int cleared) {
    // The pins are children of this map: they live as long as this routine runs.
    for (int i = 0; i < currentLevel; ++i) {
        pins[i]->gameObject()->SetActive(true);
        if (i == cleared && clearPrevious) {
            co_await CheckMarkRoutine(pins[i]);
            clearPrevious = false;
        }
        if (i == currentLevel - 1) pins[i]->SetAsCurrent();
    }
}

Routine Map::CheckMarkRoutine(Pin* pin) {
    pin->ShowCheckMark();
    // The check mark grows in, stays, fades and switches itself off. (The handle lives in
    // this routine's frame; the wait only refers to it.)
    Handle<GameObject> mark = pin->GetCheckMark();
    co_await WaitUntil([&mark] { return !mark || !mark->activeSelf(); });
}

std::string Map::GetLocationName(int level) {
    MapPtr current = Database::Instance ? Database::Instance->GetCurrentMap() : nullptr;
    return current ? current->GetLocationName(level) : "N/A";
}

} // namespace talom::game
