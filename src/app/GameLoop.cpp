#include "app/GameLoop.h"

#include "app/Autoplay.h"
#include "app/ContentFolders.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/sdl/Assets.h"
#include "engine/sdl/MadeSounds.h"
#include "engine/sdl/SdlMixer.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/InputField.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"
#include "game/history/RunRecord.h"
#include "game/history/StatsPanel.h"
#include "game/online/DailyChallenge.h"
#include "game/online/ReplayWatch.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayVerifier.h"
#include "game/replay/Replays.h"
#include "game/scene/ReplayApp.h"
#include "game/scene/SceneRegistry.h"
#include "game/scene/SceneWiring.h"
#include "game/screens/Application.h"
#include "game/screens/GameManager.h"
#include "game/settings/SettingsManager.h"

#include "Clips.h"

#include <SDL.h>
#include <fstream>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Finished web requests are delivered by Engine::Tick itself (HttpClient::Poll at the start of
// each frame); a routine waiting on one keeps the engine busy, so the loop keeps ticking.

namespace talom::app {

using namespace talom::engine;

namespace {
// An offscreen canvas of the reference size (screenshots, frame timings, the bot's pictures);
// null with the reason printed when SDL cannot make one.
std::unique_ptr<SdlPlatform> OpenCanvas() {
    std::string error;
    auto platform = SdlPlatform::OpenOffscreen(static_cast<int>(CanvasView::WIDTH),
                                               static_cast<int>(CanvasView::HEIGHT), error);
    if (!platform) std::fprintf(stderr, "talom: cannot make an offscreen canvas: %s\n", error.c_str());
    return platform;
}

// Thrown out of the bot's frames when the player closes its window.
struct WindowClosed {};

// The longest step a frame takes: a stall (window dragged, machine busy) does not make the
// game jump ahead.
constexpr float MAX_FRAME_SECONDS = 0.1f;
// While idle the loop still wakes this often, in case a timer outside the engine needs a frame.
constexpr int IDLE_WAKE_MS = 1000;
// Raised whenever the synthesiser would make a sound differently: every kept sound is made again.
constexpr const char* SYNTH_VERSION = "1";
// While only ambient animation runs (a pin's bob) the window draws this often.
constexpr double AMBIENT_FRAME_SECONDS = 1.0 / 20;

// With --debug the title tells how many frames were drawn, updated as the loop goes idle
// (the window test reads it to check that an idle game stops drawing).
void ShowFrameCount(SdlPlatform& platform) {
    static long shown = -1;
    if (platform.framesPresented() == shown || !platform.window()) return;
    shown = platform.framesPresented();
    SDL_SetWindowTitle(platform.window(), ("Talom (debug: " + std::to_string(shown) + " frames)").c_str());
}

// The settings panel's full-screen switch moves this window; a player who chose full screen
// gets it from the start, unless --windowed or --fullscreen says otherwise for this game.
void BindFullscreenSetting(SdlPlatform& platform, const AppOptions& options) {
    game::SettingsManager::SetFullscreen = [&platform](bool on) { platform.SetFullscreen(on); };
    game::SettingsManager::IsFullscreen = [&platform] { return platform.wantsFullscreen(); };
    bool saved = game::SettingsManager::Instance && game::SettingsManager::Instance->Current().fullscreen;
    platform.SetFullscreen(options.StartsFullscreen(saved));
}

bool ShowReplay(SdlPlatform& platform, const game::ReplayFile& file);

std::unique_ptr<SdlPlatform> OpenGameWindow(const AppOptions& options, const char* withoutDisplay);

// The game itself (not a staged screen) is recorded, unless --no-record says otherwise.
bool PlaysTheGame(const AppOptions& options) {
    const std::string name = options.scene.empty() ? game::SceneRegistry::DefaultScene() : options.scene;
    return options.record && name == "title";
}

std::string SceneName(const AppOptions& options) {
    return options.scene.empty() ? game::SceneRegistry::DefaultScene() : options.scene;
}

// Runs `step` (the build or the frames) of the scene asked for; false when the scene stopped
// because something it needs is not there (an object the wiring names, a part of the run
// coordinator's, or what a staged scene's moment needs), which is said on stderr with the
// scene's name: a staged scene that cannot reach its moment must not pass for it.
template <class Step> bool UnlessStopped(const AppOptions& options, Step&& step) {
    auto say = [&options](const std::exception& e) {
        std::fprintf(stderr, "talom: the scene \"%s\" stopped: %s\n", SceneName(options).c_str(), e.what());
    };
    try {
        step();
        return true;
    } catch (const game::SceneWiring::Missing& e) {
        say(e);
    } catch (const game::GameManager::MissingPart& e) {
        say(e);
    }
    return false;
}

// Builds the scene asked for; false (the run ends with status 2) when there is none of that
// name, the content is faulty or the scene stops (UnlessStopped), which is said on stderr
// and, for faulty content in `window`, in a message box.
bool BuildScene(const AppOptions& options, Engine& engine, SdlPlatform* window = nullptr) {
    std::string name = SceneName(options);
    const game::SceneRegistry::Entry* entry = game::SceneRegistry::Find(name);
    if (!entry) {
        std::string known;
        for (auto& n : game::SceneRegistry::Names())
            known += " " + n;
        std::fprintf(stderr, "talom: no scene named \"%s\"; the scenes are:%s\n", name.c_str(),
                     known.c_str());
        return false;
    }
    try {
        return UnlessStopped(options, [&] { entry->build(engine); });
    } catch (const game::ContentFault& fault) {
        ContentFolders::ReportFault(fault.what(), window != nullptr, window ? window->window() : nullptr);
        return false;
    }
}
// The sounds an installed game makes itself on first run, from the recipes the build made its
// own files from (a build tree has those files, and they come first).
std::shared_ptr<MadeSounds> SoundsToMake() {
    auto file = Assets::Find("sounds/clips.json");
    if (!file) return nullptr;
    std::vector<MadeSounds::Recipe> recipes;
    try {
        std::ifstream in(*file);
        const nlohmann::json doc = nlohmann::json::parse(in);
        for (const nlohmann::json& clip : doc.at("clips")) {
            MadeSounds::Recipe r;
            r.name = clip.at("name").get<std::string>();
            r.key = clip.dump() + " synth " + SYNTH_VERSION;
            r.make = [clip](std::vector<std::int16_t>& samples, int& rate) {
                tools::Buffer b = tools::Clips::Make(clip);
                rate = b.Rate();
                samples.resize(b.Size());
                for (std::size_t i = 0; i < b.Size(); ++i)
                    samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(b[i], -1.f, 1.f) * 32767));
                return true;
            };
            recipes.push_back(std::move(r));
        }
    } catch (const std::exception& e) {
        Log::Warning("cannot read the sound recipes " + *file + ": " + e.what() + " (playing without them)");
        return nullptr;
    }
    return std::make_shared<MadeSounds>(MadeSounds::DefaultFolder(), std::move(recipes));
}

