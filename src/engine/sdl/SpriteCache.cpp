#include "engine/sdl/SpriteCache.h"

#include "engine/platform/Log.h"
#include "engine/sdl/Assets.h"
#include "engine/sdl/Occlusion.h"
#include "engine/sdl/SoftwareTriangles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace talom::engine {

namespace {
// The width an SVG sprite is rasterised at: the drawn width, so it is copied pixel for pixel.
int RasterWidth(float pixelW) {
    return std::clamp(static_cast<int>(std::ceil(pixelW - 0.01f)), 1, 4096);
}

// While a sprite's drawn size keeps changing (a card scaling up), the nearest size already made
// is stretched instead of rasterising a new one every frame; once the size has held still this
// many frames, the exact size is asked of the worker (or made at once when nothing can stand
// in). A picture from the worker not asked for in this many frames is no longer wanted.
constexpr long RASTER_PAUSE = 12;

// Every pixel white, keeping its alpha.
void Whiten(SDL_Surface* s) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            row[x] = SDL_MapRGBA(s->format, 255, 255, 255, a);
        }
    }
    SDL_UnlockSurface(s);
}

constexpr long KEEP_FRAMES = 300;

// A new ARGB surface of a readable texture's pixels; null when they cannot be read.
SDL_Surface* CopyPixels(SDL_Texture* tex) {
    ArgbPixels px;
    if (!LockPixels(tex, px)) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, px.w, px.h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; s && y < px.h; ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch,
                    px.pixels + static_cast<std::ptrdiff_t>(y) * px.pitch,
                    static_cast<std::size_t>(px.w) * 4);
    SDL_UnlockTexture(tex);
    return s;
}

// The number of an attribute of the SVG's root element (`name="12.5"`, "px" or no unit), or -1.
double SvgNumber(const std::string& tag, const std::string& name) {
    for (std::size_t at = tag.find(name + "="); at != std::string::npos; at = tag.find(name + "=", at + 1)) {
        // A whole attribute name: not the end of another one ("stroke-width").
        char before = at > 0 ? tag[at - 1] : ' ';
        if (!std::isspace(static_cast<unsigned char>(before))) continue;
        std::size_t q = at + name.size() + 1;
        if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) return -1;
        std::size_t end = tag.find(tag[q], q + 1);
        if (end == std::string::npos) return -1;
        std::string v = tag.substr(q + 1, end - q - 1);
        if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v.resize(v.size() - 2);
        char* stop = nullptr;
        double d = std::strtod(v.c_str(), &stop);
        return stop && *stop == 0 && d > 0 && d < 1e6 ? d : -1;
    }
    return -1;
}
} // namespace

// The whole of a file, gunzipped when it is compressed; false when it cannot be read (or is
// past any picture's size).
static bool ReadMaybeCompressed(const std::string& path, std::string& out) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    char buffer[65536];
    int n = 0;
    while ((n = gzread(f, buffer, sizeof buffer)) > 0 && out.size() < (64u << 20))
        out.append(buffer, static_cast<std::size_t>(n));
    bool ok = n == 0 && gzclose(f) == Z_OK;
    if (n != 0) gzclose(f);
    return ok;
}

bool SpriteCache::SvgSize(const std::string& path, int& w, int& h) {
    // The root element's width and height, as the rasteriser reads them; anything else
    // (units, percentages, only a viewBox) is left to the rasteriser itself.
    gzFile f = gzopen(path.c_str(), "rb"); // reads a plain file as it is
    if (!f) return false;
    char buffer[4096];
    int n = gzread(f, buffer, sizeof buffer);
    gzclose(f);
    if (n <= 0) return false;
    std::string head(buffer, static_cast<std::size_t>(n));
    std::size_t open = head.find("<svg");
    std::size_t close = open == std::string::npos ? open : head.find('>', open);
    if (close == std::string::npos) return false;
    std::string tag = head.substr(open + 4, close - open - 4);
    double dw = SvgNumber(tag, "width"), dh = SvgNumber(tag, "height");
    if (dw <= 0 || dh <= 0) return false;
    w = static_cast<int>(std::ceil(dw));
    h = static_cast<int>(std::ceil(dh));
    return true;
}

