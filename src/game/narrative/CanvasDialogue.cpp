#include "game/narrative/CanvasDialogue.h"

#include "engine/core/Time.h"
#include "game/presentation/AudioManager.h"

namespace talom::game {

using namespace engine;

void CanvasDialogue::SetDialogue(const DialoguePtr& source, std::function<void()> onPreDialogue,
                                 std::function<void()> onPostDialogue) {
    if (!source) return;
    data = source->Clone();
    OnPreDialogue = std::move(onPreDialogue);
    OnPostDialogue = std::move(onPostDialogue);
    dialogueImages = data->dialogueImages;
    gameObject()->SetActive(true);
}

void CanvasDialogue::OnEnable() {
    idx = 0;
    // The action may put another dialogue on the panel; it is that one we read from.
    if (OnPreDialogue) {
        auto pre = OnPreDialogue;
        pre();
    }
    if (dialogue) dialogue->text = Line(0);
    CheckImage();
}

void CanvasDialogue::Update() {
    if (timePassed > PROCEED_DELAY && !allowProceed) {
        allowProceed = true;
        if (proceed) proceed->SetActive(true);
    }
    timePassed += Time::deltaTime;
}

void CanvasDialogue::OnPointerClick(const PointerEventData&) {
    if (!allowProceed) return;
    allowProceed = false;
    ++idx;
    if (proceed) proceed->SetActive(false);
    timePassed = 0;
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
    CheckImage();
    if (idx > LineCount() - 1) {
        if (OnPostDialogue) {
            auto post = OnPostDialogue;
            post();
        }
        gameObject()->SetActive(false);
        return;
    }
    if (dialogue) dialogue->text = Line(idx);
}

void CanvasDialogue::CheckImage() {
    if (!image) return;
    image->gameObject()->SetActive(false);
    for (auto it = dialogueImages.begin(); it != dialogueImages.end(); ++it) {
        if (it->index != idx) continue;
        image->sprite = it->sprite;
        image->gameObject()->SetActive(true);
        dialogueImages.erase(it);
        return;
    }
}

std::string CanvasDialogue::Line(int i) const {
    if (!data || i < 0 || i >= LineCount()) return {};
    return data->dialogues[i];
}

int CanvasDialogue::LineCount() const {
    return data ? static_cast<int>(data->dialogues.size()) : 0;
}

} // namespace talom::game
