#pragma once
// Where an object sits on the canvas: position, rotation, scale, size and pivot.
#include "engine/core/Math.h"

namespace talom::engine {

class GameObject;

// An object's rectangle in canvas units (the reference canvas is 1080 x 1920, origin
// bottom-left, y up). `localPosition` places the pivot relative to the parent's pivot;
// the rectangle spans from -pivot*size to (1-pivot)*size around it, rotated by
// `localRotation` degrees (counter-clockwise) and scaled by `localScale`.
class RectTransform {
  public:
    Vec3 localPosition;
    float localRotation = 0;
    Vec3 localScale{1, 1, 1};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // The transform from this object's local space to canvas space.
    Affine LocalToWorld() const;
    // The canvas position of the pivot.
    Vec2 position() const;
    // Moves the pivot to a canvas position.
    void SetPosition(Vec2 canvasPoint);
    // The rectangle in local space (pivot at the origin).
    Vec2 RectMin() const { return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y}; }
    Vec2 RectMax() const { return {(1 - pivot.x) * sizeDelta.x, (1 - pivot.y) * sizeDelta.y}; }
    // True when a canvas point lies inside the rotated, scaled rectangle.
    bool Contains(Vec2 canvasPoint) const;
    // The rotation in canvas space (own plus every parent's).
    float WorldRotation() const;
    // The scale in canvas space.
    Vec2 WorldScale() const;

    GameObject* gameObject() const { return owner; }

  private:
    friend class GameObject;
    GameObject* owner = nullptr;
};

} // namespace talom::engine