// The SVG at `path` drawn `width` pixels wide (0: its own size): from the disk cache when it
// is there, else rasterised and kept there. Null when the file cannot be read or drawn (the
// reason in SDL's error text, which is the calling thread's own). Safe on any thread: it only
// makes surfaces, and the disk cache takes writers on several threads.
static SDL_Surface* DrawSvg(RasterCache& raster, const std::string& path, int width) {
    if (SDL_Surface* kept = raster.Find(path, width)) return kept;
    std::string text;
    if (!ReadMaybeCompressed(path, text)) {
        SDL_SetError("cannot read the file");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, 0);
    SDL_RWclose(rw);
    raster.Keep(path, width, s);
    return s;
}

// Draws new sizes of sprites away from the frame, one at a time, in the order asked. It makes
// surfaces only: their textures are made on the main thread, SDL's renderer being bound to it.
// Idle, it sleeps on a condition variable; stopped, it finishes the picture in hand, drops
// the rest and is joined.
class SpriteCache::Worker {
  public:
    struct Job {
        std::string name, path;
        int width = 0;
    };
    struct Done {
        std::string name;
        int width = 0;
        SDL_Surface* surface = nullptr; // null when it could not be drawn
        SDL_Rect inner{0, 0, 0, 0};     // its opaque interior
        std::string error;
    };

    explicit Worker(RasterCache& r) : raster(r), thread([this] { Run(); }) {}
    ~Worker() {
        {
            std::lock_guard<std::mutex> hold(lock);
            stop = true;
        }
        wake.notify_all();
        thread.join();
        for (Done& d : done)
            if (d.surface) SDL_FreeSurface(d.surface);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Add(Job job) {
        {
            std::lock_guard<std::mutex> hold(lock);
            queue.push_back(std::move(job));
        }
        wake.notify_one();
    }
    std::vector<Done> TakeDone() {
        std::lock_guard<std::mutex> hold(lock);
        return std::exchange(done, {});
    }
    void WaitIdle() {
        std::unique_lock<std::mutex> hold(lock);
        idle.wait(hold, [this] { return (queue.empty() || held) && !busy; });
    }
    void Hold(bool on) {
        {
            std::lock_guard<std::mutex> hold(lock);
            held = on;
        }
        wake.notify_all();
        idle.notify_all();
    }

  private:
    void Run() {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            wake.wait(hold, [this] { return stop || (!queue.empty() && !held); });
            if (stop) break;
            Job job = std::move(queue.front());
            queue.pop_front();
            busy = true;
            hold.unlock();
            Done d;
            d.name = std::move(job.name);
            d.width = job.width;
            d.surface = DrawSvg(raster, job.path, job.width);
            if (d.surface && (d.surface->w <= 0 || d.surface->h <= 0)) {
                SDL_FreeSurface(d.surface);
                d.surface = nullptr;
                SDL_SetError("the picture is empty");
            }
            if (d.surface)
                d.inner = OpaqueInterior(d.surface);
            else
                d.error = SDL_GetError();
            hold.lock();
            done.push_back(std::move(d));
            busy = false;
            if (queue.empty() || held) idle.notify_all();
        }
        // Stopped: what was never started is dropped.
        queue.clear();
        busy = false;
        idle.notify_all();
        hold.unlock();
        SDL_TLSCleanup(); // SDL's error text for this thread, which SDL frees only for its own
    }

    RasterCache& raster;
    std::mutex lock;
    std::condition_variable wake, idle;
    std::deque<Job> queue;
    std::vector<Done> done;
    bool busy = false, stop = false, held = false;
    std::thread thread; // last: started once the rest is ready
};

