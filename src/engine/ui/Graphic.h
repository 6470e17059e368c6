#pragma once
// The base of everything drawn on the canvas: a colour and whether it catches the pointer.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace talom::engine {

class Graphic : public Component {
public:
    Colour color = Colour::White();
    // When true the pointer hits this graphic's rectangle.
    bool raycastTarget = true;
};

} // namespace talom::engine
