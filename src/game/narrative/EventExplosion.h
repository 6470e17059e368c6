#pragma once
// The event behaviour of an explosion nearby: its outcome texts and what each option does.
#include "game/narrative/IEvent.h"

#include <memory>

namespace talom::game {

class EventExplosion : public IEvent {
  public:
    // Outcome texts: a for option 1, b for 2, c for 3, d for 4; numbered ones are endings.
    std::string a, b, c, d;

    void Option1() override;
    void Option2() override;
    void Option3() override;
    void Option4() override;
    std::vector<std::pair<const char*, std::string*>> Texts() override;
};

} // namespace talom::game
