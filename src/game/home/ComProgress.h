#pragma once
// The radio's progress report: the days survived and the zombies killed so far, filled
// into the "<scriptable>" lines of a fresh copy of its dialogue at every answer.
#include "game/home/ICom.h"
#include "game/narrative/SODialogue.h"

namespace talom::game {

class ComProgress : public ICom {
  public:
    // The copy with the numbers filled in, shown in place of the plain one.
    DialoguePtr curDialogue;

    void PreDialogue() override;
    void PostDialogue() override {}

    // The line a report text replaces.
    static constexpr const char* PLACEHOLDER = "<scriptable>";
};

} // namespace talom::game
