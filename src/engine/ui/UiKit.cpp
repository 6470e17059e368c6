/*
 * Builds the scene objects that screens are made of: bare nodes, images, labels, buttons,
 * full-canvas screens and sliding modal panels. The makers are layered: Node creates and places an
 * object, Rect, Picture and PlainLabel add one graphic to it, and the buttons and panels are put
 * together from those. Callers get a raw pointer to what was just made and may go on adjusting it
 * in place. ModalPanel goes furthest, as it also prepares the animator states that bring its
 * window in and take it out.
 */
#include "engine/ui/UiKit.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/DimWhenDisabled.h"
#include "engine/ui/Theme.h"

#include <algorithm>

namespace talom::engine {

GameObject* UiKit::Node(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Vec2 pivot) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().localPosition = {pos.x, pos.y, 0};
    o->transform().sizeDelta = size;
    o->transform().pivot = pivot;
    return o;
}

Image* UiKit::Rect(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Colour colour,
                   float radius) {
    auto* img = Node(parent, name, pos, size)->AddComponent<Image>();
    img->color = colour;
    img->cornerRadius = radius;
    return img;
}

Image* UiKit::Icon(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                   const std::string& sprite, Colour colour) {
    Image* img = Rect(parent, name, pos, size, colour);
    img->sprite = sprite;
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

Text* UiKit::PlainLabel(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                        const std::string& text, float fontSize, FontFace face, Colour colour,
                        TextAlign align) {
    auto* t = Node(parent, name, pos, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->font = face;
    t->alignment = align;
    t->color = colour;
    return t;
}

Image* UiKit::BorderedPanel(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Colour inner) {
    Image* border = Rect(parent, name, pos, size, Theme::BORDER, 24);
    // Taking 8 off each side length while staying centred leaves 4 units of border all round: a
    // 400 x 200 panel gets a 392 x 192 inside. The radius drops from 24 to 20 by the same 4, so
    // both corners curve round one centre.
    Image* inside = Rect(border->gameObject(), name + "Inner", {0, 0}, size - Vec2{8, 8}, inner, 20);
    // The inside covers nearly all of the border, so it must let taps through for them to land on
    // the image that is returned.
    inside->raycastTarget = false;
    return border;
}

Button* UiKit::FlatButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                          const std::string& caption, const std::string& icon) {
    Image* slab = Rect(parent, name, pos, size, Theme::SLAB, 20);
    auto* button = slab->gameObject()->AddComponent<Button>();
    // The whole slab fades while unusable (the dimmer drives the group's alpha).
    button->disabledColor = Colour::White();
    slab->gameObject()->AddComponent<CanvasGroup>();
    slab->gameObject()->AddComponent<DimWhenDisabled>();
    // An icon wins over a caption, which is then not drawn. It is a square of 0.6 of the slab's
    // height, so a slab 100 high gets a 60 x 60 icon. Neither child catches taps, which leaves
    // them to the slab with the button on it.
    if (!icon.empty())
        Icon(slab->gameObject(), name + "Icon", {0, 0}, {size.y * 0.6f, size.y * 0.6f}, icon, Theme::BODY);
    else
        PlainLabel(slab->gameObject(), name + "Label", {0, 4}, size, caption, 64, FontFace::Display);
    return button;
}

GameObject* UiKit::Screen(GameObject* parent, const std::string& name, int sortingOrder) {
    GameObject* o = GameObject::Create(name, parent);
    // Children are placed from their parent's pivot, so a pivot in the bottom-left corner makes
    // their positions plain canvas coordinates, with {540, 960} in the middle.
    o->transform().pivot = {0, 0};
    o->transform().sizeDelta = Theme::CANVAS;
    auto* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->overrideSorting = sortingOrder != 0;
    return o;
}

Image* UiKit::Picture(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                      const std::string& sprite, Colour colour, bool raycast) {
    GameObject* o = Node(parent, name, pos, size);
    auto* img = o->AddComponent<Image>();
    img->sprite = sprite;
    img->color = colour;
    img->raycastTarget = raycast;
    return img;
}

Text* UiKit::Label(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                   float fontSize, FontFace face, Colour colour, TextAlign align) {
    Text* t = PlainLabel(parent, name, pos, size, text, fontSize, face, colour, align);
    // The font size asked for becomes an upper limit: a caption of 56 may be drawn as small as 24
    // to fit.
    t->bestFit = true;
    t->minFontSize = Theme::MIN_SIZE;
    return t;
}

Button* UiKit::SlabButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                          const std::string& caption, const std::string& sprite,
                          std::function<void()> onClick) {
    Image* img = Picture(parent, name, pos, size, sprite, Colour::White(), true);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->pressedColor = Theme::PRESSED;
    // An empty function is not added, because calling an empty std::function throws.
    if (onClick) b->onClick.AddListener(std::move(onClick));
    if (!caption.empty())
        Label(img->gameObject(), "Caption", {0, 0}, size, caption, Theme::BUTTON_SIZE, FontFace::Display,
              Theme::BODY);
    return b;
}

