#include "game/screens/ReleaseNotes.h"

namespace talom::game {

using namespace engine;

void ReleaseNotes::Start() {
    if (!title) return;
    title->gameObject()->SetActive(false);
    StartCoroutine(ShowTitle());
}

Routine ReleaseNotes::ShowTitle() {
    co_await EndOfFrame{};
    if (title) title->gameObject()->SetActive(true);
}

void ReleaseNotes::OnPointerClick(const PointerEventData&) {
    gameObject()->SetActive(false);
}

} // namespace talom::game
