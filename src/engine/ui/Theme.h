#pragma once
// The look of every screen in one place: the canvas, the palette by name, the type sizes and
// the bands of the in-run screen. The screens, the house adverts, the demo and the engine's
// own defaults read it; a colour or the canvas size written anywhere else is a fault.
#include "engine/core/Math.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace talom::engine {

struct Theme {
    // The reference canvas in canvas units, origin bottom-left; every screen fills it.
    static constexpr Vec2 CANVAS{1080, 1920};
    static constexpr Vec2 CANVAS_CENTRE{540, 960};

    // The palette. Dark, desaturated grounds; the cards and the numbers that matter are the
    // brightest things on screen.
    static constexpr Colour DEEPEST = Colour::FromHex(0x111417); // the deepest background
    static constexpr Colour PANEL = Colour::FromHex(0x1D2227);   // panels (at PANEL_ALPHA)
    static constexpr float PANEL_ALPHA = 0.92f;
    static constexpr Colour WINDOW = Colour::FromHex(0x15191D);        // a window's inner ground
    static constexpr Colour BORDER = Colour::FromHex(0x3A434C);        // panel borders, slabs
    static constexpr Colour SLAB = Colour::FromHex(0x2E363E);          // a flat button
    static constexpr Colour ROW = Colour::FromHex(0x262C32);           // a row of a list
    static constexpr Colour FIELD = Colour::FromHex(0x2A2F35);         // a slider's track, a list row
    static constexpr Colour RUST = Colour::FromHex(0x33261B);          // the containers' ground
    static constexpr Colour WATCH = Colour::FromHex(0x2E5A3A);         // the button that plays a run
    static constexpr Colour BODY = Colour::FromHex(0xE8E4DC);          // body text
    static constexpr Colour MUTED = Colour::FromHex(0x9AA1A8);         // muted text
    static constexpr Colour RED = Colour::FromHex(0xD94848);           // HP, damage, danger, refusals
    static constexpr Colour AV = Colour::FromHex(0x19A8DB);            // the action value's blue
    static constexpr Colour MONEY = Colour::FromHex(0xFFCC9D);         // money
    static constexpr Colour RUN_LENGTH = Colour::FromHex(0xE54949);    // a location's waves on its pin
    static constexpr Colour REWARD = Colour::FromHex(0xF2C94C);        // rewards, damage on cards
    static constexpr Colour SUCCESS = Colour::FromHex(0x4CC16B);       // success, the check mark
    static constexpr Colour ORANGE = Colour::FromHex(0xF0803C);        // the explosives' icon
    static constexpr Colour HEAL = Colour::FromHex(0xF06A6A);          // the heals' icon and value
    static constexpr Colour SYRINGE = Colour::FromHex(0x5CCFF0);       // the syringes' icon and value
    static constexpr Colour EMBER = Colour::FromHex(0x3D2518);         // the explosives' ground
    static constexpr Colour TARGETED = Colour::FromBytes(171, 57, 52); // a targeted slot
    static constexpr Colour BACKPACK_LIT =
        Colour::FromBytes(255, 214, 150); // the backpack while a card is over it
    static constexpr Colour AV_CHANGE = Colour::FromBytes(27, 167, 217); // a change of AV, sliding
    // The backpack's slots: the panel and the caption, empty and holding a card.
    static constexpr Colour SLOT_EMPTY = Colour::FromBytes(128, 128, 128, 50);
    static constexpr Colour SLOT_FILLED = Colour::FromBytes(180, 180, 180, 100);
    static constexpr Colour SLOT_TEXT_EMPTY = Colour::FromBytes(180, 180, 180);
    // The plain colours the rules name: the exit's green and yellow, the sliding numbers'
    // green and red, the blobber's squib.
    static constexpr Colour GREEN{0, 1, 0, 1};
    static constexpr Colour PURE_RED{1, 0, 0, 1};
    static constexpr Colour YELLOW{1, 0.92f, 0.016f, 1};
    static constexpr Colour WHITE{1, 1, 1, 1};
    static constexpr Colour BLACK{0, 0, 0, 1};
    // A sprite that failed to load shows in magenta, so it is seen at once.
    static constexpr Colour MISSING{1, 0, 1, 1};
    // A raycast target that draws nothing: white at no alpha.
    static constexpr Colour INVISIBLE{1, 1, 1, 0};
    // The dimmed backdrop behind every modal panel.
    static constexpr Colour BACKDROP{0, 0, 0, 0.55f};
    // The darkest text outline, for the numbers on cards (the others are black at some alpha).
    static constexpr Colour OUTLINE_INK{0.03f, 0.03f, 0.04f, 1};
    // The red-black backdrop of the death panel; the shade under the trader's picture; the
    // replay viewer's strip.
    static constexpr Colour DEATH_BACKDROP{0.05f, 0, 0, 0.8f};
    static constexpr Colour SHADE{0.07f, 0.08f, 0.09f, 0.55f};
    static constexpr Colour STRIP{0.04f, 0.05f, 0.06f, 0.82f};
    // A button's tint while pressed.
    static constexpr Colour PRESSED{0.85f, 0.85f, 0.85f, 1};

    // Type sizes (Bebas Neue for display, Inter for body).
    static constexpr float TITLE_SIZE = 140;
    static constexpr float HEADING_SIZE = 84;
    static constexpr float CARD_NUMBER_SIZE = 64;
    static constexpr float BUTTON_SIZE = 56;
    static constexpr float BODY_SIZE = 44;
    static constexpr float CARD_NAME_SIZE = 38;
    static constexpr float SMALL_SIZE = 36;
    // The smallest a label may shrink to when its text does not fit.
    static constexpr float MIN_SIZE = 24;

    // The in-run screen's bands, y from the bottom.
    // The board: 3 x 3 slots from y 430 to 1670.
    static constexpr Vec2 BOARD_BAND_CENTRE{540, 1050};
    static constexpr Vec2 BOARD_BAND_SIZE{1080, 1240};
    // The panels over the board (drop areas, trader, search): the board band and the gap up
    // to the header, y 430 to 1690.
    static constexpr Vec2 PANEL_BAND_CENTRE{540, 1060};
    static constexpr Vec2 PANEL_BAND_SIZE{1080, 1260};
    // The header, 1690 to 1920; the menu bar, 320 to 430; the hand, 0 to 320.
    static constexpr float HEADER_BOTTOM = 1690;
    static constexpr float MENU_BOTTOM = 320;
    static constexpr float MENU_TOP = 430;
    static constexpr float HAND_TOP = 320;

    // Text in a colour of the palette, as label markup: Coloured(AV, "AV") is
    // "<color=#19A8DB>AV</color>".
    static std::string Coloured(Colour c, const std::string& text) {
        auto byte = [](float v) {
            return static_cast<unsigned>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255));
        };
        char tag[16];
        std::snprintf(tag, sizeof tag, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
        return "<color=" + std::string(tag) + ">" + text + "</color>";
    }
};

} // namespace talom::engine
