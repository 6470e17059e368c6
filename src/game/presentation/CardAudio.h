#pragma once
// A card view's own sound sources: three general ones and eight with fixed card sounds.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace talom::game {

// Sounds that live and die with their card view.
class CardAudio : public engine::Component {
  public:
    engine::AudioSource* custom1 = nullptr;
    engine::AudioSource* custom2 = nullptr;
    engine::AudioSource* custom3 = nullptr;
    engine::AudioSource* flip = nullptr;
    engine::AudioSource* pointerDown = nullptr;
    engine::AudioSource* pointerUp = nullptr;
    engine::AudioSource* buy = nullptr;
    engine::AudioSource* search = nullptr;
    engine::AudioSource* draw = nullptr;
    engine::AudioSource* locked = nullptr;
    engine::AudioSource* unlocked = nullptr;

    void PlayCustom1(const engine::AudioClip& clip, float volume, float pitch);
    void PlayCustom2(const engine::AudioClip& clip, float volume, float pitch);
    void PlayCustom3(const engine::AudioClip& clip, float volume, float pitch);
    void PlayFlip();
    void PlayPointerDown();
    void PlayPointerUp();
    void PlayBuy();
    void PlaySearch();
    void PlayDraw();
    void PlayLocked();
    void PlayUnlocked();
};

} // namespace talom::game
