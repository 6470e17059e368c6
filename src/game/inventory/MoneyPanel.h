#pragma once
// The money counter's ports as the encounter reaches them. The money panel fills them in.
#include "engine/core/Static.h"

namespace talom::game {

class MoneyPanel {
public:
    static inline engine::Port<void(int)> AddMoney;
    static inline engine::Port<int()> GetMoney;
    static inline engine::Port<void(int)> SetMoney;
};

} // namespace talom::game