// Holds the frame rate to the display's: without vsync, with a driver whose vsync does not
// wait (some virtual displays) or with the window minimised, a frame that ends well before the
// refresh sleeps out the rest of it.
void PaceFrame(SdlPlatform& platform, Uint64 frameStart, double freq) {
    const double period = 1.0 / platform.RefreshRate();
    const double spent = (SDL_GetPerformanceCounter() - frameStart) / freq;
    const bool presentWaited = platform.hasVsync() && !platform.minimised() && spent >= period * 0.5;
    if (!presentWaited && spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
}

// The window's frame loop: sleep while nothing moves, otherwise tick and present, held to the
// display's refresh.
class WindowRun {
  public:
    WindowRun(const AppOptions& o, SdlPlatform& p, Engine& e, Uint64 started)
        : options(o), platform(p), engine(e), startCounter(started),
          freq(static_cast<double>(SDL_GetPerformanceFrequency())), last(SDL_GetPerformanceCounter()) {}

    // Plays until the window closes or the game quits.
    void Run() {
        while (Turn()) {
        }
    }

  private:
    // One turn of the loop; false once the game should end.
    bool Turn() {
        const bool asked = platform.HasPendingInput() || platform.TakeRedrawRequest();
        bool wanted = engine.IsBusy() || asked;
        bool quietWake = false;
        double planned = 0; // how long this turn chose to wait
        if (wanted && !asked) {
            // Only a slow decoration moves, or routines wait for their time: the loop sleeps
            // until the next of them is due (a few frames a second for a decoration); input
            // cuts the wait short.
            const double due =
                std::min(engine.SecondsUntilFrame(AMBIENT_FRAME_SECONDS), IDLE_WAKE_MS / 1000.0);
            const double since = (SDL_GetPerformanceCounter() - last) / freq;
            if (due > since) {
                planned = due;
                platform.WaitForEvent(static_cast<int>(std::ceil((due - since) * 1000)));
            }
        }
        if (!wanted) {
            if (options.launch.debug) ShowFrameCount(platform);
            // Nothing moves: sleep until input. A wake without any event ticks the scene
            // without drawing it; if that starts something, the next turn draws.
            quietWake = !platform.WaitForEvent(IDLE_WAKE_MS);
        }
        platform.PumpEvents();
        if (platform.quitRequested()) return false;
        if (platform.framesPresented() > 0)
            if (auto* mixer = dynamic_cast<SdlMixer*>(&Audio::Mixer())) mixer->Poll();
        platform.TakeRedrawRequest(); // this frame redraws anyway

        Uint64 now = SDL_GetPerformanceCounter();
        // After a rest the first frame is one frame long, so an animation that starts now
        // begins at its start instead of jumping ahead by the time spent asleep.
        // A planned wait passes in full, so a routine's seconds stay seconds.
        float dt = wanted ? std::min(std::max(MAX_FRAME_SECONDS, static_cast<float>(planned) + 0.02f),
                                     static_cast<float>((now - last) / freq))
                          : 1.f / platform.RefreshRate();
        if (!wanted) engine.ResetClock();
        last = now;
        if (quietWake) {
            auto render = std::exchange(engine.render, nullptr);
            engine.Tick(dt);
            engine.render = std::move(render);
            return true;
        }
        engine.Tick(dt);
        if (game::Application::quitRequested) return false; // the quit panel's yes
        platform.SyncTextInput(InputField::AnyFocused());
        ReportFirstFrame();
        if (options.exitAfterFrames > 0 && platform.framesPresented() >= options.exitAfterFrames)
            return false;
        PaceFrame(platform, now, freq);
        return true;
    }

    void ReportFirstFrame() {
        if (reportedFirstFrame || platform.framesPresented() == 0) return;
        reportedFirstFrame = true;
        if (options.launch.debug)
            std::fprintf(stderr, "talom: first frame after %.1f ms\n",
                         (SDL_GetPerformanceCounter() - startCounter) * 1000.0 / freq);
    }

    const AppOptions& options;
    SdlPlatform& platform;
    Engine& engine;
    Uint64 startCounter;
    double freq;
    Uint64 last;
    bool reportedFirstFrame = false;
};
} // namespace

