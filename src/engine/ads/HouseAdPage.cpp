/*
 * Builds a full-screen advert page and carries it from showing to closing. Show lays out the
 * widgets, hands both callbacks to the page and, for a rewarded advert, starts a countdown tween
 * that calls Tick as it runs and Earn at its end. The corner and bottom buttons share one way out,
 * Close, which works at any time, even before the reward is earned. The flags `earned` and
 * `closed` let each callback run at most once, and no reward is paid after closing.
 */
#include "engine/ads/HouseAdPage.h"

#include "engine/core/Engine.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiKit.h"

#include <cmath>

namespace talom::engine {

namespace {

// A label of the page: the kit's, shrinking no smaller than the page's small print.
Text* Label(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
            float fontSize, FontFace face, Colour colour, TextAlign align = TextAlign::MiddleCenter) {
    Text* t = UiKit::Label(parent, name, pos, size, text, fontSize, face, colour, align);
    t->minFontSize = 28;
    return t;
}

Button* PageButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                   const std::string& sprite, std::function<void()> onClick) {
    Image* img = UiKit::Picture(parent, name, pos, size, sprite, Colour::White(), true);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick.AddListener(std::move(onClick));
    return b;
}

// Counts up for the whole run, so that each page gets a tween key of its own and stopping one
// countdown leaves another page's alone.
int pagesShown = 0;

} // namespace

HouseAdPage* HouseAdPage::Show(GameObject* overlay, const HouseAdContent& content,
                               const HouseCreative& creative, bool rewarded, std::function<void()> onEarned,
                               std::function<void()> onClosed) {
    const HouseAdStyle& look = content.style;
    GameObject* root = UiKit::Node(overlay, "HouseAdPage", Theme::CANVAS_CENTRE, Theme::CANVAS);
    auto* layer = root->AddComponent<Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = content.pageSortingOrder;
    auto* backdrop = root->AddComponent<Image>();
    backdrop->color = look.backdrop;
    backdrop->raycastTarget = true; // nothing under the page can be touched
    auto* page = root->AddComponent<HouseAdPage>();
    page->rewarded = rewarded;
    page->onEarned = std::move(onEarned);
    page->onClosed = std::move(onClosed);
    page->success = look.success;
    page->tweenKey = "house-ad-countdown-" + std::to_string(++pagesShown);
    // The closures hold a handle, not the bare pointer, and test it before use, since a button or
    // tween may call them when the page is gone.
    Handle<HouseAdPage> self(page);
    auto close = [self] {
        if (self) self->Close();
    };

    // The top line: what this is, and the way out.
    Label(root, "AdvertTag", {-300, 860}, {420, 70}, rewarded ? "REWARDED ADVERT" : "ADVERT", 40,
          FontFace::Display, look.muted, TextAlign::MiddleLeft);
    PageButton(root, "CloseCorner", {440, 860}, {120, 120}, look.closeIcon, close);

    GameObject* w = UiKit::Picture(root, "Window", {0, 60}, {960, 1300}, look.panel)->gameObject();
    Label(w, "Kicker", {0, 565}, {860, 80}, creative.kicker, 56, FontFace::Display, creative.accent);
    UiKit::Picture(w, "Icon", {0, 390}, {240, 240}, creative.icon)->preserveAspect = true;
    Label(w, "Title", {0, 195}, {860, 150}, creative.title, 84, FontFace::Display, look.body);
    Label(w, "Body", {0, -120}, {840, 460}, creative.body, 44, FontFace::Body, look.body);

    if (rewarded) {
        page->countdown = Label(w, "Countdown", {0, -440}, {860, 80}, "", 60, FontFace::Display, look.reward);
        Image* track = UiKit::Picture(w, "CountdownTrack", {0, -520}, {780, 30}, "", look.border);
        // Half the bar's height of 30, which rounds its ends fully.
        track->cornerRadius = 15;
        page->progress = UiKit::Picture(track->gameObject(), "Fill", {0, 0}, {780, 30}, "", look.reward);
        page->progress->cornerRadius = 15;
        page->progress->fillOrigin = Image::FillOrigin::Left;
        page->progress->fillAmount = 0;
    }

    Button* bottom = PageButton(root, "Close", {0, -790}, {700, 150}, look.button, close);
    page->closeCaption = Label(bottom->gameObject(), "Caption", {0, 0}, {660, 130},
                               rewarded ? "CLOSE WITHOUT REWARD" : "CLOSE", 56, FontFace::Display, look.body);
    // Started last, when the labels and the bar that Tick and Earn change are in place.
    if (rewarded) page->StartCountdown(content.rewardSeconds);
    return page;
}

void HouseAdPage::StartCountdown(float seconds) {
    // Fills in the caption and bar at once, so the label isn't blank until the tween's first step.
    Tick(seconds, seconds);
    Handle<HouseAdPage> self(this);
    Tween::Start(
        tweenKey, seconds, 0.f, seconds, Ease::Linear,
        [self, seconds](float left) {
            if (self) self->Tick(left, seconds);
        },
        [self] {
            if (self) self->Earn();
        });
}

void HouseAdPage::Tick(float secondsLeft, float total) {
    // Rounded up, so 4.2 seconds left reads 5 and the count shows 0 only when the time is up. The
    // bar runs the other way: with 2 of 5 seconds left it is 0.6 full.
    if (countdown) countdown->text = "REWARD IN " + std::to_string(static_cast<int>(std::ceil(secondsLeft)));
    if (progress && total > 0) progress->fillAmount = 1 - secondsLeft / total;
}

void HouseAdPage::Earn() {
    if (earned || closed) return;
    earned = true;
    if (countdown) {
        countdown->text = "REWARD EARNED";
        countdown->color = success;
    }
    if (progress) {
        progress->fillAmount = 1;
        progress->color = success;
    }
    if (closeCaption) closeCaption->text = "CLOSE";
    // Called last, when the page already shows the reward as earned. The page stays up until the
    // player closes it.
    if (onEarned) onEarned();
}

void HouseAdPage::Close() {
    // A second tap, or a tap on the other button, ends here, so `onClosed` isn't run twice.
    if (closed) return;
    closed = true;
    // Ends the countdown, so a page closed early stops counting towards its reward.
    Tween::Stop(tweenKey);
    gameObject()->SetActive(false);
    GameObject::Destroy(gameObject());
    // Moved into a local first: the callback runs from the stack and no member is touched after
    // it, whatever it does to the page.
    auto then = std::move(onClosed);
    onClosed = {};
    if (then) then();
}

void HouseAdPage::OnDestroy() {
    // Covers a page destroyed without Close, such as along with its overlay. The tween is stopped
    // only while there is a current engine.
    if (Engine::Current()) Tween::Stop(tweenKey);
}

} // namespace talom::engine
