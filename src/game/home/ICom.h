#pragma once
// The behaviour a dialogue runs before its first line and after its last.
// Minimal declaration made with the card data (what dialogues need); the radio
// requests complete it (its `dialogue` property and the behaviours themselves).

#include <memory>

namespace talom::game {

class SODialogue;

class ICom {
  public:
    virtual ~ICom() = default;
    // The dialogue copy this behaviour serves: the copy made last (set by the dialogue).
    std::weak_ptr<SODialogue> dialogue;
    virtual void PreDialogue() = 0;
    virtual void PostDialogue() = 0;
};

} // namespace talom::game