namespace {
// Starts SDL and opens the game's window with its sound; null, with the reason printed (and
// what to use without a display), when it cannot.
std::unique_ptr<SdlPlatform> OpenGameWindow(const AppOptions& options, const char* withoutDisplay) {
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "talom: cannot start SDL: %s\n", SDL_GetError());
        return nullptr;
    }
    std::string error;
    SdlPlatform::WindowOptions wo;
    wo.fullscreen = options.fullscreen;
    auto platform = SdlPlatform::OpenWindow(wo, error);
    if (!platform) {
        std::fprintf(stderr, "talom: cannot open a window (%s); without a display use %s\n", error.c_str(),
                     withoutDisplay);
        SDL_Quit();
        return nullptr;
    }
    if (auto mixer = SdlMixer::Open()) {
        mixer->SetMadeSounds(SoundsToMake());
        Audio::SetMixer(std::move(mixer));
    }
    return platform;
}
} // namespace

int GameLoop::RunWindow(const AppOptions& options) {
    Uint64 startCounter = SDL_GetPerformanceCounter();
    auto platform = OpenGameWindow(options, "--screenshot FILE");
    if (!platform) return 1;

    int code = 0;
    // A run's "WATCH" ends the session: its replay plays in this window, then the game
    // comes back in a new session. A run watched from the leaderboard comes back to it. So
    // does going into the daily run and back.
    std::shared_ptr<const game::ReplayFile> fetched;
    game::WatchReturn back;
    for (std::optional<game::RunRecord> watch = game::RunRecord{};
         watch || fetched || game::DailyChallenge::SwitchRequested();) {
        watch.reset();
        fetched.reset();
        if (game::DailyChallenge::SwitchRequested()) {
            uint64_t seed = 0;
            game::DailyChallenge::ApplyRequest(&seed);
            game::Replays::SeedSession(seed ? seed : Random::FreshSeed());
        }
        {
            Engine engine;
            platform->Attach(engine);
            std::exchange(back, game::WatchReturn{}).Restore();
            if (!BuildScene(options, engine, platform.get())) {
                code = 2;
                break;
            }
            BindFullscreenSetting(*platform, options);
            std::unique_ptr<game::ReplayRecorder> recording;
            if (PlaysTheGame(options)) {
                recording = game::ReplayApp::Record(engine);
                game::StatsPanel::ReplayOf = [](const game::RunRecord& run) {
                    return game::Replays::FilesForRun(run);
                };
                game::StatsPanel::Watch = [&watch](const game::RunRecord& run) {
                    watch = run;
                    game::Application::Quit();
                };
                game::DailyChallenge::SwitchSession = [] { game::Application::Quit(); };
            }
            // Noted in this session's switches (Record); the next session starts as usual.
            game::LaunchOptions::Current().leaderboardOnStart = 0;
            game::ReplayWatch::PlayReplay = [&](std::shared_ptr<const game::ReplayFile> replay) {
                fetched = std::move(replay);
                back = game::WatchReturn::Now();
                game::Application::Quit();
            };
            if (!UnlessStopped(options, [&] { WindowRun(options, *platform, engine, startCounter).Run(); })) {
                code = 2;
                break;
            }
        }
        if (fetched) {
            if (!ShowReplay(*platform, *fetched)) break;
            game::Replays::SeedSession(Random::FreshSeed());
            continue;
        }
        if (game::DailyChallenge::SwitchRequested()) continue;
        if (!watch) break;
        // The sessions of one run play as one: each goes on from the save the one before left.
        std::vector<std::string> problems;
        const game::ReplayFile run = game::Replays::SessionsOfRun(*watch, &problems);
        for (const std::string& why : problems)
            std::fprintf(stderr, "talom: cannot play the replay: %s\n", why.c_str());
        if (!run.segments.empty() && !ShowReplay(*platform, run)) break;
        game::Replays::SeedSession(Random::FreshSeed());
    }
    Audio::SetMixer(std::make_unique<HeadlessMixer>()); // closes the sound device before SDL goes
    platform.reset();
    SDL_Quit();
    return code;
}

