#pragma once
// The playing field of a location: nine card slots, the deal, and the action listeners.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/ui/Image.h"
#include "game/data/SOCard.h"
#include "game/data/SOLevel.h"

#include <functional>
#include <utility>
#include <vector>

namespace talom::game {

class CardSlot;

// Deals the waves of the location and answers what the rest of the encounter asks.
class Board : public engine::Component {
  public:
    // All face-up zombies strike; the damage dealt.
    static inline engine::Port<int()> ZombiesAttack;
    // True when no card on the board is face down.
    static inline engine::Port<bool()> IsBoardSafe;
    // The location being played.
    static inline engine::Port<LevelPtr()> LevelData;
    // The board's slots, in order.
    static inline engine::Port<std::vector<CardSlot*>()> CardSlots;
    // Deals one card into a slot, face up or down.
    static inline engine::Port<void(CardSlot*, CardPtr, bool)> Spawn;

    // The board's background picture.
    engine::Image* background = nullptr;
    // The copy of the location being played.
    LevelPtr levelData;
    // The deal sound.
    engine::AudioClip sfxCardSpawn;
    // The last list dealt.
    CardList cards;
    std::vector<CardSlot*> cardSlots;
    // The card-view template, taken from the run coordinator when the board starts.
    std::function<engine::GameObject*(engine::GameObject*)> cardTemplate;

    // Adds a listener run after each settled player action (the zombie variants).
    static void Subscribe(const void* owner, std::function<void()> action);
    static void Unsubscribe(const void* owner);
    // Runs every listener in the order they subscribed.
    static void InvokeOnAction();
    static std::size_t ListenerCount() { return OnAction().size(); }

    void Awake() override;
    void OnEnable() override;

    // Deals a list (none: the location's next wave) into random free slots.
    void SpawnCards(const CardList* specificCards, bool forceFaceUp);
    // Fades every card on the board out.
    // The run ended: no deal waits and no variant acts any more.
    void EndRun();
    void RemoveCards();
    void SetBackground();

    // Deals one card into a slot (over whatever it holds).
    void _Spawn(CardSlot* slot, const CardPtr& definition, bool isFaceUp);
    std::vector<CardSlot*> GetCardSlots() const { return cardSlots; }
    bool IsBoardSafeToExit() const;
    int AllZombiesAttack();
    int GetFaceUpZombiesDamage();

  private:
    using Listeners = std::vector<std::pair<const void*, std::function<void()>>>;
    static Listeners& OnAction();
    static inline const bool listenersRegistered =
        (engine::StaticRegistry::Register([] { OnAction().clear(); }), true);
    engine::Routine StartRoutine();
    bool DecideFaceUp(const CardPtr& card, bool forceFaceUp) const;
};

} // namespace talom::game
