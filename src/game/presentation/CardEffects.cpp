#include "game/presentation/CardEffects.h"

#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/platform/Random.h"
#include "game/data/SOZombie.h"
#include "game/encounter/Card.h"

#include <string>
#include <vector>

namespace talom::game {

using namespace engine;

void CardEffects::Enable(Card* target) {
    card = target;
    if (!card || !card->GetData() || !card->GetData()->Is<SOZombie>() || !face) return;
    face->material().EnableKeyword(FISHEYE);
    if (card->GetData()->id == "Z-02") {
        face->material().EnableKeyword(ROUNDWAVE);
        face->material().SetFloat(ROUNDWAVE_TIME, Time::time);
    }
    ZombieBreath();
}

void CardEffects::ZombieBreath() {
    float duration = Random::Range(0.3f, 1.0f);
    float depth = Random::Range(0.10f, 0.12f);
    Breathe(duration, depth, true);
}

void CardEffects::Breathe(float duration, float depth, bool outward) {
    if (!face) return;
    Handle<CardEffects> self(this);
    Handle<Image> faceImage(face);
    float from = outward ? depth : 0.f;
    float to = outward ? 0.f : depth;
    const std::string key = std::to_string(face->GetInstanceID()) + "_breath";
    Tween::Start(
        key, from, to, duration, Ease::CubicInOut,
        [faceImage](float v) {
            if (!faceImage) return;
            Material& m = faceImage->material();
            // The rings move whenever the bulge does (a half breath's end, which repeats its
            // last value, moves neither), so the face changes its picture once for both.
            if (m.IsKeywordEnabled(ROUNDWAVE) && m.GetFloat(FISHEYE_AMOUNT) != v)
                m.SetFloat(ROUNDWAVE_TIME, Time::time);
            m.SetFloat(FISHEYE_AMOUNT, v);
        },
        [self, duration, depth, outward] {
            if (self) self->Breathe(duration, depth, !outward);
        });
    // The breath is a decoration: it changes its picture at the ambient rate, and alone lets a
    // window at rest wake only at that rate. A bent face is the dearest picture on the board to
    // draw again, so while cards are dealt or laid out the breath holds, and goes on after.
    Tween::SetAmbient(key, true);
}

void CardEffects::Hit() {
    if (face) StartCoroutine(Flash());
}

Routine CardEffects::Flash() {
    for (int i = 0; i < 3; ++i) {
        co_await WaitSeconds(0.05f);
        if (face) face->material().EnableKeyword(HIT);
        co_await WaitSeconds(0.05f);
        if (face) face->material().DisableKeyword(HIT);
    }
}

void CardEffects::DisableAll() {
    for (Image* image : {face, border, background}) {
        if (!image) continue;
        std::vector<std::string> on(image->material().Keywords().begin(), image->material().Keywords().end());
        for (auto& k : on)
            image->material().DisableKeyword(k);
    }
}

} // namespace talom::game
