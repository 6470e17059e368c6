#pragma once
// The use area: heals, syringes and explosives are dropped here.
#include "engine/core/Static.h"
#include "engine/ui/Text.h"
#include "game/encounter/DropPanel.h"

#include <string>

namespace talom::game {

class CardHand;

class UseCardPanel : public DropPanel {
  public:
    static inline engine::Port<void()> Hide;
    // The line under the area: what the held card would do if dropped now ("+2 HP",
    // "Health is full"), in green when it works and red when it would do nothing.
    engine::Text* hint = nullptr;

    void Update() override;

  protected:
    void PublishHide() override {
        Hide = [this] { HidePanel(); };
    }
};

} // namespace talom::game
