#pragma once
// Images: a sprite (or a plain rectangle) with a tint, a horizontal fill and its own material.
#include "engine/ui/Graphic.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace talom::engine {

// Per-object material: shader keywords ("FISHEYE_ON", "ROUNDWAVEUV_ON", "HITEFFECT_ON")
// and float properties ("_FishEyeUvAmount", ...) that switch the card face effects.
class Material {
  public:
    void EnableKeyword(const std::string& k) { keywords.insert(k); }
    void DisableKeyword(const std::string& k) { keywords.erase(k); }
    bool IsKeywordEnabled(const std::string& k) const { return keywords.count(k) != 0; }
    void SetFloat(const std::string& name, float v) { floats[name] = v; }
    float GetFloat(const std::string& name, float fallback = 0) const {
        auto it = floats.find(name);
        return it == floats.end() ? fallback : it->second;
    }
    const std::set<std::string>& Keywords() const { return keywords; }
    const std::map<std::string, float>& Floats() const { return floats; }

  private:
    std::set<std::string> keywords;
    std::map<std::string, float> floats;
};

class Image : public Graphic {
  public:
    enum class FillOrigin { Left, Right };

    // The sprite's name ("cards/Z-01", "ui/slot"); empty draws a plain rectangle in `color`.
    std::string sprite;
    // Filled horizontally from `fillOrigin`: 1 shows all, 0.5 half.
    float fillAmount = 1;
    FillOrigin fillOrigin = FillOrigin::Left;
    // Keeps the sprite's proportions inside the rectangle.
    bool preserveAspect = false;
    // Rounds the corners of a plain rectangle (canvas units); sprites ignore it.
    float cornerRadius = 0;

    // This image's own material, made on first use (changing it touches no other image).
    Material& material() {
        if (!mat) mat = std::make_unique<Material>();
        return *mat;
    }
    const Material* materialIfAny() const { return mat.get(); }

  private:
    std::unique_ptr<Material> mat;
};

} // namespace talom::engine
