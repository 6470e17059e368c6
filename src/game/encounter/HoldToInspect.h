#pragma once
// A press held still on a board or trader slot opens the card's popup instead of tapping it.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/presentation/LongPress.h"

namespace talom::game {

class CardSlot;

// Sits beside the slot's tap handler on the same object: once the press has been held
// still long enough it takes the press over (no tap follows the release) and shows the
// face-up card there, with a zombie's rolled numbers. A face-down card keeps its secret.
class HoldToInspect : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
  public:
    CardSlot* cardSlot = nullptr;

    void Update() override;
    void OnDisable() override { longPress.End(); }
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData&) override { longPress.End(); }

  private:
    LongPress longPress;
};

} // namespace talom::game
