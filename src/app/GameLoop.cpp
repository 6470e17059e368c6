#include "app/GameLoop.h"

#include "app/SceneRegistry.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/sdl/SdlMixer.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/InputField.h"
#include "game/screens/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

// Finished web requests are delivered by Engine::Tick itself (HttpClient::Poll at the start of
// each frame); a routine waiting on one keeps the engine busy, so the loop keeps ticking.

namespace talom::app {

using namespace talom::engine;

namespace {
// The longest step a frame takes: a stall (window dragged, machine busy) does not make the
// game jump ahead.
constexpr float kMaxFrameSeconds = 0.1f;
// While idle the loop still wakes this often, in case a timer outside the engine needs a frame.
constexpr int kIdleWakeMs = 1000;

// With --debug the title tells how many frames were drawn, updated as the loop goes idle
// (the window test reads it to check that an idle game stops drawing).
void ShowFrameCount(SdlPlatform& platform) {
    static long shown = -1;
    if (platform.framesPresented() == shown || !platform.window()) return;
    shown = platform.framesPresented();
    SDL_SetWindowTitle(platform.window(), ("Talom (debug: " + std::to_string(shown) + " frames)").c_str());
}

bool BuildScene(const AppOptions& options, Engine& engine) {
    std::string name = options.scene.empty() ? SceneRegistry::DefaultScene() : options.scene;
    const SceneRegistry::Entry* entry = SceneRegistry::Find(name);
    if (!entry) {
        std::string known;
        for (auto& n : SceneRegistry::Names()) known += " " + n;
        std::fprintf(stderr, "talom: no scene named \"%s\"; the scenes are:%s\n", name.c_str(), known.c_str());
        return false;
    }
    entry->build(engine);
    return true;
}
} // namespace

int GameLoop::RunWindow(const AppOptions& options) {
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "talom: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    Uint64 startCounter = SDL_GetPerformanceCounter();
    std::string error;
    SdlPlatform::WindowOptions wo;
    wo.fullscreen = options.fullscreen;
    auto platform = SdlPlatform::OpenWindow(wo, error);
    if (!platform) {
        std::fprintf(stderr, "talom: cannot open a window (%s); without a display use --screenshot FILE\n",
                     error.c_str());
        SDL_Quit();
        return 1;
    }
    if (auto mixer = SdlMixer::Open()) Audio::SetMixer(std::move(mixer));

    int code = 0;
    {
        Engine engine;
        platform->Attach(engine);
        if (!BuildScene(options, engine)) {
            code = 2;
        } else {
            Uint64 last = SDL_GetPerformanceCounter();
            const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
            bool reportedFirstFrame = false;
            while (!platform->quitRequested()) {
                bool wanted = engine.IsBusy() || platform->HasPendingInput() || platform->TakeRedrawRequest();
                if (!wanted) {
                    if (options.debug) ShowFrameCount(*platform);
                    platform->WaitForEvent(kIdleWakeMs); // nothing moves: sleep until input
                }
                platform->PumpEvents();
                if (platform->quitRequested()) break;
                platform->TakeRedrawRequest(); // this frame redraws anyway

                Uint64 now = SDL_GetPerformanceCounter();
                float dt = std::min(kMaxFrameSeconds, static_cast<float>((now - last) / freq));
                last = now;
                engine.Tick(dt);
                if (game::Application::quitRequested) break; // the quit panel's yes
                platform->SyncTextInput(InputField::AnyFocused());

                if (!reportedFirstFrame && platform->framesPresented() > 0) {
                    reportedFirstFrame = true;
                    if (options.debug)
                        std::fprintf(stderr, "talom: first frame after %.1f ms\n",
                                     (SDL_GetPerformanceCounter() - startCounter) * 1000.0 / freq);
                }
                if (options.exitAfterFrames > 0 && platform->framesPresented() >= options.exitAfterFrames) break;
                if (!platform->hasVsync()) {
                    // No vsync (software renderer): hold the frame rate near 60 per second.
                    double spent = (SDL_GetPerformanceCounter() - now) / freq;
                    if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
                }
            }
        }
    }
    Audio::SetMixer(std::make_unique<HeadlessMixer>()); // closes the sound device before SDL goes
    platform.reset();
    SDL_Quit();
    return code;
}

int GameLoop::RunScreenshot(const AppOptions& options) {
    std::string error;
    auto platform = SdlPlatform::OpenOffscreen(static_cast<int>(CanvasView::kWidth),
                                               static_cast<int>(CanvasView::kHeight), error);
    if (!platform) {
        std::fprintf(stderr, "talom: cannot make an offscreen canvas: %s\n", error.c_str());
        return 1;
    }
    int code = 0;
    {
        Engine engine;
        if (!BuildScene(options, engine)) return 2;
        int frames = std::max(1, options.frames);
        for (int i = 0; i < frames; ++i) {
            // Only the last frame is drawn: that is the one saved.
            if (i == frames - 1) platform->Attach(engine);
            engine.Tick(1.f / 60);
        }
        if (!platform->SavePng(options.screenshot, error)) {
            std::fprintf(stderr, "talom: cannot write %s: %s\n", options.screenshot.c_str(), error.c_str());
            code = 1;
        }
    }
    return code;
}

} // namespace talom::app
