/*
 * Runs one night as a timed sequence that starts when the overlay is enabled. PassDay shows the
 * old day, waits, then moves the save record to the next day, charges supplies, heals and restores
 * the radio requests. After a second wait it hands Close to the fader, which switches the overlay
 * off.
 */
#include "game/home/DayPassed.h"

#include "game/data/Database.h"
#include "game/data/Globals.h"
#include "game/encounter/Status.h"
#include "game/screens/GameManager.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace talom::game {

using namespace engine;

void DayPassed::OnEnable() {
    if (!Database::Instance) return;
    if (dayVal) dayVal->text = std::to_string(Database::Instance->GetSaveData().day);
    StartCoroutine(PassDay());
}

int DayPassed::ShownDay() const {
    int day = Database::Instance ? Database::Instance->GetSaveData().day : 1;
    if (!dayVal) return day;
    const std::string& text = dayVal->text;
    int shown = 0;
    // The whole label must be a number: "7" gives 7, while "7 days" or an empty label falls back
    // to the saved day.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), shown);
    return ec == std::errc() && end == text.data() + text.size() ? shown : day;
}

Routine DayPassed::PassDay() {
    co_await WaitSeconds{OLD_DAY_SECONDS};
    if (!Database::Instance) co_return;
    SaveData& save = Database::Instance->GetSaveData();
    int newDay = ShownDay() + 1;
    if (dayVal) dayVal->text = std::to_string(newDay);
    if (tick && tick->HasState("Tick")) tick->Play("Tick");
    save.day = newDay;
    save.allowRest = false;
    // Supplies equal to the cost are enough; with fewer, the day still passes but nothing is
    // charged or healed.
    if (save.supplies >= Globals::SuppliesDayCost) {
        if (Status::AddHp) Status::AddHp(REST_HEAL);
        save.supplies -= Globals::SuppliesDayCost;
    }
    RefreshDailyComs(save);
    co_await WaitSeconds{NEW_DAY_SECONDS};
    if (GameManager* gm = GameManager::Instance.get()) {
        Handle<DayPassed> self(this);
        gm->FadeOutIn(
            [self]() -> Routine {
                if (!self) return Routine();
                return self->Close();
            },
            0);
    }
}

Routine DayPassed::Close() {
    co_await NextFrame{};
    gameObject()->SetActive(false);
}

void DayPassed::RefreshDailyComs(SaveData& saveData) {
    // Only missing ids are appended, so a list of just COM-03 becomes COM-03, COM-01, COM-04.
    for (const char* id : {"COM-01", "COM-03", "COM-04"})
        if (std::find(saveData.coms.begin(), saveData.coms.end(), id) == saveData.coms.end())
            saveData.coms.emplace_back(id);
}

} // namespace talom::game
