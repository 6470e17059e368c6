// Mouse and touch both drive the one pointer, in canvas units; keys and text reach the engine.
#include "engine/core/Input.h"
#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace talom::test {

using namespace talom::engine;

// Feeds hand-made SDL events through the platform and checks what one engine frame receives. Push
// puts an event on SDL's queue, and Take pumps that queue and starts a frame, returning its input.
// Output pixels are doubled and y is flipped to reach the 1080 x 1920 canvas, and the expected
// positions follow from that. Input keeps its state outside the fixture, so it is reset before and
// after each test. The full-screen key is tested apart, on a window of its own.
class SdlPlatformInput : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        std::string error;
        // An offscreen output of 540 x 960 pixels: half the canvas in each direction.
        platform = SdlPlatform::OpenOffscreen(540, 960, error);
        ASSERT_TRUE(platform) << error;
        Input::Reset();
    }
    void TearDown() override {
        platform.reset();
        Input::Reset();
        SDL_Quit();
    }
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL copies the event into its queue, so the parameter may go out of scope and a caller
        // may change its own event and push it again.
        SDL_PushEvent(&e);
    }
    // SDL gives touch positions as fractions of the window, 0 to 1 from its top left, not in
    // pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events use different members of the SDL_Event union, so only the one
        // that matches the type is filled in.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        Push(e);
    }
    std::vector<InputEvent> Take() {
        platform->PumpEvents();
        return Input::BeginFrame();
    }
    std::unique_ptr<SdlPlatform> platform;
};

TEST_F(SdlPlatformInput, MouseButtonsBecomePointerEventsInCanvasUnits) {
    // Pixel (150, 580) is canvas (2 * 150, 1920 - 2 * 580) = (300, 760).
    Mouse(SDL_MOUSEBUTTONDOWN, 150, 580);
    Mouse(SDL_MOUSEMOTION, 270, 480);
    Mouse(SDL_MOUSEBUTTONUP, 0, 960);
    auto events = Take();
    // A press and its release pumped together are split over two frames, so the engine has a frame
    // in which the pointer is down.
    ASSERT_EQ(events.size(), 2u) << "the release waits for the next frame";
    EXPECT_TRUE(platform->HasPendingInput());
    auto next = Take();
    ASSERT_EQ(next.size(), 1u);
    events.push_back(next[0]);
    EXPECT_FALSE(platform->HasPendingInput());
    EXPECT_EQ(events[0].kind, InputEvent::Kind::PointerDown);
    EXPECT_FLOAT_EQ(events[0].position.x, 300);
    EXPECT_FLOAT_EQ(events[0].position.y, 760);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::PointerMove);
    EXPECT_FLOAT_EQ(events[1].position.x, 540);
    EXPECT_FLOAT_EQ(events[1].position.y, 960);
    EXPECT_EQ(events[2].kind, InputEvent::Kind::PointerUp);
    EXPECT_FLOAT_EQ(events[2].position.y, 0);
}

TEST_F(SdlPlatformInput, TheFirstFingerIsThePointerAndSdlsMouseCopiesAreIgnored) {
    // (0.25, 0.75) of the window is canvas (0.25 * 1080, 0.25 * 1920) = (270, 480). The mouse copy
    // below names the same spot in pixels.
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    Mouse(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_TOUCH_MOUSEID); // SDL's copy of the touch
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);                   // a second finger
    Finger(SDL_FINGERMOTION, 8, 0.8f, 0.1f);
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 8, 0.8f, 0.1f);
    Finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    auto events = Take();
    auto next = Take();
    events.insert(events.end(), next.begin(), next.end());
    // Seven raw events leave three: a fourth would mean that finger 8 or the mouse copy had
    // reached the pointer.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::PointerDown);
    EXPECT_FLOAT_EQ(events[0].position.x, 270);
    EXPECT_FLOAT_EQ(events[0].position.y, 480);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::PointerMove);
    EXPECT_FLOAT_EQ(events[1].position.x, 540);
    EXPECT_EQ(events[2].kind, InputEvent::Kind::PointerUp);
    EXPECT_FLOAT_EQ(events[2].position.y, 1440);

    Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f); // once lifted, a new finger takes over
    events = Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::PointerDown);
}

TEST_F(SdlPlatformInput, EscapeIsTheBackKeyAndTextArrivesOnlyWhileAFieldListens) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    key.key.keysym.sym = SDLK_F13; // a key the game does not read
    Push(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "hé", sizeof text.text.text);
    Push(text);
    // F13 and the text are both dropped. The text is not held for later either: once a field
    // listens, one push gives just one event.
    auto events = Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(events[0].key, Key::Escape);

    platform->SyncTextInput(true);
    Push(text);
    events = Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Text);
    EXPECT_EQ(events[0].text, "hé");
}

TEST_F(SdlPlatformInput, QuitAndWindowEventsAreNoticed) {
    // Taking the request also clears it, so the second call says false.
    EXPECT_TRUE(platform->TakeRedrawRequest()) << "the first frame is always drawn";
    EXPECT_FALSE(platform->TakeRedrawRequest());
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_EXPOSED;
    Push(w);
    Take();
    EXPECT_TRUE(platform->TakeRedrawRequest());
    EXPECT_FALSE(platform->quitRequested());
    SDL_Event q{};
    q.type = SDL_QUIT;
    Push(q);
    Take();
    EXPECT_TRUE(platform->quitRequested());
}

} // namespace talom::test

namespace talom::test {

// F11 flips what the player asked for last, so a second press always undoes the first,
// and a window that leaves full screen fits its display again.
TEST(SdlWindow, F11AlwaysTogglesFullScreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    std::string error;
    engine::SdlPlatform::WindowOptions wo;
    auto platform = engine::SdlPlatform::OpenWindow(wo, error);
    if (!platform) GTEST_SKIP() << "no window here: " << error;
    auto f11 = [&] {
        // Both halves of the keystroke are sent: if the release toggled too, the wish would be
        // back where it began.
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = SDLK_F11;
            e.common.timestamp = SDL_GetTicks();
            SDL_PushEvent(&e);
        }
        platform->PumpEvents();
    };
    EXPECT_FALSE(platform->wantsFullscreen());
    f11();
    EXPECT_TRUE(platform->wantsFullscreen());
    f11();
    EXPECT_FALSE(platform->wantsFullscreen());
    // A change asked for by code counts as the last wish, so F11 turns full screen off here
    // instead of going by its own last press.
    platform->SetFullscreen(true);
    f11();
    EXPECT_FALSE(platform->wantsFullscreen());
    EXPECT_FALSE(platform->fullscreen());
    platform.reset();
    SDL_Quit();
}

} // namespace talom::test
