#include "engine/sdl/SdlPlatform.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/platform/Log.h"

#include <SDL.h>
#include <SDL_image.h>

namespace talom::engine {

namespace {
Key MapKey(SDL_Keycode k) {
    switch (k) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_F11: return Key::F11;
    default: break;
    }
    if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9')) return static_cast<Key>(k);
    return Key::None;
}

// Keys that repeat while held (editing a field).
bool Repeats(Key k) {
    return k == Key::Backspace || k == Key::Delete || k == Key::Left || k == Key::Right;
}

// True when the renderer's OpenGL is a software rasteriser (Mesa's llvmpipe, softpipe, swrast).
bool RasterisesInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    std::string n(reinterpret_cast<const char*>(name));
    return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
           n.find("swrast") != std::string::npos;
}

bool InitVideo(std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A tap on the window while another one has the focus still counts as a tap.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}
} // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::OpenWindow(const WindowOptions& options, std::string& error) {
    if (!InitVideo(error)) return nullptr;
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    p->wantFullscreen = options.fullscreen;
    p->win = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
    if (!p->win) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(p->win, 135, 240);
    p->sdlRenderer = SDL_CreateRenderer(p->win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (p->sdlRenderer && RasterisesInSoftware(p->sdlRenderer)) {
        // OpenGL drawn by the processor (no graphics card): our own software drawing into the
        // window's surface sends only what changed to the display, at a fraction of the cost.
        SDL_DestroyRenderer(p->sdlRenderer);
        p->sdlRenderer = nullptr;
        // The window's surface then goes to the display as it is, not through OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!p->sdlRenderer) p->sdlRenderer = SDL_CreateRenderer(p->win, -1, SDL_RENDERER_SOFTWARE);
    if (!p->sdlRenderer) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(p->sdlRenderer, &info) == 0) {
        // The software renderer claims vsync but does not wait: the loop paces itself then.
        p->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::string(info.name) != "software";
        Log::Info(std::string("renderer: ") + info.name + (p->vsync ? " with vsync" : ""));
    }
    p->drawer = std::make_unique<SdlRenderer>(p->sdlRenderer);
    if (SDL_GetRendererInfo(p->sdlRenderer, &info) == 0) p->software = std::string(info.name) == "software";
    // Text input is on by default in SDL; the game turns it on only while a field has focus.
    SDL_StopTextInput();
    return p;
}

std::unique_ptr<SdlPlatform> SdlPlatform::OpenOffscreen(int w, int h, std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    p->target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!p->target) {
        error = SDL_GetError();
        return nullptr;
    }
    p->sdlRenderer = SDL_CreateSoftwareRenderer(p->target);
    if (!p->sdlRenderer) {
        error = SDL_GetError();
        return nullptr;
    }
    p->drawer = std::make_unique<SdlRenderer>(p->sdlRenderer);
    p->drawer->drawCache().SetOutput(p->target);
    return p;
}

SdlPlatform::~SdlPlatform() {
    if (textInput) SDL_StopTextInput();
    drawer.reset();
    if (canvas) SDL_DestroyTexture(canvas);
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (target) SDL_FreeSurface(target);
    if (win) SDL_DestroyWindow(win);
}

void SdlPlatform::Attach(Engine& engine) {
    Engine* e = &engine;
    engine.render = [this, e] { DrawFrame(e->root()); };
}

CanvasView SdlPlatform::View() const {
    int w = 0, h = 0;
    if (target) {
        w = target->w;
        h = target->h;
    } else {
        SDL_GetRendererOutputSize(sdlRenderer, &w, &h);
    }
    return CanvasView::Letterbox(w, h);
}

Vec2 SdlPlatform::WindowToPixels(float x, float y) const {
    if (!win) return {x, y};
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(win, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer, &pw, &ph);
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * pw / ww, y * ph / wh};
}

int SdlPlatform::RefreshRate() const {
    SDL_DisplayMode mode;
    if (win && SDL_GetWindowDisplayMode(win, &mode) == 0 && mode.refresh_rate >= 20) return mode.refresh_rate;
    return 60;
}

