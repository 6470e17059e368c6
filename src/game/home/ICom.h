#pragma once
// The behaviour a dialogue runs before its first line and after its last.
// Minimal declaration made with the card data (what dialogues need); the radio
// requests complete it (its `dialogue` property and the behaviours themselves).

namespace talom::game {

class ICom {
  public:
    virtual ~ICom() = default;
    virtual void PreDialogue() = 0;
    virtual void PostDialogue() = 0;
};

} // namespace talom::game
