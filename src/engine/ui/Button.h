#pragma once
// Buttons: a tap target with a press state that calls its listeners on click.
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace talom::engine {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
  public:
    // Called on a click while interactable.
    Event<> onClick;
    // The graphic tinted by the press and disabled states (the graphic on the same object by
    // default). The tint multiplies the graphic's own colour, so a red button pressed stays red.
    Graphic* targetGraphic = nullptr;
    Colour normalColor = Colour::White();
    Colour pressedColor{0.85f, 0.85f, 0.85f, 1};
    Colour disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactableFlag; }
    void SetInteractable(bool value);
    // Interactable and not under a canvas group that forbids interaction.
    bool IsInteractable() const;

    void Awake() override;
    // Keeps the tint in step with canvas groups switched on or off above the button.
    void Update() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

  private:
    // Tints the target graphic for the current state; `findTarget` looks for a graphic
    // added to the object after the button (not done every frame).
    void ApplyTint(bool findTarget = true);
    bool interactableFlag = true;
    bool pressedState = false;
    Graphic* targetSeen = nullptr; // the target graphic the handle below watches
    Handle<Graphic> targetHandle;
};

} // namespace talom::engine
