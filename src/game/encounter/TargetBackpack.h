#pragma once
// The drop target over the backpack (or home storage) panel: stores the held card.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Theme.h"

namespace talom::game {

// Lights the panel's background while a held card is over it; the release hides this
// target (the card's drag ends), and that is when the card is stored.
class TargetBackpack : public engine::Component,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler {
  public:
    engine::Image* backpackBG = nullptr;
    engine::Colour backpackBGActive = engine::Theme::BORDER;
    engine::Colour backpackBGIdle = engine::Theme::PANEL.WithAlpha(engine::Theme::PANEL_ALPHA);
    bool isTargeted = false;

    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnDisable() override;
};

} // namespace talom::game
