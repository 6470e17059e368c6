#pragma once
// What the use, discard and sell targets share: marking one frame after the pointer.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace talom::game {

class DropPanel;

// A drop area's target: marks itself at the end of the frame the pointer enters or
// leaves, lights its panel, and resolves on the release.
class TargetArea : public engine::Component,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler {
  public:
    bool isTargeted = false;

    // A hidden target forgets its mark, so it cannot resolve a later release by mistake.
    void OnDisable() override { isTargeted = false; }
    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;

  protected:
    virtual DropPanel* Panel() const = 0;
    // Unlights the panel (a release ends the light whatever it dropped).
    void PutLightOut();

  private:
    engine::Routine MarkAtEndOfFrame(bool val);
};

} // namespace talom::game
