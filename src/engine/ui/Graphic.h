#pragma once
// The base of everything drawn on the canvas: a colour and whether it catches the pointer.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace talom::engine {

class Graphic : public Component {
  public:
    Graphic() { role = DrawRole::Graphic; }
    Colour color = Colour::White();
    // A state tint over `color` (a button's press and disabled look); drawing uses DrawColour().
    Colour tint = Colour::White();
    // When true the pointer hits this graphic's rectangle.
    bool raycastTarget = true;

    // The colour to draw with before canvas-group alpha: `color` times `tint`.
    Colour DrawColour() const { return color * tint; }
};

} // namespace talom::engine
