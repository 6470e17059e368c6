#include "game/encounter/TargetArea.h"

#include "engine/core/Input.h"
#include "game/encounter/DropPanel.h"
#include "game/encounter/HandCards.h"

namespace talom::game {

void TargetArea::OnPointerEnter(const engine::PointerEventData&) {
    StartCoroutine(MarkAtEndOfFrame(true));
}

void TargetArea::OnPointerExit(const engine::PointerEventData&) {
    StartCoroutine(MarkAtEndOfFrame(false));
}

engine::Routine TargetArea::MarkAtEndOfFrame(bool val) {
    co_await engine::EndOfFrame{};
    isTargeted = val;
    // The light says "let go here": only a held card lights the area, and a release (which
    // drops the card) puts the light out even while the pointer stays over the area.
    bool lit = val && HandCards::cardDragging && !engine::Input::GetPointerUp();
    if (DropPanel* panel = Panel()) panel->Highlight(lit);
}

void TargetArea::PutLightOut() {
    if (DropPanel* panel = Panel()) panel->Highlight(false);
}

} // namespace talom::game
