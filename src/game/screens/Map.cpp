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
    StartCoroutine(PinRoutine(currentLevel));
}

Routine Map::PinRoutine(int currentLevel) {
    for (int i = 0; i < currentLevel; ++i) {
        Handle<Pin> pin = pins[i];
        if (!pin) co_return;
        pin->gameObject()->SetActive(true);
        if (i == currentLevel - 2 && clearPrevious) {
            pin->ShowCheckMark();
            GameObject* mark = pin->GetCheckMark();
            Handle<GameObject> markHandle = mark;
            co_await WaitUntil([&markHandle] { return !markHandle || !markHandle->activeSelf(); });
            clearPrevious = false;
        }
        if (i == currentLevel - 1 && pin) pin->SetAsCurrent();
    }
}

std::string Map::GetLocationName(int level) {
    MapPtr current = Database::Instance ? Database::Instance->GetCurrentMap() : nullptr;
    return current ? current->GetLocationName(level) : "N/A";
}

} // namespace talom::game
