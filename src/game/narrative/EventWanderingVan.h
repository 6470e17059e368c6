#pragma once
// The event behaviour of a wandering van: its outcome texts and what each option does.
#include "game/data/SOTrader.h"
#include "game/narrative/IEvent.h"

#include <memory>

namespace talom::game {

class EventWanderingVan : public IEvent {
  public:
    // The stock of the trader the van opens.
    std::shared_ptr<SOTrader> dataTrader;
    // Outcome texts: a for option 1, b for 2, c for 3, d for 4; numbered ones are endings.
    std::string a, b, c, d;

    void Option1() override;
    void Option2() override;
    void Option3() override;
    void Option4() override;
    std::vector<std::pair<const char*, std::string*>> Texts() override;
};

} // namespace talom::game
