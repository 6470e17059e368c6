#pragma once
// A dialogue: lines shown one at a time, pictures at some lines, and an optional
// behaviour run before and after. Loaded from the content with the card data; the
// dialogue panel and the callers that change a dialogue work on copies (Clone).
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

class SODialogue : public std::enable_shared_from_this<SODialogue> {
  public:
    SODialogue() = default;
    // A copy carries the same fields; Clone also tells the behaviour about the new copy.
    // A copy is a new object, owned afresh: its enable_shared_from_this is not copied.
    // NOLINTBEGIN(bugprone-copy-constructor-init)
    SODialogue(const SODialogue& other)
        : std::enable_shared_from_this<SODialogue>(), id(other.id), dialogueAction(other.dialogueAction),
          dialogueImages(other.dialogueImages), dialogues(other.dialogues), action(other.action) {}
    // NOLINTEND(bugprone-copy-constructor-init)
    SODialogue& operator=(const SODialogue&) = delete;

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

    // A copy with the same fields whose behaviour now serves the copy, as a freshly
    // created dialogue would: the behaviour always points at the latest copy.
    std::shared_ptr<SODialogue> Clone() const {
        auto copy = std::make_shared<SODialogue>(*this);
        copy->BindAction();
        return copy;
    }
    // The creation step: the behaviour learns which dialogue it serves. Run by the loader
    // for the authored dialogue and by Clone for every copy.
    void BindAction() {
        if (action) action->dialogue = weak_from_this();
    }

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
