#pragma once
// The money counter of a run; its label is the only store of the amount.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/ui/Text.h"

namespace talom::game {

class MoneyPanel : public engine::Component {
  public:
    static inline engine::Port<void(int)> SetMoney;
    static inline engine::Port<void(int)> AddMoney;
    static inline engine::Port<int()> GetMoney;

    engine::Text* money = nullptr;
    engine::AudioClip sfxAddMoney;

    void OnEnable() override;

  private:
    void _SetMoney(int amount);
    void _AddMoney(int amount);
    int _GetMoney() const;
};

} // namespace talom::game
