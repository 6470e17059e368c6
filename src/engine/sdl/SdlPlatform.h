#pragma once
// The desktop platform: the SDL window (or an offscreen surface for screenshots), the
// letterboxed canvas, mouse, touch and keyboard turned into the engine's input events, and
// the drawn frame presented.
#include "engine/core/Input.h"
#include "engine/sdl/SdlRenderer.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace talom::engine {

class Engine;

class SdlPlatform {
  public:
    struct WindowOptions {
        int width = 540, height = 960;
        bool fullscreen = false;
        std::string title = "Talom";
    };

    // Opens a resizable, high-density aware window; null (and `error`) when there is no display.
    static std::unique_ptr<SdlPlatform> OpenWindow(const WindowOptions& options, std::string& error);
    // A software renderer on a w x h surface: no display needed (screenshots, benchmarks).
    static std::unique_ptr<SdlPlatform> OpenOffscreen(int w, int h, std::string& error);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Makes `engine` draw through this platform at the render step of each frame.
    void Attach(Engine& engine);
    // Takes every pending SDL event, queueing pointer, key and text input for the next tick.
    // At most one pointer press or release is queued per tick; later ones wait for the next.
    void PumpEvents();
    // True while input is held back for a later tick (the loop must keep ticking).
    bool HasPendingInput() const { return !pending.empty(); }
    // Sleeps until an event arrives or `timeoutMs` pass; true when an event is waiting.
    bool WaitForEvent(int timeoutMs);
    // Draws the scene under `root` and presents it.
    void DrawFrame(GameObject* root);
    // Makes the kept picture of the window w x h pixels; false when there can be none.
    bool PrepareCanvas(int w, int h);
    // Turns the keyboard's text input on while a text field has focus.
    void SyncTextInput(bool wanted);
    void ToggleFullscreen();
    // Full screen on the window's display, or back to a window.
    void SetFullscreen(bool on);
    bool fullscreen() const;
    // What the player asked for last (F11, the settings, the command line).
    bool wantsFullscreen() const { return wantFullscreen; }
    // Writes what was drawn last (offscreen only) to a PNG file.
    bool SavePng(const std::string& path, std::string& error) const;

    bool quitRequested() const { return quit; }
    // True when a window event (resize, expose) asks for a new frame.
    bool TakeRedrawRequest();
    // True when presenting waits for the display's refresh.
    bool hasVsync() const { return vsync; }
    // The display's refresh rate in frames per second (60 when unknown).
    int RefreshRate() const;
    // True while the window is minimised or hidden.
    bool minimised() const;
    // Output pixels back to canvas units (what a click at that pixel hits).
    Vec2 PixelToCanvas(float x, float y) const;
    // A window point (mouse coordinates) in output pixels: differs on high-density screens.
    Vec2 WindowToPixels(float x, float y) const;
    CanvasView View() const;
    SdlRenderer& renderer() { return *drawer; }
    SDL_Window* window() const { return win; }
    SDL_Surface* surface() const { return target; }
    long framesPresented() const { return presented; }

  private:
    bool wantFullscreen = false;
    void FitWindowOnDisplay();
    SdlPlatform() = default;
    void Handle(const SDL_Event& e);
    void HandleKey(const SDL_Event& e, bool down);
    void Pend(InputEvent e);
    void Release();

    SDL_Window* win = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Surface* target = nullptr;
    // The window's picture, kept between frames so that a frame draws only what changed
    // (null where the renderer cannot draw into textures: every frame is then drawn whole).
    SDL_Texture* canvas = nullptr;
    int canvasW = 0, canvasH = 0;
    bool canvasTried = false;
    // The window is drawn by the software renderer, into its own surface.
    bool software = false;
    // The window needs its picture shown again (it was uncovered, resized, restored).
    bool present = true;
    std::unique_ptr<SdlRenderer> drawer;
    bool quit = false;
    bool redraw = true;
    bool vsync = false;
    bool textInput = false;
    bool fingerDown = false;
    long long primaryFinger = 0;
    bool mouseDown = false;
    long presented = 0;
    std::vector<InputEvent> pending;
};

} // namespace talom::engine
