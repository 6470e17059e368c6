#pragma once
// A short message that floats away from a point and is gone after 0.7 s.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>

namespace talom::game {

// One floating text, made from its template for each message.
class TextSlideOut : public engine::Component {
  public:
    // The label, found on creation.
    engine::Text* textUI = nullptr;
    // How far the text travels, in canvas units (negative: downwards).
    int yDir = 100;

    static constexpr float DURATION = 0.7f;

    void Awake() override;
    void SetSize(float size);
    void SetColor(engine::Colour color);
    void SetYDirection(int value) { yDir = value; }
    void SetText(const std::string& text);
    // Floats the text up (or down) by yDir, then destroys it.
    void Animate();
};

} // namespace talom::game
