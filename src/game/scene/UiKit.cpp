/*
 * Builds interface objects in code, from plain nodes up to a sliding modal panel. Node sets the
 * position and size, Picture and Label add a component to it, and SlabButton and ModalPanel are
 * put together from those. Each new object hangs under the given parent, and the returned pointer
 * lets the caller adjust it further.
 */
#include "game/scene/UiKit.h"

#include "engine/ui/Canvas.h"

#include <algorithm>

namespace talom::game {

using namespace engine;

GameObject* UiKit::Node(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().localPosition = {pos.x, pos.y, 0};
    o->transform().sizeDelta = size;
    return o;
}

GameObject* UiKit::Screen(GameObject* parent, const std::string& name, int sortingOrder) {
    GameObject* o = GameObject::Create(name, parent);
    // With the pivot at the bottom-left corner, children are placed from that corner, so {540,
    // 960} is the middle of the screen.
    o->transform().pivot = {0, 0};
    o->transform().sizeDelta = {1080, 1920};
    auto* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    // Order 0 leaves the override off; any other value, negative ones included, turns it on.
    canvas->overrideSorting = sortingOrder != 0;
    return o;
}

Image* UiKit::Picture(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& sprite,
                      Colour colour, bool raycast) {
    GameObject* o = Node(parent, name, pos, size);
    auto* img = o->AddComponent<Image>();
    img->sprite = sprite;
    img->color = colour;
    img->raycastTarget = raycast;
    return img;
}

Text* UiKit::Label(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                   float fontSize, FontFace face, Colour colour, TextAlign align) {
    GameObject* o = Node(parent, name, pos, size);
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->font = face;
    t->color = colour;
    t->alignment = align;
    t->bestFit = true;
    t->minFontSize = 24;
    return t;
}

Button* UiKit::SlabButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& caption,
                          const std::string& sprite, std::function<void()> onClick) {
    Image* img = Picture(parent, name, pos, size, sprite, Colour::White(), true);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->pressedColor = Colour(0.85f, 0.85f, 0.85f, 1);
    if (onClick) b->onClick.AddListener(std::move(onClick));
    // The caption is a child as large as the button; an empty one creates no text object.
    if (!caption.empty())
        Label(img->gameObject(), "Caption", {0, 0}, size, caption, 56, FontFace::Display, Body());
    return b;
}

UiKit::Panel UiKit::ModalPanel(GameObject* parent, const std::string& name, Vec2 windowSize, float windowY,
                               std::function<void(GameObject*)> onSlideOutEnd, std::function<void(GameObject*)> onSlideInEnd,
                               float extraDelay) {
    Panel p;
    p.root = Node(parent, name, {540, 960}, {1080, 1920});
    auto* backdrop = p.root->AddComponent<Image>();
    backdrop->color = Colour(0, 0, 0, 0.55f);
    backdrop->raycastTarget = true;
    // The root sits at y 960, so subtracting 960 turns windowY from the parent's space into the
    // root's: 1100 becomes 140.
    Image* window = Picture(p.root, "Window", {0, windowY - 960}, windowSize, "ui/panel");
    p.window = window->gameObject();
    p.anim = p.root->AddComponent<Animator>();
    Vec2 rest{0, windowY - 960};
    // Here -960 is the parent's y 0, so a window 600 high starts at -1560, one full height below
    // that edge.
    Vec2 below{0, -960 - windowSize.y};
    // The slide takes 0.3 s; the state lasts `extraDelay` longer before its end event.
    AnimatorState in;
    in.name = "SlideIn";
    in.length = 0.3f + extraDelay;
    Handle<GameObject> w(p.window);
    float length = in.length;
    // t is a fraction of the whole state, so it is scaled to seconds before dividing by the slide
    // time. With extraDelay 0.2 the length is 0.5, and k reaches 1 at t = 0.6; the clamp then
    // holds the window at rest.
    in.apply = [w, below, rest, length](float t) {
        float k = std::min(t * length / 0.3f, 1.f);
        if (GameObject* o = w.get()) {
            Vec2 at = Vec2::Lerp(below, rest, Evaluate(Ease::CubicOut, k));
            o->transform().localPosition = {at.x, at.y, 0};
        }
    };
    Handle<GameObject> self(p.root);
    // The callback is attached before the state is moved into the animator, and the handle is
    // tested so that it runs only while the root still exists.
    if (onSlideInEnd)
        in.events.emplace_back(in.length, [self, f = std::move(onSlideInEnd)] {
            if (self) f(self.get());
        });
    p.anim->AddState(std::move(in));
    AnimatorState out = Animator::Slide("SlideOut", p.window, rest, below, 0.25f, Ease::CubicIn);
    // The event time equals the slide's 0.25 s length, so both must change together.
    if (onSlideOutEnd)
        out.events.emplace_back(0.25f, [self, f = std::move(onSlideOutEnd)] {
            if (self) f(self.get());
        });
    p.anim->AddState(std::move(out));
    p.anim->defaultState = "SlideIn";
    p.root->SetActive(false);
    return p;
}

} // namespace talom::game
