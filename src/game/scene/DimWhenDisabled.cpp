/*
 * On every update, sets the CanvasGroup's alpha from whether the Button on the same object is
 * interactable, and does nothing when either component is missing.
 */
#include "game/scene/DimWhenDisabled.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace talom::app {

void DimWhenDisabled::Update() {
    auto* button = GetComponent<engine::Button>();
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!button || !group) return;
    group->alpha = button->interactable() ? 1.f : disabledAlpha;
}

} // namespace talom::app
