/*
 * Reads, replaces and sets aside whole files through POSIX calls, and works out the folder for the
 * game's data. WriteAllTextAtomic fills a temporary file beside the target and renames it over the
 * old one, so the path holds either the old text or the new. RemoveStaleTemporaries recognises
 * leftovers by the name pattern that function uses, and KeepAside falls back on it when a move
 * fails. PersistentDataPath and SetPersistentDataPath share one static state.
 */
#include "engine/platform/Files.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace talom::engine {

namespace {

constexpr const char* APP_FOLDER = "talom";

// `resolved` caches the chosen folder and is empty until the first request; `made` tells whether
// that folder is known to exist.
struct DataPathState {
    std::string overridePath;
    std::string resolved;
    bool made = false;
};

DataPathState& DataPath() {
    static DataPathState state;
    return state;
}

// True when the test seam asks this step to fail; errno is then EIO.
bool Faulted(const char* step) {
    // Without a fault errno is left alone, and the caller's `||` or `?:` goes on to the real
    // system call.
    if (!Files::faultHook || !Files::faultHook(step)) return false;
    errno = EIO;
    return true;
}

WriteResult Failure(const char* step, const std::string& path, int err) {
    return {false, std::string(step) + " failed while writing " + path + ": " + std::strerror(err)};
}

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result can always be opened as
// a folder.
std::string ParentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writes every byte, riding out short writes and interrupts.
bool WriteFully(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A short write moves `done` on by what was taken, and the next turn sends the rest from
        // there.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A rename is recorded in the folder, so the folder itself needs an fsync before the new name is
// sure to last.
bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    // close may overwrite errno, and the caller reports the fsync's error.
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; the password database comes next, then the current folder.
    if (home != nullptr && home[0] != '\0') return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return ".";
}

// $XDG_DATA_HOME/talom when that is an absolute path, else ~/.local/share/talom.
std::string DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/" + APP_FOLDER;
    return HomeFolder() + "/.local/share/" + APP_FOLDER;
}

} // namespace

// stat follows links, so a link whose target is gone counts as absent.
bool Files::Exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// `why` is written only on refusal; after a successful read it keeps whatever it held.
std::optional<std::string> Files::ReadAllText(const std::string& path, std::string* why,
                                              std::size_t maxBytes) {
    auto refuse = [&](const std::string& reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // Non-blocking, so that a pipe with no writer opens at once instead of waiting for ever;
    // what is not a regular file is then refused before a byte is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return refuse(std::strerror(errno));
    struct stat st {};
    // Asking the open descriptor rather than the path makes the checks apply to the very file that
    // is read, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return refuse(std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(S_ISDIR(st.st_mode)                          ? "it is a folder"
                      : S_ISFIFO(st.st_mode)                       ? "it is a pipe, not a file"
                      : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "it is a device, not a file"
                                                                   : "it is not a regular file");
    }
    const auto tooBig = "it is larger than " + std::to_string(maxBytes / 1024) + " KiB";
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return refuse(tooBig);
    }
    std::string text;
    // The reported size only saves reallocations; the loop reads until end of file, whatever the
    // size said.
    text.reserve(static_cast<std::size_t>(st.st_size));
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return refuse(std::strerror(err));
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the cap too.
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return refuse(tooBig);
        }
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// Returns the name under which the content was kept, or an empty string when it was not. Only the
// first free number is tried: with ".bad-1" taken, ".bad-2" is used, and if both the move and the
// copy fail there, no further number follows.
std::string Files::KeepAside(const std::string& path, const std::string& text, bool copyOnly) {
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + ".bad-" + std::to_string(n);
        struct stat st {};
        // lstat also sees a dangling link, so a name held by one is skipped rather than replaced
        // by the rename.
        if (::lstat(aside.c_str(), &st) == 0) continue;
        if (!copyOnly && Exists(path) && Rename(path, aside)) return aside;
        // Could not move it (or it must stay in place): keep a copy of what it held.
        if (!text.empty() && WriteAllTextAtomic(aside, text)) return aside;
        return {};
    }
    return {};
}

