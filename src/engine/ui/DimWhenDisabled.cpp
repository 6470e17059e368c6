/*
 * Each update sets the CanvasGroup's alpha from the Button's own flag, without regard to groups
 * above it.
 */
#include "engine/ui/DimWhenDisabled.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace talom::engine {

void DimWhenDisabled::Update() {
    auto* button = GetComponent<Button>();
    auto* group = GetComponent<CanvasGroup>();
    if (!button || !group) return;
    group->alpha = button->interactable() ? 1.f : disabledAlpha;
}

} // namespace talom::engine
