#include "game/encounter/TargetArea.h"

#include "game/encounter/DropPanel.h"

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
    if (DropPanel* panel = Panel()) panel->Highlight(val);
}

} // namespace talom::game
