#pragma once
// The name entry: the player types a name of at least four characters; it becomes the
// record's name and the front of the player's id, and the record is written.
#include "engine/core/Component.h"
#include "engine/ui/Animator.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <string>

namespace talom::game {

class InputNamePanel : public engine::Component {
  public:
    // The shortest name taken, in characters.
    static constexpr int MIN_NAME_LENGTH = 4;

    engine::InputField* inputField = nullptr;
    // Shown when the name is refused.
    engine::Text* error = nullptr;
    // Found on creation; has the state "SlideOut".
    engine::Animator* anim = nullptr;
    // The error label's wording for a short name, and for a name that could not be saved.
    std::string tooShortMessage = "A name needs at least 4 characters.";
    std::string saveFailedMessage =
        "Your name could not be saved. Free some space on the device and try again.";

    void Awake() override;
    // The keyboard goes to the field as soon as the panel opens.
    void OnEnable() override;

    // The submit button (and Return in the field): checks and stores the name.
    void Submit();
    // The end of "SlideOut".
    void Disable();

    // The number of characters (UTF-8 code points) of a text.
    static int CharacterCount(const std::string& text);

  private:
    void ShowError(const std::string& message);
};

} // namespace talom::game
