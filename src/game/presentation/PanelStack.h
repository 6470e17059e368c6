#pragma once
// The panels open over a screen, oldest first: the one owner of the run's modal lock.
// A panel that covers the board opens only while no other does, nothing opens beneath the
// death panel or while the fader is up, and a panel put away by any path (its own toggle,
// the back key, the end of the run) gives the lock back.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Static.h"

#include <functional>
#include <vector>

namespace talom::game {

class PanelStack {
  public:
    // How an open panel stands among the others.
    enum class Kind {
        Covering,  // covers the board: holds the lock, refuses a second covering panel
        Over,      // sits over the screen without the lock (settings, a preview, the sell area)
        Final,     // the death panel: above everything, nothing opens while it is up
        Interrupt, // an event: opens over other panels (not the death panel or a fader), holds the lock
    };
    struct Entry {
        engine::Handle<engine::GameObject> panel;
        Kind kind = Kind::Covering;
        // What the back key does to it (the panel's own close, with its slide and sound);
        // empty: the back key leaves it alone.
        std::function<void()> back;
        // Puts it away at once and gives back what its opening took (menu icons, drop areas).
        std::function<void()> dismiss;
    };

    // True when a panel of this kind may open now.
    static bool CanOpen(Kind kind = Kind::Covering);
    // Puts `panel` on top; false (and nothing changes) when it may not open now. A panel
    // already open keeps its place.
    static bool Open(engine::GameObject* panel, Kind kind, std::function<void()> back,
                     std::function<void()> dismiss);
    // Opens the panel of `owner`'s object with two of its own operations as the back key's
    // and the dismissal's (an empty `back` leaves the key to it alone).
    template <class T> static bool OpenFor(T* owner, Kind kind, void (T::*back)(), void (T::*dismiss)()) {
        engine::Handle<T> self(owner);
        return Open(
            owner->gameObject(), kind,
            [self, back] {
                if (self && back) (self.get()->*back)();
            },
            [self, dismiss] {
                if (self) (self.get()->*dismiss)();
            });
    }
    // The panel is closing: it leaves the stack (its lock is free from now on).
    static void Close(const engine::GameObject* panel);
    static bool IsOpen(const engine::GameObject* panel);
    // A covering or final panel is open: the board takes no taps and no second panel opens.
    static bool Obstructed();
    // The death panel is up.
    static bool Final();
    // The topmost open panel, or null.
    static engine::GameObject* Top();
    // The back key: closes the topmost panel that answers it. False when nothing was open
    // (then the back key asks to quit); true when an open panel took the key, even one that
    // ignores it (the death panel, an event waiting for its answer).
    static bool Back();
    // Puts every open panel away at once, newest first (a death, a screen change).
    static void DismissAll();
    // How many panels are open (for tests and the bot).
    static int Count();

    // A fader is up: nothing opens beneath it. Set by the coordinator.
    static inline std::function<bool()> IsFading;

  private:
    // Forgets panels that went away without closing (destroyed or switched off).
    static void Prune();
    static std::vector<Entry>& Entries();
    // Panels closed but still sliding away: put away at once too when everything is.
    static std::vector<Entry>& Closing();
    static inline const bool registered = (engine::StaticRegistry::Register([] {
                                               Entries().clear();
                                               Closing().clear();
                                               IsFading = nullptr;
                                           }),
                                           true);
};

} // namespace talom::game
