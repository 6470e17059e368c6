/*
 * Dresses the in-run screen for home and starts the night's rest. OnEnable sets the picture and
 * the music, and OnDisable clears the shared background again. Rest itself changes no day: it
 * gives the fader a callback that runs ShowDayPassed, which enables the overlay whose own OnEnable
 * passes the day.
 */
#include "game/home/Home.h"

#include "engine/ui/Theme.h"
#include "game/ads/AdManager.h"
#include "game/home/DayPassed.h"
#include "game/home/HomeComs.h"
#include "game/home/RestInfo.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/GameManager.h"

namespace talom::game {

using namespace engine;

void Home::RequestRewardAd() {
    if (AdManager* ads = AdManager::Instance.get()) ads->RequestRewardAd(RewardedId::ComRequest);
}

void Home::OnEnable() {
    if (background) {
        background->sprite = bgSprite;
        background->color = Theme::WHITE.WithAlpha(0.6f);
    }
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlayBGMCustom(audio->home, 1, 1);
    RequestRewardAd();
}

void Home::OnDisable() {
    // The next location sets its own picture.
    if (background) {
        background->sprite.clear();
        background->color = Colour::Clear();
    }
}

void Home::ShowComs() {
    if (homeComs) homeComs->gameObject()->SetActive(true);
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void Home::ShowBed() {
    if (restInfo) restInfo->gameObject()->SetActive(true);
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void Home::Rest() {
    if (GameManager* gm = GameManager::Instance.get()) {
        // The callback can run when this view is already gone; the handle then yields an empty
        // routine instead of a call on a destroyed object.
        Handle<Home> self(this);
        gm->FadeOutIn(
            [self]() -> Routine {
                if (!self) return Routine();
                return self->ShowDayPassed();
            },
            0);
    }
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
    RequestRewardAd();
}

Routine Home::ShowDayPassed() {
    co_await NextFrame{};
    if (dayPassed) dayPassed->gameObject()->SetActive(true);
    // The bed panel is switched off at once here, without the slide that its Hide plays.
    if (restInfo) restInfo->gameObject()->SetActive(false);
}

} // namespace talom::game
