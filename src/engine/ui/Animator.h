#pragma once
// Named animation states built in code ("SlideIn", "SlideOut", "Hide") that drive a panel
// and fire events at set times; "SlideOut" and "Hide" end by calling the panel's Disable.
#include "engine/core/Component.h"
#include "engine/core/Tween.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace talom::engine {

struct AnimatorState {
    std::string name;
    float length = 0.3f;
    bool loop = false;
    // Applies the state at a point of its timeline, 0..1.
    std::function<void(float t)> apply;
    // Events at times in seconds from the state's start (an event at `length` fires at the end;
    // a looping state fires them again on every lap).
    std::vector<std::pair<float, std::function<void()>>> events;
};

class Animator : public Component {
  public:
    void AddState(AnimatorState state);
    // Plays a state from its start; an unknown name does nothing.
    void Play(const std::string& name);
    bool HasState(const std::string& name) const { return states.count(name) != 0; }
    const std::string& currentState() const { return current; }
    bool IsPlaying() const { return playing; }
    // The state played each time the object becomes active (empty for none).
    std::string defaultState;

    // Plays the default state (when there is one).
    void OnEnable() override;
    // A panel switched off forgets the state it was playing.
    void OnDisable() override;
    void Update() override;

    // Common states. Slides move the object's local position; fades drive a CanvasGroup on it.
    static AnimatorState Slide(const std::string& name, GameObject* target, Vec2 from, Vec2 to, float seconds,
                               Ease ease);
    static AnimatorState Fade(const std::string& name, GameObject* target, float from, float to,
                              float seconds, Ease ease);
    static AnimatorState Scale(const std::string& name, GameObject* target, float from, float to,
                               float seconds, Ease ease);

  private:
    void Advance(float dt);
    // Fires the current state's events due by `time`; false when one of them played another
    // state or switched the animator off.
    bool FireEventsUpTo(float time);
    unsigned playId = 0; // grows with every Play, so callbacks can tell they were replaced
    std::map<std::string, AnimatorState> states;
    std::string current;
    float elapsed = 0;
    bool playing = false;
    std::size_t nextEvent = 0;
};

} // namespace talom::engine
