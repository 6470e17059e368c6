#pragma once
// The radio panel: one entry per request the save record lists, in its order; a tap
// outside the entries slides the panel out.
#include "engine/core/Component.h"
#include "engine/ui/Animator.h"
#include "engine/ui/PointerEvents.h"

#include <functional>

namespace talom::game {

class HomeComs : public engine::Component, public engine::IPointerClickHandler {
  public:
    using Prefab = std::function<engine::GameObject*(engine::GameObject*)>;

    // Makes one list entry (carrying a ComRequest) under the given parent.
    Prefab requestPanelTemplate;
    // Parent of the entries; they stack down from its top.
    engine::GameObject* requestsPanel = nullptr;
    engine::Animator* anim = nullptr;
    // Distance between the centres of two entries.
    float entrySpacing = 190;

    void Awake() override;
    void OnEnable() override;
    void OnPointerClick(const engine::PointerEventData& e) override;

    // Rebuilds the list from the save record's `coms`.
    void RefreshComs();
    // The end of "SlideOut".
    void Disable();
};

} // namespace talom::game