bool SdlPlatform::minimised() const {
    return win && (SDL_GetWindowFlags(win) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

Vec2 SdlPlatform::PixelToCanvas(float x, float y) const { return View().PixelsToCanvas({x, y}); }

void SdlPlatform::DrawFrame(GameObject* root) {
    CanvasView view = View();
    if (!win) {
        // The offscreen surface keeps its pixels by itself.
        if (drawer->Draw(root, view)) ++presented;
        return;
    }
    if (software) {
        // The software renderer draws straight into the window's surface, which keeps its
        // pixels: only the regions drawn again are sent to the display.
        if (present) drawer->Invalidate();
        if (!drawer->Draw(root, view)) return;
        present = false;
        SDL_RenderFlush(sdlRenderer);
        std::vector<SDL_Rect> rects;
        for (const PixelBox& b : drawer->LastRegions())
            rects.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
        if (SDL_UpdateWindowSurfaceRects(win, rects.data(), static_cast<int>(rects.size())) != 0)
            SDL_RenderPresent(sdlRenderer);
        ++presented;
        return;
    }
    if (!PrepareCanvas(view.outputW, view.outputH)) {
        // No picture kept: each frame is drawn whole, and only when something changed.
        drawer->SetKeepsPixels(false);
        if (present) drawer->Invalidate();
        if (!drawer->Draw(root, view)) return;
        present = false;
        SDL_RenderPresent(sdlRenderer);
        ++presented;
        return;
    }
    SDL_SetRenderTarget(sdlRenderer, canvas);
    bool changed = drawer->Draw(root, view);
    SDL_SetRenderTarget(sdlRenderer, nullptr);
    if (!changed && !present) return;
    present = false;
    SDL_SetRenderDrawBlendMode(sdlRenderer, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdlRenderer, canvas, nullptr, nullptr);
    SDL_RenderPresent(sdlRenderer);
    ++presented;
}

bool SdlPlatform::PrepareCanvas(int w, int h) {
    if (canvas && canvasW == w && canvasH == h) return true;
    if (canvas) SDL_DestroyTexture(canvas);
    canvas = nullptr;
    if (canvasTried && !canvasW) return false; // the renderer cannot draw into textures
    canvasTried = true;
    if (SDL_RenderTargetSupported(sdlRenderer))
        canvas = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    canvasW = canvas ? w : 0;
    canvasH = canvas ? h : 0;
    if (!canvas) return false;
    SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
    drawer->Invalidate();
    present = true;
    return true;
}

bool SdlPlatform::SavePng(const std::string& path, std::string& error) const {
    if (!target) {
        error = "only an offscreen platform can be saved";
        return false;
    }
    if (IMG_SavePNG(target, path.c_str()) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

void SdlPlatform::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    Release();
}

void SdlPlatform::Pend(InputEvent e) { pending.push_back(std::move(e)); }

void SdlPlatform::Release() {
    // One press or release of the pointer per frame: a quick click (down and up between two
    // frames) reaches the game as a down in one frame and an up in the next, as on a phone.
    bool transition = false;
    std::size_t i = 0;
    for (; i < pending.size(); ++i) {
        bool isTransition = pending[i].kind == InputEvent::Kind::PointerDown || pending[i].kind == InputEvent::Kind::PointerUp;
        if (isTransition && transition) break;
        transition = transition || isTransition;
        Input::Queue(pending[i]);
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(i));
}

bool SdlPlatform::WaitForEvent(int timeoutMs) {
    if (!pending.empty()) return true;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeoutMs) == 0) return false;
    Handle(e);
    return true;
}

bool SdlPlatform::TakeRedrawRequest() {
    bool r = redraw;
    redraw = false;
    return r;
}

void SdlPlatform::SyncTextInput(bool wanted) {
    if (wanted == textInput) return;
    textInput = wanted;
    if (wanted) SDL_StartTextInput();
    else SDL_StopTextInput();
}

// F11 flips what the player asked for last, whatever the window manager made of it, so a
// second press always undoes the first.
void SdlPlatform::ToggleFullscreen() { SetFullscreen(!wantFullscreen); }

bool SdlPlatform::fullscreen() const {
    return win && (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlPlatform::SetFullscreen(bool on) {
    if (!win) return;
    wantFullscreen = on;
    if (on != fullscreen() && SDL_SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        // The display would not have it: the window stays (or goes back to) a window.
        Log::Info(std::string("full screen refused: ") + SDL_GetError());
        SDL_SetWindowFullscreen(win, 0);
        wantFullscreen = false;
    }
    if (!wantFullscreen) FitWindowOnDisplay();
    redraw = true;
}

void SdlPlatform::FitWindowOnDisplay() {
    // A window left larger than its display (after a full-screen switch the display could
    // not honour) would put the controls out of reach: it shrinks back to fit, centred.
    SDL_Rect usable;
    int display = SDL_GetWindowDisplayIndex(win);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(win, &w, &h);
    if (w <= usable.w && h <= usable.h) return;
    float scale = std::min(static_cast<float>(usable.w) / w, static_cast<float>(usable.h) / h) * 0.9f;
    SDL_SetWindowSize(win, std::max(135, static_cast<int>(w * scale)), std::max(240, static_cast<int>(h * scale)));
    SDL_SetWindowPosition(win, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

void SdlPlatform::HandleKey(const SDL_Event& e, bool down) {
    Key k = MapKey(e.key.keysym.sym);
    if (k == Key::None) return;
    if (down && e.key.repeat && !Repeats(k)) return;
    if (down && k == Key::F11 && !e.key.repeat) ToggleFullscreen();
    Pend({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, {}, k, {}});
}

void SdlPlatform::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: quit = true; break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: Pend({InputEvent::Kind::FocusLost, {}, Key::None, {}}); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Pend({InputEvent::Kind::FocusGained, {}, Key::None, {}}); break;
        // A minimised window is away even where the focus stays with it.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: Pend({InputEvent::Kind::FocusLost, {}, Key::None, {}}); break;
        // Shown again, the game goes on, keyboard focus or not (a window manager may give
        // the focus back late, or only on a click).
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: Pend({InputEvent::Kind::FocusGained, {}, Key::None, {}}); break;
        default: break;
        }
        redraw = true;
        present = true;
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The kept picture is gone: the next frame draws everything again.
        if (drawer) drawer->Invalidate();
        redraw = true;
        present = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches arrive as finger events; SDL's mouse copies of them are ignored.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Vec2 px = WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        Vec2 c = PixelToCanvas(px.x, px.y);
        mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
        if (mouseDown) Pend({InputEvent::Kind::PointerDown, c, Key::None, {}});
        else Pend({InputEvent::Kind::PointerUp, c, Key::None, {}});
        break;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown) break;
        Vec2 px = WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        Pend({InputEvent::Kind::PointerMove, PixelToCanvas(px.x, px.y), Key::None, {}});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The first finger down is the pointer until it lifts; other fingers are ignored.
        if (e.type == SDL_FINGERDOWN && !fingerDown && !mouseDown) {
            fingerDown = true;
            primaryFinger = e.tfinger.fingerId;
        } else if (!fingerDown || e.tfinger.fingerId != primaryFinger) {
            break;
        }
        CanvasView v = View();
        Vec2 c = v.PixelsToCanvas({e.tfinger.x * v.outputW, e.tfinger.y * v.outputH});
        if (e.type == SDL_FINGERDOWN) Pend({InputEvent::Kind::PointerDown, c, Key::None, {}});
        if (e.type == SDL_FINGERMOTION) Pend({InputEvent::Kind::PointerMove, c, Key::None, {}});
        if (e.type == SDL_FINGERUP) {
            Pend({InputEvent::Kind::PointerUp, c, Key::None, {}});
            fingerDown = false;
        }
        break;
    }
    case SDL_KEYDOWN: HandleKey(e, true); break;
    case SDL_KEYUP: HandleKey(e, false); break;
    case SDL_TEXTINPUT:
        if (textInput) Pend({InputEvent::Kind::Text, {}, Key::None, e.text.text});
        break;
    default: break;
    }
}

} // namespace talom::engine