SDL_Texture* SpriteCache::MakeTexture(SDL_Surface* surface, const SDL_Rect* found) {
    SDL_Texture* tex = MakeReadableTexture(renderer, surface);
    if (tex) {
        const SDL_Rect inner = found ? *found : OpaqueInterior(surface);
        if (inner.w == surface->w && inner.h == surface->h) opaque.insert(tex);
        if (inner.w > 0 && inner.h > 0) opaqueParts[tex] = inner;
    }
    return Hold(tex, surface->w, surface->h);
}

SDL_Texture* SpriteCache::Hold(SDL_Texture* tex, int w, int h) {
    if (!tex) return nullptr;
    sizeOf[tex] = static_cast<long>(w) * h;
    pixels += static_cast<long>(w) * h;
    return tex;
}

SpriteCache::SpriteCache(SDL_Renderer* r) : renderer(r) {}

SpriteCache::~SpriteCache() {
    worker.reset(); // joined before the disk cache and the textures go
    for (auto& [name, e] : entries)
        for (auto& [w, s] : e.sizes)
            Release(s);
}

void SpriteCache::Release(Sized& s) {
    opaque.erase(s.tex);
    opaqueParts.erase(s.tex);
    for (SDL_Texture* t : {s.tex, s.white}) {
        if (!t) continue;
        if (auto it = sizeOf.find(t); it != sizeOf.end()) {
            pixels -= it->second;
            sizeOf.erase(it);
        }
        SDL_DestroyTexture(t);
    }
    s.tex = s.white = nullptr;
}

SpriteCache::Entry& SpriteCache::Lookup(const std::string& name) {
    auto it = entries.find(name);
    if (it != entries.end()) return it->second;
    Entry& e = entries[name];
    if (auto svg = Assets::Find("art/" + name + ".svg")) {
        e.path = *svg;
        e.svg = true;
    } else if (auto svgz = Assets::Find("art/" + name + ".svgz")) {
        // An installed game keeps its pictures compressed.
        e.path = *svgz;
        e.svg = true;
    } else if (auto png = Assets::Find("art/" + name + ".png")) {
        e.path = *png;
    }
    if (e.svg && SvgSize(e.path, e.w, e.h)) return e; // drawn at the size it is shown, later
    SDL_Surface* natural = e.path.empty() ? nullptr : e.svg ? Rasterise(e, 0) : IMG_Load(e.path.c_str());
    if (!natural || natural->w <= 0 || natural->h <= 0) {
        // Not there, or not a picture (a damaged file): reported once, drawn as a placeholder.
        e.missing = true;
        std::string why =
            e.path.empty() ? "" : ": " + e.path + (natural ? " is empty" : std::string(" ") + IMG_GetError());
        Log::Warning("missing sprite \"" + name + "\"" + why + " (drawn as a magenta placeholder)");
        if (natural) SDL_FreeSurface(natural);
        return e;
    }
    e.w = natural->w;
    e.h = natural->h;
    if (!e.svg) {
        Sized s;
        s.tex = MakeTexture(natural);
        e.sizes[0] = s;
    }
    SDL_FreeSurface(natural);
    return e;
}

SDL_Surface* SpriteCache::Rasterise(const Entry& e, int width) {
    if (!e.svg) return IMG_Load(e.path.c_str());
    return DrawSvg(raster, e.path, width);
}

bool SpriteCache::NaturalSize(const std::string& name, int& w, int& h) {
    Entry& e = Lookup(name);
    w = e.w;
    h = e.h;
    return !e.missing;
}

int SpriteCache::SvgKey(const Entry& e, float pixelW, float pixelH) {
    // Wide enough that neither side is stretched up.
    return RasterWidth(std::max(pixelW, pixelH * e.w / static_cast<float>(e.h)));
}

