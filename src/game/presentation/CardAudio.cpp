/*
 * Hands each card sound to AudioManager along with the source that should play it. The three
 * custom calls use PlayOn and bring their own clip, volume and pitch, while the others use PlayOwn
 * and name just a source. The source pointers start null and are passed on as they stand, with no
 * check here.
 */
#include "game/presentation/CardAudio.h"

#include "game/presentation/AudioManager.h"

namespace talom::game {

void CardAudio::PlayCustom1(const engine::AudioClip& clip, float volume, float pitch) {
    AudioManager::PlayOn(custom1, clip, volume, pitch);
}
void CardAudio::PlayCustom2(const engine::AudioClip& clip, float volume, float pitch) {
    AudioManager::PlayOn(custom2, clip, volume, pitch);
}
void CardAudio::PlayCustom3(const engine::AudioClip& clip, float volume, float pitch) {
    AudioManager::PlayOn(custom3, clip, volume, pitch);
}
void CardAudio::PlayFlip() {
    AudioManager::PlayOwn(flip);
}
void CardAudio::PlayPointerDown() {
    AudioManager::PlayOwn(pointerDown);
}
void CardAudio::PlayPointerUp() {
    AudioManager::PlayOwn(pointerUp);
}
void CardAudio::PlayBuy() {
    AudioManager::PlayOwn(buy);
}
void CardAudio::PlaySearch() {
    AudioManager::PlayOwn(search);
}
void CardAudio::PlayDraw() {
    AudioManager::PlayOwn(draw);
}
void CardAudio::PlayLocked() {
    AudioManager::PlayOwn(locked);
}
void CardAudio::PlayUnlocked() {
    AudioManager::PlayOwn(unlocked);
}

} // namespace talom::game
