#pragma once
// The dialogue panel: a scripted text shown line by line, each line written out a few
// characters at a time. A tap while a line is being written shows it whole; a tap once the
// whole line has been up for half a second goes on to the next. A picture on some lines, and
// an action before the first line and after the last.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "game/narrative/SODialogue.h"

#include <functional>
#include <utility>
#include <vector>

namespace talom::game {

class CanvasDialogue : public engine::Component, public engine::IPointerClickHandler {
  public:
    // Seconds a whole line stays up before a tap moves on: a quick second tap after the one
    // that finished the line never skips it unread.
    static constexpr float PROCEED_DELAY = 0.5f;
    // How fast a line is written out.
    static constexpr float CHARACTERS_PER_SECOND = 55;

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
    // The current line, the seconds it has been up whole and whether a tap moves on now.
    int idx = 0;
    float timePassed = 0;
    bool allowProceed = false;
    // How much of the current line is written so far, in characters (fractions carry over
    // between frames).
    float written = 0;

    // True while the current line is still being written out.
    bool IsWriting() const;

    // A place for the box: the height of its centre on the canvas and its height.
    struct Band {
        float centreY;
        float height;
    };
    // The box (its back and its framed window, which holds the line and the marker) and the
    // places it may take, in the order they are tried: the first clear of what the line
    // talks about is taken. Without a subject the box takes the first.
    engine::GameObject* window = nullptr;
    engine::GameObject* windowBack = nullptr;
    std::vector<Band> bands;
    // What the dialogue talks about (a card, a button, a bar): the box keeps clear of them.
    // Given before the dialogue is shown; forgotten when the panel closes.
    void SetSubjects(std::vector<engine::GameObject*> objects);
    // The box's rectangle on the canvas now (min, max).
    std::pair<engine::Vec2, engine::Vec2> BoxRect() const;
    // An object's rectangle on the canvas (the bounds of its corners, turned as it is turned).
    static std::pair<engine::Vec2, engine::Vec2> CanvasRect(const engine::GameObject* object);

    // Shows a copy of `source` with its two actions (either may be empty). On an open
    // panel the dialogue and actions are replaced and the next tap shows the next line.
    void SetDialogue(const DialoguePtr& source, std::function<void()> onPreDialogue,
                     std::function<void()> onPostDialogue);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerClick(const engine::PointerEventData& e) override;

  private:
    // Shows the picture of the current line, or none.
    void CheckImage();
    // Puts line `i` on the label, to be written out from its first character.
    void StartLine(int i);
    // Shows the whole current line at once.
    void FinishLine();
    // Puts the box in the first band clear of the subjects (or the one that covers least).
    void PlaceBox();
    void SetBand(const Band& band);

    // The box moves again only once the subjects have come to rest over it (a card flying
    // into the hand does not chase it from band to band).
    void KeepClear();
    std::vector<std::pair<engine::Vec2, engine::Vec2>> SubjectRects() const;

    // The side of a picture carried inside the box.
    static constexpr float PICTURE_IN_BOX = 200;

    std::vector<engine::Handle<engine::GameObject>> subjects;
    bool laidOut = false;
    engine::Vec3 imageHome, lineHome;
    engine::Vec2 imageHomeSize;
    float lineHomeWidth = 0;
    std::vector<std::pair<engine::Vec2, engine::Vec2>> lastSubjectRects;
    // Line `i` of the dialogue; empty past the end (a dialogue without lines is a content
    // fault the content check refuses, but must not crash the panel).
    std::string Line(int i) const;
    int LineCount() const;
};

} // namespace talom::game
