#include "game/encounter/SearchPanel.h"

#include "engine/core/Tween.h"
#include "engine/platform/Random.h"
#include "engine/ui/Theme.h"
#include "game/data/SOSearchable.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/CardSlot.h"
#include "game/screens/GameManager.h"

#include <string>

namespace talom::game {

using namespace engine;

namespace {
// The yellow of a search that came up empty.
constexpr Colour FOUND_NOTHING_COLOUR = Theme::REWARD;
} // namespace

void SearchPanel::Awake() {
    instanceId = gameObject()->GetInstanceID();
    IsSearching.Publish(this, [this] { return searching; });
}

void SearchPanel::Cancel() {
    Tween::Stop(std::to_string(instanceId) + "_fill");
    searching = false;
    searched = nullptr;
    gameObject()->SetActive(false);
}

void SearchPanel::Show(bool val, CardSlot* slot, std::shared_ptr<SOSearchable> container) {
    data = std::move(container);
    cardSlot = slot;
    if (!val || !data) {
        Cancel();
        return;
    }
    searched = slot ? slot->GetCard() : nullptr;
    searching = true;
    gameObject()->SetActive(true);
    if (imageCard) imageCard->sprite = data->Face();
    if (cardName) cardName->text = data->name;
    TweenProgress();
}

void SearchPanel::TweenProgress() {
    Handle<SearchPanel> self(this);
    if (progress) progress->fillAmount = 0;
    Tween::Start(
        std::to_string(instanceId) + "_fill", 0.0f, 1.0f, SEARCH_TIME, Ease::Linear,
        [self](float fill) {
            if (self && self->progress) self->progress->fillAmount = fill;
        },
        [self] {
            if (!self) return;
            self->searching = false;
            self->gameObject()->SetActive(false);
            self->SpawnNewCard();
        });
}

void SearchPanel::SpawnNewCard() {
    // The search ends into its own container's slot: if that card is no longer there, the
    // slot belongs to someone else now and is left alone.
    CardSlot* own = cardSlot.get();
    CardBoard* container = searched.get();
    searched = nullptr;
    if (!own || !container || own->GetCard() != container) return;
    if (PostSearch) PostSearch();
    if (!data) return;
    CardPtr candidate = data->GetCard();
    int roll = Random::Range(1, 101);
    // The slot may have gone with its screen while the search ran.
    CardSlot* slot = cardSlot.get();
    if (roll > data->spawnChance + data->spawnChanceBooster || !candidate) {
        if (GameManager::Instance && slot)
            GameManager::Instance->SpawnSlidingText(slot->gameObject(), "Found Nothing", FOUND_NOTHING_COLOUR,
                                                    60, 50);
        return;
    }
    if (Board::Spawn && slot) Board::Spawn(slot, candidate, true);
}

} // namespace talom::game
