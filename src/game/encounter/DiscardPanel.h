#pragma once
// The discard area of discard mode.
#include "engine/core/Static.h"
#include "game/encounter/DropPanel.h"

namespace talom::game {

class DiscardPanel : public DropPanel {
  public:
    static inline engine::Port<void()> Hide;

    // Ends discard mode: the menu comes back, then the panel goes.
    void Disable() override;

  protected:
    void PublishHide() override {
        Hide = [this] { HidePanel(); };
    }
};

} // namespace talom::game
