#pragma once
// The one way to the guided first run. Every part of a run that the lessons follow tells
// `Lessons` of its moment; the tutorial listens while its lessons run and stops listening
// when they end or it goes away. A moment told while nobody listens is ignored, and
// `Lessons::Running` is the question "is the tutorial holding the game?".
//
// It sits under everything in the game (the waves, the upload, the menu, the board, the
// backpack all tell it), so it knows nothing of the tutorial itself.
#include "engine/core/Handle.h"
#include "engine/core/Static.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace talom::game {

// The moments of a run the lessons follow.
enum class LessonMoment {
    CardFlip,          // a board card has finished turning face up
    CardAcquire,       // a tapped face-up card has gone into the hand
    TargetResolve,     // a hand card dropped on a board card has been resolved
    CardUse,           // a hand card has been used on the player
    ToggleBackpack,    // the backpack was opened or closed
    BackpackSlotTap,   // a backpack slot was tapped to move its card to the hand
    BackpackAddToSlot, // a card was stored in a free backpack slot
    Exit,              // the player used the exit and leaving was allowed
    LevelFinish,       // using the exit has finished the location
    LevelFinishTap,    // the player closed the rewards of the finished location
};

class Lessons {
  public:
    virtual ~Lessons() = default;

    // A wave of the tutorial location is being dealt (1 for the first).
    virtual void OnWave(int wave) = 0;
    virtual void OnMoment(LessonMoment moment) = 0;

    // Tells the listening lessons; nothing happens when none listen.
    static void Wave(int wave) {
        if (Lessons* l = slot.get()) l->OnWave(wave);
    }
    static void Notify(LessonMoment moment) {
        if (Lessons* l = slot.get()) l->OnMoment(moment);
    }
    // True while lessons listen: the tutorial holds the menu, the exit and the upload.
    static bool Running() { return slot.get() != nullptr; }

    // `listener` hears every moment from now on, in place of any listener before it. A
    // listener that is an engine object is heard only while it lives: a destroyed one
    // reads as gone even if it never said so.
    template <class T> static void Listen(T* listener) {
        std::weak_ptr<void> life;
        if constexpr (std::is_base_of_v<engine::Object, T>)
            if (listener) life = static_cast<const engine::Object*>(listener)->LifeToken();
        slot.Set(listener, std::move(life), std::is_base_of_v<engine::Object, T>);
    }
    // `listener` stops listening; another that took its place keeps listening.
    static void StopListening(const Lessons* listener) {
        if (slot.get() == listener) slot.Set(nullptr, {}, false);
    }

    // The ids of the tutorial's lines in the content, in the order it says them.
    static const std::vector<std::string>& DialogueIds() {
        static const std::vector<std::string> ids = {"D-T01", "D-T02", "D-T03", "D-T04", "D-T05", "D-T06",
                                                     "D-T07", "D-T08", "D-T09", "D-T10", "D-T11", "D-T12",
                                                     "D-T13", "D-T14", "D-T15", "D-T16", "D-T17"};
        return ids;
    }

  private:
    // The one listener; cleared when the scene is torn down.
    class Slot {
      public:
        Slot() {
            engine::StaticRegistry::Register([this] { Set(nullptr, {}, false); });
        }
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        void Set(Lessons* l, std::weak_ptr<void> token, bool tracked) {
            listener = l;
            life = std::move(token);
            mortal = tracked;
        }
        Lessons* get() const { return mortal && life.expired() ? nullptr : listener; }

      private:
        Lessons* listener = nullptr;
        std::weak_ptr<void> life;
        bool mortal = false;
    };
    static inline Slot slot;
};

} // namespace talom::game
