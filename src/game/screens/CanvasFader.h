#pragma once
// The full-screen black fader of every screen change.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

#include <functional>

namespace talom::game {

// Fades to black, runs the change routine while the screen is black, fades back in.
class CanvasFader : public engine::Component {
  public:
    static constexpr float DEFAULT_FADE_DUR = 1.0f;

    engine::Image* panel = nullptr;
    bool isFadingIn = false;
    // Fade back in by itself after the fade-out.
    bool autoFadeIn = false;
    // Seconds of each half.
    float dur = DEFAULT_FADE_DUR;
    // Makes the routine to run while the screen is black (or none).
    std::function<engine::Routine()> OnFadeOut;

    void FadeOutIn(std::function<engine::Routine()> onFadeOut, float duration);
    void FadeOut(float duration);
    void FadeIn(float duration);
    // The fade's progress and completion.
    void Fade(engine::Colour colour);
    void Done();

  private:
    void StartFadeOut();
    engine::Routine RunChangeThenFadeIn(std::function<engine::Routine()> change);
    std::string Key() const;
};

} // namespace talom::game
