/*
 * Gives the keyboard to one text field at a time and edits its UTF-8 text by whole code points.
 * The shared `focusedField` and each field's own `focused` flag are changed together when a field
 * gains or loses focus. While focused, Update applies the frame's typed text to a copy, stores it,
 * refreshes the labels and only then tells the listeners.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Static.h"
#include "engine/ui/EventSystem.h"

namespace talom::engine {

namespace {

// The field that has the keyboard; there is at most one.
Handle<InputField> focusedField;
const bool focusReset = (StaticRegistry::Register([] { focusedField = nullptr; }), true);

// The length of the UTF-8 sequence starting with `lead`, or 0 when it cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only begin overlong forms, and lead bytes above 0xF4 lie past the last
    // Unicode code point.
    if ((lead & 0xE0) == 0xC0) return lead >= 0xC2 ? 2 : 0;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return lead <= 0xF4 ? 4 : 0;
    return 0;
}

// Splits UTF-8 text into code points; malformed bytes are dropped.
std::vector<std::string> CodePoints(const std::string& text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
        bool ok = n > 0 && i + n <= text.size();
        for (std::size_t k = 1; ok && k < n; ++k)
            ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        // Only one byte is skipped, so good text after a broken sequence survives: in the bytes C3
        // 41 the C3 is dropped and the "A" is kept.
        if (!ok) {
            ++i;
            continue;
        }
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::size_t CountCodePoints(const std::string& text) {
    return CodePoints(text).size();
}

// Removes the last code point.
void PopCodePoint(std::string& text) {
    if (text.empty()) return;
    std::size_t i = text.size() - 1;
    // Steps back over continuation bytes to the lead byte: for the bytes 61 C3 A9 it stops at
    // index 1, and erasing from there leaves "a".
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        --i;
    text.erase(i);
}

// Keeps printable code points only, at most `limit` of them (0: no limit).
std::string Clean(const std::string& text, int limit) {
    std::string out;
    std::size_t count = 0;
    for (const std::string& cp : CodePoints(text)) {
        unsigned char first = static_cast<unsigned char>(cp[0]);
        // Control characters are skipped before the limit is checked and use up none of it:
        // "a\tbc" with a limit of 2 gives "ab".
        if (cp.size() == 1 && (first < 0x20 || first == 0x7F)) continue;
        if (limit > 0 && count >= static_cast<std::size_t>(limit)) break;
        out += cp;
        ++count;
    }
    return out;
}

} // namespace

bool InputField::AnyFocused() {
    return static_cast<bool>(focusedField);
}

void InputField::SetText(const std::string& t) {
    std::string cleaned = Clean(t, characterLimit);
    // Text that is unchanged after cleaning raises no event, so a listener may set the same text
    // again without looping.
    if (cleaned == value) {
        Refresh();
        return;
    }
    value = cleaned;
    Refresh();
    onValueChanged.Invoke(value);
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled()) return;
    // The other field must clear its own flag, or both would take the same keys in Update.
    if (InputField* other = focusedField.get(); other && other != this) other->DeactivateInputField();
    focused = true;
    focusedField = this;
}

void InputField::DeactivateInputField() {
    focused = false;
    // A field that is disabled while another one is focused must not take the keyboard from it.
    if (focusedField.get() == this) focusedField = nullptr;
}

void InputField::Start() {
    Refresh();
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused) return;
    // A press anywhere else takes the keyboard away.
    if (Input::GetPointerDown()) {
        EventSystem* events = Engine::Current()->eventSystem();
        // Without an event system the press counts as being elsewhere and the focus is lost.
        GameObject* pressed = events ? events->pressed() : nullptr;
        if (pressed != gameObject()) {
            DeactivateInputField();
            return;
        }
    }
    std::string edited = value;
    bool submit = false;
    for (const std::string& cp : CodePoints(Input::inputString())) {
        if (cp == "\b")
            PopCodePoint(edited);
        else if (cp == "\r" || cp == "\n")
            submit = true;
        else if (characterLimit <= 0 || CountCodePoints(edited) < static_cast<std::size_t>(characterLimit))
            edited += Clean(cp, 0);
    }
    if (Input::GetKeyDown(Key::Backspace)) PopCodePoint(edited);
    if (Input::GetKeyDown(Key::Return)) submit = true;
    // Several keys in one frame raise one change event, and edits that cancel out raise none.
    if (edited != value) {
        value = edited;
        Refresh();
        onValueChanged.Invoke(value);
    }
    if (submit) {
        // Focus is released before the listeners run, so one of them may activate the field again
        // and keep it. Return wins over Escape in the same frame, and Escape keeps the typed text.
        DeactivateInputField();
        onSubmit.Invoke(value);
    } else if (Input::GetKeyDown(Key::Escape)) {
        DeactivateInputField();
    }
}

void InputField::Refresh() {
    if (textComponent) {
        textComponent->richText = false; // what the player types is shown as typed
        textComponent->text = value;
    }
    if (placeholder) placeholder->SetEnabled(value.empty());
}

} // namespace talom::engine
