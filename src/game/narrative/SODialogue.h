#pragma once
// A dialogue: lines shown one at a time, pictures at some lines, and an optional
// behaviour run before and after. Loaded from the content with the card data.
// Minimal form made with the card data; the dialogue player completes it (binding the
// behaviour named in `dialogueAction` on creation and on every copy).
#include "game/home/ICom.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace talom::game {

// A picture shown with one line (counted from 0).
struct DialogueImage {
    int index = 0;
    std::string sprite;
};

class SODialogue {
  public:
    // Identifier by which Database::GetDialogue finds it ("D-03").
    std::string id;
    // Name of the behaviour run before and after the dialogue; empty for none.
    std::string dialogueAction;
    // Pictures at given lines.
    std::vector<DialogueImage> dialogueImages;
    // The lines, in the order shown; never empty in shipped content.
    std::vector<std::string> dialogues;
    // The behaviour made from `dialogueAction`; empty when there is none.
    std::shared_ptr<ICom> action;

    // Calls the behaviour's PreDialogue, or an empty action when there is no behaviour.
    std::function<void()> GetPreDialogueAction() const {
        if (!action) return {};
        return [a = action] { a->PreDialogue(); };
    }
    // Calls the behaviour's PostDialogue, or an empty action when there is no behaviour.
    std::function<void()> GetPostDialogueAction() const {
        if (!action) return {};
        return [a = action] { a->PostDialogue(); };
    }
};

using DialoguePtr = std::shared_ptr<SODialogue>;

} // namespace talom::game
