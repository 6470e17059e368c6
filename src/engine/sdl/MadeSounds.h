#pragma once
// Sounds the game makes itself instead of shipping them: each is made once from its recipe on
// a worker thread and kept as a WAV file in $XDG_CACHE_HOME/talom/sounds (else
// ~/.cache/talom/sounds), named by its recipe, so later runs find it at once. An entry that
// does not read back as the WAV it should be (damaged, cut short) is made again. A sound asked
// for before it is made moves to the front of the queue.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace talom::engine {

class MadeSounds {
  public:
    struct Recipe {
        std::string name; // "music/title", "sfx/card_deal"
        std::string key;  // everything the sound depends on (its recipe and the maker's version)
        // Makes the sound: mono 16-bit samples at `rate`; false when it cannot.
        std::function<bool(std::vector<std::int16_t>& samples, int& rate)> make;
    };
    enum class State { Unknown, Coming, Ready, Failed };

    // Keeps the sounds in `folder` (made when first written; empty: nothing is kept, every
    // sound is made afresh each run).
    MadeSounds(std::string folder, std::vector<Recipe> recipes);
    ~MadeSounds();
    MadeSounds(const MadeSounds&) = delete;
    MadeSounds& operator=(const MadeSounds&) = delete;

    // The folder the game uses, or empty when neither $XDG_CACHE_HOME nor $HOME is set.
    static std::string DefaultFolder();

    // Starts making what is not kept yet (once; later calls do nothing). `done` is called on
    // the worker after each sound is ready (the game wakes its loop with it).
    void Start(std::function<void()> done = {});
    // Where the sound is, when ready; `state` says whether it is coming, unknown or failed. A
    // sound asked for while coming is made next.
    std::optional<std::string> Find(const std::string& name, State* state = nullptr);
    // Waits until every sound is made (tests, and a game quitting mid-way does not wait).
    void WaitAll();
    // How many sounds this run made (not found kept).
    int MadeCount() const;

  private:
    std::string FileOf(const Recipe& r) const;
    void Work();

    std::string dir;
    std::vector<Recipe> recipes;
    std::map<std::string, std::size_t> byName;
    mutable std::mutex lock;
    std::condition_variable changed;
    std::vector<State> states;
    std::deque<std::size_t> queue;
    std::function<void()> onDone;
    bool started = false, stopping = false;
    int made = 0;
    std::thread worker;
};

// Writes mono 16-bit samples as a WAV file (through a temporary file and a rename, so that a
// reader never sees half a file); false when it cannot.
bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate);
// True when `path` is a whole mono 16-bit WAV file as WriteWav writes them.
bool IsWholeWav(const std::string& path);

} // namespace talom::engine