UiKit::Panel UiKit::ModalPanel(GameObject* parent, const std::string& name, Vec2 windowSize, float windowY,
                               std::function<void(GameObject*)> onSlideOutEnd,
                               std::function<void(GameObject*)> onSlideInEnd, float extraDelay) {
    Panel p;
    p.root = Node(parent, name, Theme::CANVAS_CENTRE, Theme::CANVAS);
    auto* backdrop = p.root->AddComponent<Image>();
    backdrop->color = Theme::BACKDROP;
    backdrop->raycastTarget = true;
    // `windowY` counts from the bottom of the canvas, but the window hangs from the root's pivot
    // at the canvas centre, so 960 comes off: a `windowY` of 1060 is a local y of 100.
    Image* window = Picture(p.root, "Window", {0, windowY - Theme::CANVAS_CENTRE.y}, windowSize, "ui/panel");
    p.window = window->gameObject();
    p.anim = p.root->AddComponent<Animator>();
    Vec2 rest{0, windowY - Theme::CANVAS_CENTRE.y};
    // One full window height under the canvas edge. For a window 800 high the centre lies at -1760
    // and its top at -1360, well below the edge at -960.
    Vec2 below{0, -Theme::CANVAS_CENTRE.y - windowSize.y};
    // The slide takes 0.3 s; the state lasts `extraDelay` longer before its end event.
    AnimatorState in;
    in.name = "SlideIn";
    in.length = 0.3f + extraDelay;
    // The animation holds a handle and looks it up on each step, so a window destroyed in the
    // meantime is skipped.
    Handle<GameObject> w(p.window);
    // Copied out for the lambda, since `in` itself is moved into the animator below.
    float length = in.length;
    in.apply = [w, below, rest, length](float t) {
        // `t` is the fraction of the whole state, so `t * length` is in seconds. With an
        // `extraDelay` of 0.3 the length is 0.6 and `k` reaches 1 at half way; the minimum then
        // holds the window at rest.
        float k = std::min(t * length / 0.3f, 1.f);
        if (GameObject* o = w.get()) {
            Vec2 at = Vec2::Lerp(below, rest, Evaluate(Ease::CubicOut, k));
            o->transform().localPosition = {at.x, at.y, 0};
        }
    };
    Handle<GameObject> self(p.root);
    if (onSlideInEnd)
        in.events.emplace_back(in.length, [self, f = std::move(onSlideInEnd)] {
            if (self) f(self.get());
        });
    p.anim->AddState(std::move(in));
    AnimatorState out = Animator::Slide("SlideOut", p.window, rest, below, 0.25f, Ease::CubicIn);
    if (onSlideOutEnd)
        out.events.emplace_back(0.25f, [self, f = std::move(onSlideOutEnd)] {
            if (self) f(self.get());
        });
    p.anim->AddState(std::move(out));
    p.anim->defaultState = "SlideIn";
    // Built hidden: the panel stays unseen until its root is activated.
    p.root->SetActive(false);
    return p;
}

} // namespace talom::engine