int GameLoop::RunScreenshot(const AppOptions& options) {
    std::string error;
    auto platform = OpenCanvas();
    if (!platform) return 1;
    // The picture saved is exact: a sprite's new size is drawn in the frame, not left to come.
    platform->renderer().sprites().SetMakeInFrame(true);
    int code = 0;
    {
        Engine engine;
        if (!BuildScene(options, engine)) code = 2;
        int frames = code ? 0 : std::max(1, options.frames);
        // A staged scene that stops on its way to its moment saves no picture.
        if (!UnlessStopped(options, [&] {
                for (int i = 0; i < frames; ++i) {
                    // Only the last frame is drawn: that is the one saved, its ambient loops (a
                    // breath, the heart monitor) just where they are at that moment.
                    if (i == frames - 1) {
                        platform->Attach(engine);
                        engine.tweens.SampleAmbientNextStep();
                    }
                    engine.Tick(1.f / 60);
                }
            }))
            code = 2;
        if (code == 0 && !platform->SavePng(options.launch.screenshot, error)) {
            std::fprintf(stderr, "talom: cannot write %s: %s\n", options.launch.screenshot.c_str(),
                         error.c_str());
            code = 1;
        }
    }
    platform.reset();
    SDL_Quit();
    return code;
}

int GameLoop::RunFrameTimes(const AppOptions& options) {
    auto platform = OpenCanvas();
    if (!platform) return 1;
    int code = 0;
    {
        Engine engine;
        platform->Attach(engine);
        if (!BuildScene(options, engine)) code = 2;
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        std::vector<double> costs;
        if (code == 0 && !UnlessStopped(options, [&] {
                for (int i = 0; i < std::max(1, options.frames); ++i) {
                    const Uint64 start = SDL_GetPerformanceCounter();
                    engine.Tick(1.f / 60);
                    costs.push_back((SDL_GetPerformanceCounter() - start) * 1000.0 / freq);
                }
            }))
            code = 2;
        if (code == 0) {
            std::FILE* out = std::fopen(options.frameTimes.c_str(), "w");
            if (!out) {
                std::fprintf(stderr, "talom: cannot write %s\n", options.frameTimes.c_str());
                code = 1;
            } else {
                for (double ms : costs)
                    std::fprintf(out, "%.4f\n", ms);
                if (std::fclose(out) != 0) code = 1;
            }
        }
    }
    platform.reset();
    SDL_Quit();
    return code;
}

