#pragma once
// The primary pointer and the keyboard, sampled once a frame. Backends and the test
// driver queue raw events; the engine applies them at the start of the next tick.
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace talom::engine {

// Keys the game reads. Letters and digits use their lower-case ASCII codes.
enum class Key : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27, // the phone's back key
    Space = 32,
    Delete = 127,
    Left = 1000,
    Right,
    Up,
    Down,
    Home,
    End,
    F11,
};
constexpr Key KeyFromChar(char c) {
    return static_cast<Key>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// One raw input event, in canvas units.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, FocusLost, FocusGained };
    Kind kind;
    Vec2 position;
    Key key = Key::None;
    std::string text;

    bool operator==(const InputEvent&) const = default;
};

class Input {
  public:
    // True in the frame the primary pointer was released.
    static bool GetPointerUp() { return pointerUpThisFrame; }
    // True in the frame the primary pointer went down.
    static bool GetPointerDown() { return pointerDownThisFrame; }
    // True while the primary pointer is held.
    static bool GetPointer() { return pointerHeld; }
    // Where the pointer is, in canvas units.
    static Vec2 pointerPosition() { return position; }
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    static bool GetKey(Key k);
    // Text typed this frame.
    static const std::string& inputString() { return typed; }

    // Queued by a backend or the test driver; applied at the start of the next tick.
    static void Queue(InputEvent e) { queue.push_back(std::move(e)); }
    static void QueuePointerDown(Vec2 p) { Queue({InputEvent::Kind::PointerDown, p, Key::None, {}}); }
    static void QueuePointerMove(Vec2 p) { Queue({InputEvent::Kind::PointerMove, p, Key::None, {}}); }
    static void QueuePointerUp(Vec2 p) { Queue({InputEvent::Kind::PointerUp, p, Key::None, {}}); }
    static void QueueKeyDown(Key k) { Queue({InputEvent::Kind::KeyDown, {}, k, {}}); }
    static void QueueKeyUp(Key k) { Queue({InputEvent::Kind::KeyUp, {}, k, {}}); }
    static void QueueText(const std::string& t) { Queue({InputEvent::Kind::Text, {}, Key::None, t}); }
    static bool HasQueued() { return !queue.empty(); }
    // Takes every queued event out, unapplied (a replay's window reads its own keys so).
    static std::vector<InputEvent> TakeQueued() {
        std::vector<InputEvent> out;
        out.swap(queue);
        return out;
    }
    // Takes the window's focus events out of the queue: the last one says whether the
    // window has the focus now (true), lost it (false), or nothing when none came.
    static std::optional<bool> TakeFocusChange();

    // Engine use: starts a frame, taking the queued events.
    static std::vector<InputEvent> BeginFrame();
    // Engine use: applies one event to the sampled state.
    static void Apply(const InputEvent& e);
    static void Reset();

  private:
    static inline std::vector<InputEvent> queue;
    static inline bool pointerUpThisFrame = false, pointerDownThisFrame = false, pointerHeld = false;
    static inline Vec2 position;
    static inline std::vector<Key> keysDown, keysUp, keysHeld;
    static inline std::string typed;
};

} // namespace talom::engine