int SpriteCache::Choose(const Entry& e, int key, bool& standIn, bool* offFrame) const {
    standIn = false;
    if (offFrame) *offFrame = false;
    if (!e.svg) return key;
    auto have = e.sizes.find(key);
    if (have != e.sizes.end() && have->second.tex) return key;
    // The nearest size made so far; with none to stand in, the size is made now.
    int best = -1;
    for (auto& [w, sized] : e.sizes)
        if (sized.tex && (best < 0 || std::abs(w - key) < std::abs(best - key))) best = w;
    if (best < 0) return key;
    if (frame - e.lastRaster < RASTER_PAUSE) { // still moving: borrowed
        standIn = true;
        return best;
    }
    if (makeInFrame) return key;
    // Held still: the exact size is drawn on the worker, the nearest standing in till it comes.
    // A width the worker could not draw is not waited for: the stand-in is all there is.
    standIn = e.failed.count(key) == 0;
    if (offFrame) *offFrame = standIn;
    return best;
}

SDL_Texture* SpriteCache::Peek(const std::string& name, float pixelW, float pixelH, bool white) const {
    auto it = entries.find(name);
    if (it == entries.end()) return nullptr;
    const Entry& e = it->second;
    if (e.missing || e.w <= 0 || e.h <= 0) return nullptr;
    bool standIn = false;
    const int key = Choose(e, e.svg ? SvgKey(e, pixelW, pixelH) : 0, standIn);
    auto have = e.sizes.find(key);
    if (have == e.sizes.end()) return nullptr;
    return white ? have->second.white : have->second.tex;
}

