#pragma once
// The container search panel's ports as the board reaches them. The search fills them in.
#include "engine/core/Static.h"

#include <functional>
#include <memory>

namespace talom::game {

class CardSlot;
class SOSearchable;

class SearchPanel {
public:
    // Opens (true) or closes the search of a container lying in a slot.
    static inline engine::Port<void(bool, CardSlot*, std::shared_ptr<SOSearchable>)> Show;
    // Run when the search ends: the slot that was searched empties itself.
    static inline std::function<void()> PostSearch;

private:
    static inline const bool registered =
        (engine::StaticRegistry::Register([] { PostSearch = nullptr; }), true);
};

} // namespace talom::game
