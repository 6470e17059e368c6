#pragma once
// Text labels with word wrap, alignment and <color=...> markup.
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace talom::engine {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The faces of the game: Display (titles, numbers, buttons), Body, BodyBold (card names).
enum class FontFace { Display, Body, BodyBold };

// A stretch of text in one colour.
struct TextRun {
    std::string text;
    Colour colour;
};

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 44;
    FontFace font = FontFace::Body;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wordWrap = true;
    float lineSpacing = 1.25f;
    // When true <color=name> and <color=#RRGGBB> ... </color> colour parts of the text.
    bool richText = true;
    // Shrinks the type (down to minFontSize) until the text fits its rectangle.
    bool bestFit = false;
    float minFontSize = 24;
    // How many characters of the text are drawn, counted in code points of the text without
    // markup and line breaks (a line being written out); the rest keep their place unseen.
    // Negative: all of them.
    int visibleCharacters = -1;

    // The text cut into coloured runs (markup removed when richText; unknown markup stays as typed).
    std::vector<TextRun> Runs() const;
    // The text without markup.
    std::string PlainText() const;
    // How many characters `visibleCharacters` counts in the whole text.
    int CharacterCount() const;

    // Parses "<color=red>5</color> of <color=#FFCC9D>$3</color>" into runs over `base`.
    static std::vector<TextRun> ParseMarkup(const std::string& text, Colour base);
    // A named colour of the markup ("red", "white", "yellow", ...), or false.
    static bool NamedColour(const std::string& name, Colour& out);
};

} // namespace talom::engine
