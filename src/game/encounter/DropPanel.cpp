/*
 * Runs the shared life of the drop panels; the highlight is put out on both enabling and
 * disabling.
 */
#include "game/encounter/DropPanel.h"

namespace talom::game {

void DropPanel::Awake() {
    if (!anim) anim = GetComponent<engine::Animator>();
}

void DropPanel::OnEnable() {
    Highlight(false);
    PublishHide();
}

void DropPanel::OnDisable() {
    Highlight(false);
}

void DropPanel::Highlight(bool val) {
    if (highlight) highlight->SetActive(val);
}

void DropPanel::HidePanel() {
    // With no "Hide" state there is no animation end to call Disable, so it is called directly.
    if (anim && anim->HasState("Hide"))
        anim->Play("Hide");
    else
        Disable();
}

void DropPanel::Disable() {
    gameObject()->SetActive(false);
}

} // namespace talom::game
