#pragma once
// The player's hit points and action value: two bars, a numbers panel and their ports.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

#include <array>

namespace talom::game {

class EKG;
class SaveData;

// Owns HP and AV, keeps them in the live save record and opens the death panel at 0 HP.
class Status : public engine::Component, public engine::IPointerClickHandler {
  public:
    // {HP, AV, armour}.
    static inline engine::Port<std::array<int, 3>()> GetStats;
    // Adds to HP (negative hurts); the new HP.
    static inline engine::Port<int(int)> AddHp;
    // Adds to AV (negative charges); the new AV, -1 when the charge could not be paid.
    static inline engine::Port<int(int)> AddAv;
    // {most HP, most AV}: how far a heal or a syringe can raise them.
    static inline engine::Port<std::array<int, 2>()> GetLimits;
    // Floats a change of HP (or AV) over the status.
    static inline engine::Port<void(int value, bool isHP)> ShowSlidingValue;

    EKG* ekg = nullptr;
    engine::Image* hpBar = nullptr;
    engine::Image* avBar = nullptr;
    // The numbers written on the bars ("16 / 20").
    engine::Text* hpNumbers = nullptr;
    engine::Text* avNumbers = nullptr;
    engine::GameObject* valuesPanel = nullptr;
    engine::Text* textValues = nullptr;
    int maxHP = 20;
    int hp = 0;
    int maxAV = 20;
    int av = 0;
    int maxArmor = 10;
    int armor = 0;
    SaveData* saveData = nullptr;
    // The K and L keys change HP: only in a game started with --debug.
    static inline bool debugKeys = false;

    void OnEnable() override;
    void Update() override;
    void OnPointerClick(const engine::PointerEventData& e) override;

    int AddHP(int value);
    int AddAV(int value);
    void SetHP(int value);
    void SetAV(int value);
    void UpdateStatValues();
    void SpawnSlidingValue(int value, bool isHP);
    std::array<int, 3> _GetStats() const { return {hp, av, armor}; }

  private:
    engine::Routine StartRoutine();
    void TweenValue(engine::Image* bar, float to);
    static inline const bool registered = (engine::StaticRegistry::Register([] { debugKeys = false; }), true);
};

} // namespace talom::game
