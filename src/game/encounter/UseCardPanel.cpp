/*
 * While a card is held, asks TargetCardUse every frame what it would do and shows the answer in
 * the hint; an empty answer leaves the previous text standing.
 */
#include "game/encounter/UseCardPanel.h"

#include "engine/ui/Theme.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/HandCards.h"
#include "game/encounter/TargetCardUse.h"

namespace talom::game {

void UseCardPanel::Update() {
    const CardHand* held = HandCards::cardDragging.get();
    if (!hint || !held) return;
    TargetCardUse::Outcome outcome = TargetCardUse::Predict(held->data);
    if (outcome.words.empty()) return;
    hint->text = outcome.words;
    hint->color = outcome.works ? engine::Theme::SUCCESS : engine::Theme::RED;
}

} // namespace talom::game
