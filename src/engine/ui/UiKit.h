#pragma once
// Small makers of scene objects for every screen: nodes, rectangles, pictures, labels,
// buttons, panels. The look they use is the theme's (engine/ui/Theme.h).
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

#include <functional>
#include <string>

namespace talom::engine {

// Layout helpers in canvas units. Positions are local to the parent's pivot.
class UiKit {
  public:
    static GameObject* Node(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                            Vec2 pivot = {0.5f, 0.5f});
    // A plain rectangle of one colour, with rounded corners when `radius` is set.
    static Image* Rect(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Colour colour,
                       float radius = 0);
    // A sprite kept in its proportions that lets taps through (an icon on a button or a row).
    static Image* Icon(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                       const std::string& sprite, Colour colour = Colour::White());
    // A label at its one size (Label shrinks its text to fit instead).
    static Text* PlainLabel(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                            const std::string& text, float fontSize, FontFace face = FontFace::Body,
                            Colour colour = Theme::BODY, TextAlign align = TextAlign::MiddleCenter);
    // A panel drawn without a sprite: the border colour with the panel inset by 4 inside it
    // (`inner` is the inside's colour); returns the border.
    static Image* BorderedPanel(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                                Colour inner = Theme::PANEL);
    // A flat slab button with a caption in the display face, or an icon when `icon` is set;
    // the whole slab fades while it cannot be used.
    static Button* FlatButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                              const std::string& caption, const std::string& icon = "");
    // A full-screen object whose children are placed in canvas coordinates, drawn on its own
    // layer unless `sortingOrder` is 0.
    static GameObject* Screen(GameObject* parent, const std::string& name, int sortingOrder);
    static Image* Picture(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                          const std::string& sprite, Colour colour = Colour::White(), bool raycast = false);
    static Text* Label(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                       const std::string& text, float fontSize, FontFace face, Colour colour,
                       TextAlign align = TextAlign::MiddleCenter);
    // A slab button with a caption; `onClick` runs on a tap.
    static Button* SlabButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                              const std::string& caption, const std::string& sprite,
                              std::function<void()> onClick);
    // A modal panel: a full-screen dimmed backdrop (which catches taps) and a window that
    // slides in from the bottom (0.3 s) and out by "SlideOut" (0.25 s), whose end calls
    // `onSlideOutEnd` with the panel; `onSlideInEnd` runs when it has arrived (or `extraDelay` later).
    struct Panel {
        GameObject* root = nullptr;
        GameObject* window = nullptr;
        Animator* anim = nullptr;
    };
    static Panel ModalPanel(GameObject* parent, const std::string& name, Vec2 windowSize, float windowY,
                            std::function<void(GameObject*)> onSlideOutEnd,
                            std::function<void(GameObject*)> onSlideInEnd = {}, float extraDelay = 0);
};

} // namespace talom::engine
