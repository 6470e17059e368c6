#pragma once
// File access for the game: existence test, whole-file reads and atomic writes.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace talom::engine {

// The outcome of a write: ok, or the reason it failed (errno text and the step).
struct WriteResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
};

class Files {
  public:
    // The largest file the game reads whole: many times its biggest content file or a long
    // history of runs, far below what would exhaust memory.
    static constexpr std::size_t MAX_READ_BYTES = 16 * 1024 * 1024;

    static bool Exists(const std::string& path);
    // The whole file as bytes, or nothing when it cannot be read, with the reason in `why`
    // when given. Only a regular file (or a link to one) is read, and only up to `maxBytes`:
    // a pipe, a device or a folder is refused at once, never waited on.
    static std::optional<std::string> ReadAllText(const std::string& path, std::string* why = nullptr,
                                                  std::size_t maxBytes = MAX_READ_BYTES);
    // Keeps a file that could not be used where the player can find it: renames it to the
    // first free `path` + ".bad-N", or, when `copyOnly` or the rename fails, writes `text`
    // (what it held) there. The name used, or "" when nothing could be kept.
    static std::string KeepAside(const std::string& path, const std::string& text, bool copyOnly = false);
    // Writes atomically: a temporary file beside the target, fsync, rename over the
    // target, fsync of the folder. On any failure the old file is left whole.
    static WriteResult WriteAllTextAtomic(const std::string& path, const std::string& text);
    // Removes what a write killed midway left beside `path`: regular files named exactly
    // as WriteAllTextAtomic names its temporaries (path + ".tmp-" + six letters or digits).
    // Returns how many it removed; nothing else in the folder is touched.
    static int RemoveStaleTemporaries(const std::string& path);
    // Renames a file (same folder); false on failure.
    static bool Rename(const std::string& from, const std::string& to);
    // Makes the folder and its parents; false on failure.
    static bool MakeDirs(const std::string& path);

    // The persistent data folder: the override when set (--data-dir), else
    // $XDG_DATA_HOME/talom, else $HOME/.local/share/talom. Made on first use.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(const std::string& path);

    // Test seam for failing disks: called before each step of an atomic write ("open",
    // "write", "fsync", "rename", "dirsync"); returning true makes that step fail with EIO.
    static inline std::function<bool(const char* step)> faultHook;
    // False for scratch files that need not survive a power cut (a replay played again in a
    // temporary folder): atomic writes skip their fsyncs then.
    static inline bool durable = true;
};

} // namespace talom::engine