WriteResult Files::WriteAllTextAtomic(const std::string& path, const std::string& text) {
    if (path.empty() || path.back() == '/')
        return {false, "open failed while writing '" + path + "': not a file name"};
    // The temporary shares the target's folder because rename cannot cross file systems.
    std::string temp = path + ".tmp-XXXXXX";
    // mkostemp overwrites the six X's in `temp`, so from here it holds the real name that unlink
    // and rename need.
    const int fd = Faulted("open") ? -1 : ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Failure("open", path, errno);

    // From here on every failure removes the temporary file; the target is untouched.
    auto abandon = [&](const char* step, bool open) {
        // Saved first, since close and unlink may change errno before the message is built.
        const int err = errno;
        if (open) ::close(fd);
        ::unlink(temp.c_str());
        return Failure(step, path, err);
    };
    // A new file stays private to the player (0600); a replaced one keeps its mode.
    if (struct stat st{}; ::stat(path.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    if (Faulted("write") || !WriteFully(fd, text)) return abandon("write", true);
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name on incomplete content. With `durable` off, both syncs are skipped.
    if (Faulted("fsync") || (durable && ::fsync(fd) != 0)) return abandon("fsync", true);
    // The descriptor is given up even when close reports an error, so abandon is told not to close
    // it again.
    if (::close(fd) != 0) return abandon("close", false);
    if (Faulted("rename") || ::rename(temp.c_str(), path.c_str()) != 0) return abandon("rename", false);

    // The new text is in place and whole; only its survival of a power cut is in doubt.
    if (Faulted("dirsync") || (durable && !SyncFolder(ParentFolder(path)))) {
        const int err = errno;
        return {false,
                std::string("dirsync failed after replacing ") + path +
                    " (the new text is in place but may not survive a power cut): " + std::strerror(err)};
    }
    return {};
}

// A temporary of a write still in progress matches too, so call this only while nothing is writing
// to `path`.
int Files::RemoveStaleTemporaries(const std::string& path) {
    const std::string folder = ParentFolder(path);
    const std::string prefix = std::filesystem::path(path).filename().string() + ".tmp-";
    std::error_code ec;
    int removed = 0;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Exactly six characters must follow the prefix, as mkostemp makes them: for "save",
        // "save.tmp-a1B2c3" passes and "save.tmp-old" does not.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                         [](unsigned char c) { return std::isalnum(c) != 0; }))
            continue;
        std::error_code kind;
        // is_regular_file follows links, so links need their own test to be left alone.
        if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
            Log::Warning("removed " + it->path().string() + ", left by a save that did not finish");
        }
    }
    return removed;
}

// An existing file at `to` is replaced without notice, and a move to another file system fails.
bool Files::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool Files::MakeDirs(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // what is there afterwards.
    return std::filesystem::is_directory(path, ec);
}

std::string Files::PersistentDataPath() {
    auto& state = DataPath();
    if (state.resolved.empty()) {
        state.resolved = state.overridePath.empty() ? DefaultDataPath() : state.overridePath;
        state.made = false;
    }
    // A failed attempt is repeated on the next call, and the path is returned either way, so
    // callers may get a folder that does not exist.
    if (!state.made) {
        state.made = MakeDirs(state.resolved);
        if (!state.made) Log::Warning("cannot make the data folder " + state.resolved);
    }
    return state.resolved;
}

void Files::SetPersistentDataPath(const std::string& path) {
    auto& state = DataPath();
    state.overridePath = path;
    // "/data//" becomes "/data", while a lone "/" stays.
    while (state.overridePath.size() > 1 && state.overridePath.back() == '/')
        state.overridePath.pop_back();
    // Forgetting the cached path makes the next PersistentDataPath choose again; an empty override
    // brings back the default.
    state.resolved.clear();
    state.made = false;
}

} // namespace talom::engine
