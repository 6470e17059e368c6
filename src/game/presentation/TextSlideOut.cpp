/*
 * Finds a label, lets the caller style it, then tweens the whole object vertically and destroys it
 * when the tween ends. Without a label the setters do nothing.
 */
#include "game/presentation/TextSlideOut.h"

#include "engine/core/Handle.h"
#include "engine/core/Tween.h"

namespace talom::game {

using namespace engine;

void TextSlideOut::Awake() {
    textUI = GetComponent<Text>();
    if (!textUI) textUI = GetComponentInChildren<Text>(true);
}

void TextSlideOut::SetSize(float size) {
    if (textUI) textUI->fontSize = size;
}

void TextSlideOut::SetColor(Colour color) {
    if (textUI) textUI->color = color;
}

void TextSlideOut::SetText(const std::string& text) {
    if (textUI) textUI->text = text;
}

void TextSlideOut::Animate() {
    Vec2 from = transform().localPosition.xy();
    Vec2 to{from.x, from.y + static_cast<float>(yDir)};
    // The object may be gone before the tween is, so the callbacks hold a handle and test it at
    // each use.
    Handle<GameObject> self(gameObject());
    Tween::Start(
        std::to_string(GetInstanceID()), from, to, DURATION, Ease::QuadOut,
        [self](Vec2 p) {
            if (self) self->transform().localPosition = {p.x, p.y, 0};
        },
        [self] {
            if (self) GameObject::Destroy(self.get());
        });
}

} // namespace talom::game
