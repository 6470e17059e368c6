/*
 * Converts between an object's local space and the canvas by walking up its parents. Nothing is
 * cached, so each query reads the current values along the chain and costs more the deeper the
 * object sits.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace talom::engine {

Affine RectTransform::LocalToWorld() const {
    // Read right to left: scale, then rotate about the pivot, then move. Another order would scale
    // or turn the offset too.
    Affine local = Affine::Translate(localPosition.xy()) * Affine::Rotate(localRotation) *
                   Affine::Scale({localScale.x, localScale.y});
    if (owner && owner->parent()) return owner->parent()->transform().LocalToWorld() * local;
    return local;
}

Vec2 RectTransform::position() const {
    return LocalToWorld().Apply({0, 0});
}

void RectTransform::SetPosition(Vec2 canvasPoint) {
    Vec2 local = canvasPoint;
    if (owner && owner->parent())
        local = owner->parent()->transform().LocalToWorld().Inverse().Apply(canvasPoint);
    // Only x and y are written, so z survives. Under a parent at (100, 50) with scale 2, canvas
    // point (120, 50) is stored as (10, 0).
    localPosition.x = local.x;
    localPosition.y = local.y;
}

bool RectTransform::Contains(Vec2 canvasPoint) const {
    Affine m = LocalToWorld();
    // Scaled to nothing (a card popping in from zero): it covers no point at all.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
    Vec2 p = m.Inverse().Apply(canvasPoint);
    Vec2 lo = RectMin(), hi = RectMax();
    // Edges count as inside.
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

float RectTransform::WorldRotation() const {
    float r = localRotation;
    for (GameObject* p = owner ? owner->parent() : nullptr; p; p = p->parent())
        r += p->transform().localRotation;
    // The sum is not wrapped: 350 plus 20 gives 370.
    return r;
}

Vec2 RectTransform::WorldScale() const {
    Vec2 s{localScale.x, localScale.y};
    for (GameObject* p = owner ? owner->parent() : nullptr; p; p = p->parent()) {
        s.x *= p->transform().localScale.x;
        s.y *= p->transform().localScale.y;
    }
    return s;
}

} // namespace talom::engine
