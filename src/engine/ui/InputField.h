#pragma once
// A one-line text field: tap to focus, type, Return submits.
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

namespace talom::engine {

class InputField : public Component, public IPointerClickHandler {
  public:
    // The label showing the typed text, and the hint shown while it is empty.
    Text* textComponent = nullptr;
    Text* placeholder = nullptr;
    // At most this many characters (UTF-8 code points); 0 is no limit. Control characters
    // and malformed UTF-8 never get into the text.
    int characterLimit = 0;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onSubmit;

    const std::string& text() const { return value; }
    void SetText(const std::string& t);
    bool isFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // Shows the starting text (and the placeholder when it is empty).
    void Start() override;
    void Update() override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override;

    // True while some field has the keyboard (backends start and stop text input on it).
    static bool AnyFocused();

  private:
    void Refresh();
    std::string value;
    bool focused = false;
};

} // namespace talom::engine
