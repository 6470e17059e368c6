#pragma once
// An outline drawn around the graphic on the same object (text or image).
#include "engine/core/Component.h"

namespace talom::engine {

class Outline : public Component {
  public:
    Colour effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{2, -2};
};

// Clips everything below this object to its rectangle (the viewport of a scroll list).
class RectMask : public Component {
  public:
    RectMask() { role = DrawRole::RectMask; }
};

} // namespace talom::engine
