#include "game/presentation/ImageLoading.h"

#include "engine/core/Time.h"

#include <cmath>

namespace talom::game {

void ImageLoading::Update() {
    // Rotation is counter-clockwise positive on the canvas: clockwise turns it down.
    float& r = transform().localRotation;
    r -= static_cast<float>(speed) * engine::Time::deltaTime;
    if (r <= -360.f || r >= 360.f) r = std::fmod(r, 360.f);
}

} // namespace talom::game
