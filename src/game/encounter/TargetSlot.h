#pragma once
// The drop target over a board slot: weapons on zombies, toolboxes on containers, and taps.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

#include <string>

namespace talom::game {

class CardSlot;

// Marks itself while a held card is over its slot and resolves the drop on release.
class TargetSlot : public engine::Component,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler,
                   public engine::IPointerClickHandler {
  public:
    CardSlot* cardSlot = nullptr;
    bool isTargeted = false;

    void Update() override;
    // A hidden target forgets its mark, so it cannot resolve a later release by mistake.
    void OnDisable() override;
    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnPointerClick(const engine::PointerEventData& e) override;
    // Applies the held card to the slot's card.
    void ResolveTarget();

  private:
    engine::Routine MarkAtEndOfFrame(bool val);
    // Lights the slot and shows the preview of the held card's drop (or puts both out).
    void ShowAim(bool val);
    // A drop that would do nothing: the reason floats up from the card, the card goes back.
    void Refuse(class CardBoard* board, const std::string& reason);
    // A weapon (or anything) dropped on a zombie.
    void HitZombie(class CardBoard* zombie, class CardHand* held);
    // A toolbox dropped on a locked container.
    void OpenContainer(class CardBoard* container, class CardHand* held);
};

} // namespace talom::game
