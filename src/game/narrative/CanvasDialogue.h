#pragma once
// The dialogue panel: a scripted text shown line by line, a tap for each next line once
// the line has been up for half a second, a picture on some lines, and an action before
// the first line and after the last.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "game/narrative/SODialogue.h"

#include <functional>
#include <vector>

namespace talom::game {

class CanvasDialogue : public engine::Component, public engine::IPointerClickHandler {
  public:
    // Seconds a line stays up before a tap moves on.
    static constexpr float PROCEED_DELAY = 0.5f;

    // The "tap to go on" marker, shown only while a tap is accepted.
    engine::GameObject* proceed = nullptr;
    // The current line.
    engine::Text* dialogue = nullptr;
    // The current line's picture, if it has one.
    engine::Image* image = nullptr;
    // The dialogue being shown: always the panel's own copy.
    DialoguePtr data;
    // Run when the panel opens, before the first line; and after the last line.
    std::function<void()> OnPreDialogue;
    std::function<void()> OnPostDialogue;
    // Pictures of the copy not shown yet.
    std::vector<DialogueImage> dialogueImages;
    // The current line, the seconds it has been up and whether a tap moves on now.
    int idx = 0;
    float timePassed = 0;
    bool allowProceed = false;

    // Shows a copy of `source` with its two actions (either may be empty). On an open
    // panel the dialogue and actions are replaced and the next tap shows the next line.
    void SetDialogue(const DialoguePtr& source, std::function<void()> onPreDialogue,
                     std::function<void()> onPostDialogue);

    void OnEnable() override;
    void Update() override;
    void OnPointerClick(const engine::PointerEventData& e) override;

  private:
    // Shows the picture of the current line, or none.
    void CheckImage();
    // Line `i` of the dialogue; empty past the end (a dialogue without lines is a content
    // fault the content check refuses, but must not crash the panel).
    std::string Line(int i) const;
    int LineCount() const;
};

} // namespace talom::game