SDL_Texture* SpriteCache::Get(const std::string& name, float pixelW, float pixelH, bool white) {
    Entry& e = Lookup(name);
    lastStandIn = false;
    if (e.missing || e.w <= 0 || e.h <= 0) return nullptr;
    const int want = e.svg ? SvgKey(e, pixelW, pixelH) : 0;
    bool offFrame = false;
    const int key = Choose(e, want, lastStandIn, &offFrame);
    if (offFrame) {
        if (!asked.count({name, want})) e.lastRaster = frame; // the next new size waits its pause
        Ask(name, e, want);
    } else if (auto a = asked.find({name, want}); a != asked.end()) {
        a->second = frame; // still wanted, though borrowing while the size moves
    }
    Sized& s = e.sizes[key];
    s.lastUsed = frame;
    if (!s.tex) { // not made yet, or let go to keep to the budget
        e.lastRaster = frame;
        // Room is made before the picture is: pictures of screens no longer shown go now, not
        // after the frame that brought in the new ones.
        long h = e.w > 0 ? (static_cast<long>(key > 0 ? key : e.w) * e.h + e.w - 1) / e.w : 0;
        KeepToBudget(static_cast<long>(key > 0 ? key : e.w) * h * (white ? 2 : 1));
        if (SDL_Surface* surf = Rasterise(e, key)) {
            s.tex = MakeTexture(surf);
            SDL_FreeSurface(surf);
        } else if (e.sizes.size() == 1) {
            // Its head looked right but the picture cannot be drawn (a damaged file).
            e.missing = true;
            e.sizes.clear();
            Log::Warning("missing sprite \"" + name + "\": " + e.path + " " + IMG_GetError() +
                         " (drawn as a magenta placeholder)");
            return nullptr;
        }
    }
    if (white && !s.white) {
        // From the picture's own pixels when they can be read (the software renderer's): the
        // SVG is neither read nor drawn again inside the frame.
        SDL_Surface* argb = CopyPixels(s.tex);
        if (!argb) {
            if (SDL_Surface* surf = Rasterise(e, key)) {
                argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(surf);
            }
        }
        if (argb) {
            Whiten(argb);
            s.white = Hold(MakeReadableTexture(renderer, argb), argb->w, argb->h);
            SDL_FreeSurface(argb);
        }
    }
    SDL_Texture* t = white ? s.white : s.tex;
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void SpriteCache::Ask(const std::string& name, const Entry& e, int width) {
    auto [it, fresh] = asked.try_emplace({name, width}, frame);
    it->second = frame;
    if (!fresh) return; // one job per sprite and size
    if (!worker) {
        worker = std::make_unique<Worker>(raster);
        worker->Hold(workerHeld);
    }
    worker->Add({name, e.path, width});
}

void SpriteCache::Land() {
    if (!worker) return;
    for (Worker::Done& d : worker->TakeDone()) {
        long wanted = -1000;
        if (auto a = asked.find({d.name, d.width}); a != asked.end()) {
            wanted = a->second;
            asked.erase(a);
        }
        auto it = entries.find(d.name);
        Entry* e = it == entries.end() || it->second.missing ? nullptr : &it->second;
        if (!d.surface) {
            // The file changed under the game, or cannot be drawn at this width: the nearest
            // size stays, and the width is not asked for again.
            if (!e) continue;
            e->failed.insert(d.width);
            if (!e->warned)
                Log::Warning("sprite \"" + d.name + "\" cannot be drawn " + std::to_string(d.width) +
                             " pixels wide: " + e->path + " " + d.error + " (the nearest size stands in)");
            e->warned = true;
            continue;
        }
        // Dropped, though kept on disk, when not wanted for a while (the sprite moved on to
        // other sizes), when the sprite's pictures were all let go (off screen past the budget:
        // it is made afresh if it comes back), or when it was made meanwhile.
        bool made = false, holds = false;
        if (e)
            for (auto& [w, sized] : e->sizes) {
                made = made || (w == d.width && sized.tex);
                holds = holds || sized.tex;
            }
        if (!holds || made || frame - wanted >= RASTER_PAUSE) {
            SDL_FreeSurface(d.surface);
            continue;
        }
        KeepToBudget(static_cast<long>(d.surface->w) * d.surface->h);
        Sized& s = e->sizes[d.width];
        s.lastUsed = wanted;
        s.tex = MakeTexture(d.surface, &d.inner);
        SDL_FreeSurface(d.surface);
    }
}

void SpriteCache::HoldWorker(bool held) {
    workerHeld = held;
    if (worker) worker->Hold(held);
}

void SpriteCache::WaitForWorker() {
    if (worker) worker->WaitIdle();
}

void SpriteCache::Touch(const std::string& name) {
    auto it = entries.find(name);
    if (it == entries.end()) return;
    for (auto& [key, sized] : it->second.sizes)
        sized.lastUsed = frame;
}

void SpriteCache::KeepToBudget(long room) {
    if (pixels + room <= budget) return;
    struct Held {
        long lastUsed;
        Entry* entry;
        int key;
    };
    std::vector<Held> held;
    for (auto& [name, e] : entries)
        for (auto& [key, sized] : e.sizes)
            if (sized.lastUsed < frame) held.push_back({sized.lastUsed, &e, key});
    std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.lastUsed < b.lastUsed; });
    for (const Held& h : held) {
        if (pixels + room <= budget) break;
        auto it = h.entry->sizes.find(h.key);
        Release(it->second);
        // A PNG has one picture: it is loaded again when next drawn.
        if (h.entry->svg) h.entry->sizes.erase(it);
    }
}

void SpriteCache::EndFrame() {
    KeepToBudget(0);
    // Brought in between frames, so that all of a frame (its planning and its drawing) sees
    // the same pictures.
    Land();
    ++frame;
    for (auto& [name, e] : entries) {
        if (!e.svg) continue;
        for (auto it = e.sizes.begin(); it != e.sizes.end();) {
            if (frame - it->second.lastUsed > KEEP_FRAMES && e.sizes.size() > 1) {
                Release(it->second);
                it = e.sizes.erase(it);
            } else {
                ++it;
            }
        }
    }
}

int SpriteCache::TextureCount() const {
    int n = 0;
    for (auto& [name, e] : entries)
        for (auto& [w, s] : e.sizes)
            n += (s.tex != nullptr) + (s.white != nullptr);
    return n;
}

} // namespace talom::engine
