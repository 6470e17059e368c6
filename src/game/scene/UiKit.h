#pragma once
// Small makers of scene objects for the scene builder: images, labels, buttons, panels.
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace talom::game {

// Layout helpers in canvas units. Positions are local to the parent's pivot.
class UiKit {
public:
    static engine::GameObject* Node(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                                    engine::Vec2 size);
    // A full-screen object whose children are placed in canvas coordinates, drawn on its own
    // layer unless `sortingOrder` is 0.
    static engine::GameObject* Screen(engine::GameObject* parent, const std::string& name, int sortingOrder);
    static engine::Image* Picture(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                                  engine::Vec2 size, const std::string& sprite,
                                  engine::Colour colour = engine::Colour::White(), bool raycast = false);
    static engine::Text* Label(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                               engine::Vec2 size, const std::string& text, float fontSize, engine::FontFace face,
                               engine::Colour colour, engine::TextAlign align = engine::TextAlign::MiddleCenter);
    // A slab button with a caption; `onClick` runs on a tap.
    static engine::Button* SlabButton(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                                      engine::Vec2 size, const std::string& caption, const std::string& sprite,
                                      std::function<void()> onClick);
    // A modal panel: a full-screen dimmed backdrop (which catches taps) and a window that
    // slides in from the bottom (0.3 s) and out by "SlideOut" (0.25 s), whose end calls
    // `onSlideOutEnd` with the panel; `onSlideInEnd` runs when it has arrived (or `extraDelay` later).
    struct Panel {
        engine::GameObject* root = nullptr;
        engine::GameObject* window = nullptr;
        engine::Animator* anim = nullptr;
    };
    static Panel ModalPanel(engine::GameObject* parent, const std::string& name, engine::Vec2 windowSize,
                            float windowY, std::function<void(engine::GameObject*)> onSlideOutEnd,
                            std::function<void(engine::GameObject*)> onSlideInEnd = {},
                            float extraDelay = 0);

    // Colours of the look.
    static constexpr engine::Colour Body() { return engine::Colour::FromHex(0xE8E4DC); }
    static constexpr engine::Colour Muted() { return engine::Colour::FromHex(0x9AA1A8); }
    static constexpr engine::Colour Red() { return engine::Colour::FromHex(0xD94848); }
    static constexpr engine::Colour Av() { return engine::Colour::FromHex(0x19A8DB); }
    static constexpr engine::Colour Money() { return engine::Colour::FromHex(0xFFCC9D); }
    static constexpr engine::Colour Reward() { return engine::Colour::FromHex(0xF2C94C); }
    static constexpr engine::Colour Success() { return engine::Colour::FromHex(0x4CC16B); }
};

} // namespace talom::game
