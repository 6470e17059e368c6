#include "engine/sdl/RasterCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace talom::engine {

namespace fs = std::filesystem;

namespace {
// The head of an entry: what it is, what it was drawn from, and its size.
struct Head {
    char magic[8] = {'T', 'L', 'M', 'R', 'A', 'S', 'T', '1'};
    std::uint64_t stamp = 0; // the source file's size and change time, mixed
    std::int32_t width = 0;  // the width asked for (the picture may be a pixel wider)
    std::int32_t w = 0, h = 0;
};

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}
} // namespace

RasterCache::RasterCache(std::string folder) : dir(std::move(folder)) {}

std::string UserCacheFolder(const std::string& name) {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/talom/" + name;
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.cache/talom/" + name;
    return {};
}

std::string RasterCache::DefaultFolder() {
    return UserCacheFolder("raster");
}

std::string RasterCache::EntryPath(const std::string& svgPath, int width, std::uint64_t& stamp) const {
    struct stat st {};
    if (dir.empty() || ::stat(svgPath.c_str(), &st) != 0) return {};
    stamp = Mix(Mix(static_cast<std::uint64_t>(st.st_size), static_cast<std::uint64_t>(st.st_mtim.tv_sec)),
                static_cast<std::uint64_t>(st.st_mtim.tv_nsec));
    std::uint64_t name = Mix(std::hash<std::string>{}(svgPath), static_cast<std::uint64_t>(width));
    char file[40];
    std::snprintf(file, sizeof file, "/%016llx.px", static_cast<unsigned long long>(name));
    return dir + file;
}

SDL_Surface* RasterCache::Find(const std::string& svgPath, int width) {
    std::uint64_t stamp = 0;
    const std::string path = EntryPath(svgPath, width, stamp);
    if (path.empty()) return nullptr;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    Head head, want;
    SDL_Surface* s = nullptr;
    const bool headOk = std::fread(&head, sizeof head, 1, f) == 1 &&
                        std::memcmp(head.magic, want.magic, 8) == 0 && head.stamp == stamp &&
                        head.width == width && head.w > 0 && head.w <= 16384 && head.h > 0 && head.h <= 16384;
    if (headOk) s = SDL_CreateRGBSurfaceWithFormat(0, head.w, head.h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = s != nullptr;
    for (int y = 0; ok && y < head.h; ++y)
        ok = std::fread(static_cast<Uint8*>(s->pixels) + y * s->pitch, 4, static_cast<std::size_t>(head.w),
                        f) == static_cast<std::size_t>(head.w);
    ok = ok && std::fgetc(f) == EOF; // nothing after the pixels: not some other file
    std::fclose(f);
    if (!ok) {
        if (s) SDL_FreeSurface(s);
        return nullptr; // damaged or stale: drawn again and replaced
    }
    ::utime(path.c_str(), nullptr); // used now: the budget lets older entries go first
    return s;
}

void RasterCache::Keep(const std::string& svgPath, int width, SDL_Surface* surface) {
    std::uint64_t stamp = 0;
    const std::string path = EntryPath(svgPath, width, stamp);
    if (path.empty() || !surface) return;
    if (surface->format->palette || surface->w <= 0 || surface->h <= 0 || SDL_LockSurface(surface) != 0)
        return;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Written beside and renamed into place, so that a reader never sees half an entry.
    // Named by process and thread: two writers of one entry never share a half-written file.
    const std::string temp = path + "." + std::to_string(::getpid()) + "." +
                             std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) +
                             ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f != nullptr;
    Head head;
    head.stamp = stamp;
    head.width = width;
    head.w = surface->w;
    head.h = surface->h;
    ok = ok && std::fwrite(&head, sizeof head, 1, f) == 1;
    // Converted a row at a time: no whole copy of a large picture is made to write it.
    std::vector<Uint32> row(static_cast<std::size_t>(surface->w));
    for (int y = 0; ok && y < surface->h; ++y) {
        const void* from = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        ok = SDL_ConvertPixels(surface->w, 1, surface->format->format, from, surface->pitch,
                               SDL_PIXELFORMAT_ARGB8888, row.data(), surface->w * 4) == 0 &&
             std::fwrite(row.data(), 4, row.size(), f) == row.size();
    }
    SDL_UnlockSurface(surface);
    if (f) ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    if (ok) KeepToBudget();
}

void RasterCache::KeepToBudget() {
    // Once a run: a game keeps drawing the same pictures, so the folder grows slowly.
    std::lock_guard<std::mutex> hold(lock);
    if (trimmed) return;
    trimmed = true;
    struct Entry {
        fs::path path;
        fs::file_time_type used;
        std::uintmax_t bytes;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::error_code ec2;
        if (!e.is_regular_file(ec2)) continue;
        Entry en{e.path(), e.last_write_time(ec2), e.file_size(ec2)};
        if (ec2) continue;
        total += en.bytes;
        entries.push_back(std::move(en));
    }
    if (total <= budget) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& e : entries) {
        if (total <= budget) break;
        std::error_code ec2;
        if (fs::remove(e.path, ec2)) total -= e.bytes;
    }
}

} // namespace talom::engine
