/*
 * Makes sounds from recipes on a background thread and keeps them on disk as WAV files, so a sound
 * made in an earlier run can be used again. The constructor queues every recipe, Start launches
 * the worker, and Work takes one index at a time, reuses or writes its file and records the
 * outcome. Find reports that outcome and moves a sound still awaited to the front. The mutex
 * guards the queue and the states, and is released while a sound is made.
 */
#include "engine/sdl/MadeSounds.h"

#include "engine/platform/Log.h"
#include "engine/sdl/RasterCache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace talom::engine {

namespace {
constexpr std::size_t kHeader = 44;

// The result becomes part of the file names, so changing either constant makes every sound already
// on disk be made again.
std::uint64_t Fnv(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 255));
}
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 255));
    out.push_back(static_cast<char>(v >> 8));
}
std::uint32_t Get32(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}
std::uint16_t Get16(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}
} // namespace

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate) {
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string head;
    head += "RIFF";
    // The RIFF size leaves out the file's first 8 bytes: 1000 samples give 2000 bytes of data, a
    // RIFF size of 2036 and a file of 2044 bytes.
    Put32(head, 36 + bytes);
    head += "WAVEfmt ";
    Put32(head, 16);
    Put16(head, 1); // PCM
    Put16(head, 1); // mono
    Put32(head, static_cast<std::uint32_t>(rate));
    Put32(head, static_cast<std::uint32_t>(rate) * 2);
    Put16(head, 2);
    Put16(head, 16);
    head += "data";
    Put32(head, bytes);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // The samples go to a neighbouring file first, so a run that stops midway leaves only the
    // .part file and path keeps what it had.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(head.data(), static_cast<std::streamsize>(head.size()));
        for (std::int16_t s : samples) {
            const char le[2] = {static_cast<char>(s & 255), static_cast<char>((s >> 8) & 255)};
            out.write(le, 2);
        }
        if (!out) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

// Accepts just the header layout WriteWav produces, with any positive rate. Both stored sizes must
// agree with the real file size, so a truncated file is refused and Work makes it again.
bool IsWholeWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char h[kHeader];
    if (!in.read(h, kHeader)) return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size < kHeader) return false;
    return std::memcmp(h, "RIFF", 4) == 0 && std::memcmp(h + 8, "WAVEfmt ", 8) == 0 && Get32(h + 16) == 16 &&
           Get16(h + 20) == 1 && Get16(h + 22) == 1 && Get16(h + 34) == 16 &&
           std::memcmp(h + 36, "data", 4) == 0 && Get32(h + 4) == size - 8 &&
           Get32(h + 40) == size - kHeader && Get32(h + 24) > 0;
}

MadeSounds::MadeSounds(std::string folder, std::vector<Recipe> list)
    : dir(std::move(folder)), recipes(std::move(list)), states(recipes.size(), State::Coming) {
    // With a repeated name, emplace keeps the first recipe for Find; the later one is still queued
    // and made.
    for (std::size_t i = 0; i < recipes.size(); ++i)
        byName.emplace(recipes[i].name, i);
    for (std::size_t i = 0; i < recipes.size(); ++i)
        queue.push_back(i);
}

MadeSounds::~MadeSounds() {
    {
        std::lock_guard<std::mutex> g(lock);
        stopping = true;
    }
    changed.notify_all();
    // Waits for the sound in progress to finish; Work sees stopping before it takes another.
    if (worker.joinable()) worker.join();
}

std::string MadeSounds::DefaultFolder() {
    return UserCacheFolder("sounds");
}

// The name ui/click becomes the stem ui-click, followed by 16 hex digits. The hash covers key and
// name, so a changed key leads to a new file instead of the old sound, and names that share a stem
// stay apart.
std::string MadeSounds::FileOf(const Recipe& r) const {
    std::string stem = r.name;
    for (char& c : stem)
        if (c == '/') c = '-';
    char hash[24];
    std::snprintf(hash, sizeof hash, "-%016llx.wav",
                  static_cast<unsigned long long>(Fnv(r.key + '\n' + r.name)));
    const std::string folder =
        dir.empty() ? std::filesystem::temp_directory_path().string() + "/talom-sounds" : dir;
    return folder + "/" + stem + hash;
}

void MadeSounds::Start(std::function<void()> done) {
    std::lock_guard<std::mutex> g(lock);
    if (started) return;
    started = true;
    // Set before the thread exists, so Work can read it without the lock.
    onDone = std::move(done);
    worker = std::thread([this] { Work(); });
}

void MadeSounds::Work() {
    for (;;) {
        std::size_t i = 0;
        {
            std::lock_guard<std::mutex> g(lock);
            if (stopping || queue.empty()) break;
            i = queue.front();
            queue.pop_front();
            // Find puts an index in front without removing its earlier entry, so the same index
            // can come up twice; the second time its state is settled and it is skipped.
            if (states[i] != State::Coming) continue;
        }
        const Recipe& r = recipes[i];
        const std::string file = FileOf(r);
        State result = State::Ready;
        bool fresh = false;
        if (!IsWholeWav(file)) {
            std::vector<std::int16_t> samples;
            int rate = 0;
            bool ok = false;
            // An exception leaving the thread's function would end the program, so a
            // std::exception from a recipe is caught here and only fails that sound.
            try {
                ok = r.make && r.make(samples, rate) && rate > 0;
            } catch (const std::exception& e) {
                Log::Warning("cannot make the sound \"" + r.name + "\": " + e.what());
            }
            if (ok && WriteWav(file, samples, rate))
                fresh = true;
            else
                result = State::Failed;
            if (result == State::Failed) Log::Warning("cannot make the sound \"" + r.name + "\" in " + file);
        }
        {
            std::lock_guard<std::mutex> g(lock);
            states[i] = result;
            if (fresh) ++made;
        }
        changed.notify_all();
        // Runs on the worker thread for each settled sound, including failed ones and those
        // already on disk. The lock is free by now, so the callback may call Find.
        if (onDone) onDone();
    }
    changed.notify_all();
}

std::optional<std::string> MadeSounds::Find(const std::string& name, State* state) {
    auto it = byName.find(name);
    State s = State::Unknown;
    std::optional<std::string> path;
    if (it != byName.end()) {
        std::lock_guard<std::mutex> g(lock);
        s = states[it->second];
        // The path is given only once the file is complete. For a sound still to come, the check
        // of the front entry keeps repeated calls from piling up copies of it.
        if (s == State::Ready)
            path = FileOf(recipes[it->second]);
        else if (s == State::Coming && (queue.empty() || queue.front() != it->second))
            queue.push_front(it->second); // wanted now: next
    }
    if (state) *state = s;
    return path;
}

void MadeSounds::WaitAll() {
    std::unique_lock<std::mutex> g(lock);
    // Without a worker no state would change and the wait would not end.
    if (!started) return;
    changed.wait(g, [this] {
        // A failed sound counts as settled; one still to come holds the wait unless the object is
        // stopping.
        for (State s : states)
            if (s == State::Coming) return stopping;
        return true;
    });
}

int MadeSounds::MadeCount() const {
    std::lock_guard<std::mutex> g(lock);
    return made;
}

} // namespace talom::engine
