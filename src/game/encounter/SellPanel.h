#pragma once
// The sell area at the trader, with the price the held card fetches.
#include "engine/core/Static.h"
#include "engine/ui/Text.h"
#include "game/encounter/DropPanel.h"

namespace talom::game {

class SellPanel : public DropPanel {
  public:
    static inline engine::Port<void()> Hide;

    engine::Text* sellPrice = nullptr;

    void SetSellPrice(int price);

  protected:
    void PublishHide() override {
        Hide = [this] { HidePanel(); };
    }
};

} // namespace talom::game