int GameLoop::RunAutoplay(const AppOptions& options) {
    std::string error;
    std::unique_ptr<SdlPlatform> platform;
    if (options.headless) {
        // Drawn only when screenshots are wanted: the bot itself needs no pixels.
        if (!options.shots.empty()) platform = OpenCanvas();
        // A frame is drawn only for its picture: every sprite in it exact, none still to come.
        if (platform) platform->renderer().sprites().SetMakeInFrame(true);
    } else {
        if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0) platform = SdlPlatform::OpenWindow({}, error);
        if (!platform) {
            std::fprintf(stderr, "talom: cannot open a window (%s); without a display add --headless\n",
                         error.c_str());
            SDL_Quit();
            return 1;
        }
    }
    if (!options.shots.empty() && !platform) {
        std::fprintf(stderr, "talom: cannot make an offscreen canvas for --shots: %s\n", error.c_str());
        return 1;
    }
    if (!options.shots.empty() && !Files::MakeDirs(options.shots)) {
        std::fprintf(stderr, "talom: cannot make the folder %s\n", options.shots.c_str());
        return 1;
    }
    int code = 0;
    {
        Engine engine;
        if (platform) platform->Attach(engine);
        // Headless, a frame is drawn only for a screenshot: the bot plays at engine speed.
        std::function<void()> draw;
        if (options.headless) draw = std::exchange(engine.render, nullptr);
        if (!BuildScene(options, engine, options.headless ? nullptr : platform.get())) code = 2;
        AutoplaySettings settings;
        settings.seed = options.seed.value_or(1);
        settings.days = options.days;
        settings.speed = options.speed;
        settings.actions = options.actions;
        settings.locations = options.locations;
        settings.chaos = options.chaos;
        settings.saveFile = game::Persistence::SaveFile();
        settings.frameSeconds = options.frameSeconds;
        // The bot's campaigns are recorded as a player's are (the soak plays them again).
        std::unique_ptr<game::ReplayRecorder> recording;
        if (code == 0 && PlaysTheGame(options)) recording = game::ReplayApp::Record(engine);
        Autoplay bot(engine, settings, Invariants::ForTheGame());
        int shots = 0;
        std::set<std::string> pictured;
        bot.onMoment = [&](const std::string& moment) {
            // One picture of each screen: the tutorial's dialogues coming and going would
            // otherwise use up the pictures before the map is reached.
            if (options.shots.empty() || shots >= 60 || !pictured.insert(moment).second) return;
            char number[16];
            std::snprintf(number, sizeof number, "%03d", ++shots);
            std::string name;
            for (char c : moment)
                name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
            const std::string file = options.shots + "/" + number + "-" + name.substr(0, 80) + ".png";
            if (draw) draw();
            if (!platform->SavePng(file, error))
                std::fprintf(stderr, "talom: cannot write %s: %s\n", file.c_str(), error.c_str());
        };
        if (options.launch.debug)
            bot.onAction = [&bot](const std::string& action) {
                std::fprintf(stderr, "talom: action %ld: %s\n", bot.actionsDone(), action.c_str());
            };
        if (!options.headless) {
            bot.afterFrame = [&] {
                platform->PumpEvents();
                // The bot plays on whether or not its window has the focus.
                Input::TakeFocusChange();
                if (platform->quitRequested()) throw WindowClosed{};
                SDL_Delay(16);
            };
        }
        if (code == 0) {
            try {
                code = bot.Run(std::cout);
            } catch (const WindowClosed&) {
                std::cout << "the window was closed after " << bot.actionsDone() << " actions\n";
            }
            if (!options.shots.empty())
                std::fprintf(stderr, "talom: screenshots in %s\n", options.shots.c_str());
        }
        if (recording) {
            recording->Flush();
            std::cout << "replay: " << recording->path() << "\n";
        }
    }
    platform.reset();
    SDL_Quit();
    return code;
}

namespace {
// Shows a replay in the window, session after session; false when the window was closed.
bool ShowReplay(SdlPlatform& platform, const game::ReplayFile& file) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    game::ReplayViewer viewer(file, [&platform](Engine& engine) { platform.Attach(engine); });
    Uint64 last = SDL_GetPerformanceCounter();
    for (;;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        platform.PumpEvents();
        if (platform.quitRequested()) return false;
        const float dt = std::min(MAX_FRAME_SECONDS, static_cast<float>((now - last) / freq));
        last = now;
        if (!viewer.Frame(dt)) return true;
        PaceFrame(platform, now, freq);
    }
}
} // namespace

int GameLoop::RunReplay(const AppOptions& options) {
    std::unique_ptr<game::ReplayFile> file = game::ReplayApp::Load(options.replay, std::cerr);
    if (!file) return 2;
    auto platform = OpenGameWindow(options, "--verify --headless");
    if (!platform) return 1;
    SDL_SetWindowTitle(platform->window(), "Talom (replay)");
    ShowReplay(*platform, *file);
    Audio::SetMixer(std::make_unique<HeadlessMixer>());
    platform.reset();
    SDL_Quit();
    return 0;
}

} // namespace talom::app
