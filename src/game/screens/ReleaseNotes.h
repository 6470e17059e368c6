#pragma once
// What is new in this version, shown over the title screen at start; a tap closes it.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

namespace talom::game {

class ReleaseNotes : public engine::Component, public engine::IPointerClickHandler {
  public:
    // The heading; laid out a frame after the panel, so it shows from the end of the first frame.
    engine::Text* title = nullptr;

    void Start() override;
    void OnPointerClick(const engine::PointerEventData& e) override;

  private:
    engine::Routine ShowTitle();
};

} // namespace talom::game
