#pragma once
// The use area: heals, syringes and explosives are dropped here.
#include "engine/core/Static.h"
#include "game/encounter/DropPanel.h"

namespace talom::game {

class UseCardPanel : public DropPanel {
  public:
    static inline engine::Port<void()> Hide;

  protected:
    void PublishHide() override {
        Hide = [this] { HidePanel(); };
    }
};

} // namespace talom::game
