#pragma once
// Records the session under way into its campaign's replay: the files it started from, every
// input at its step, each web reply as it is delivered and the digest of each save written.
// The file is rewritten whole and atomically at every save point, every half minute of play
// and when the session ends, so a session that is killed loses at most that half minute.
#include "engine/core/Engine.h"
#include "engine/platform/Compression.h"
#include "engine/platform/Http.h"
#include "game/replay/ReplayFile.h"

#include <string>
#include <vector>

namespace talom::game {

class ReplayRecorder : public engine::StepInput {
  public:
    // Steps between writes when no save point comes (half a minute of play).
    static constexpr long FLUSH_STEPS = 1800;

    // Starts recording the session of `engine` into `path`, after the sessions already there.
    // Call once the scene is built and before its first step, with the seed the session's
    // random source was given. `flags` names the command-line switches that shape the game.
    ReplayRecorder(engine::Engine& engine, std::string path, uint64_t seed, std::string flags = {});
    // Ends the session: the file is written a last time and the hooks let go.
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void PressCancelled(long step) override;
    void TakeInput(long step, std::vector<engine::InputEvent>& events) override;

    // Writes the file now; false (and logged) when the disk refused. `lasting` asks for a
    // write that survives a power cut (save points and the session's end); the half-minute
    // writes are atomic but skip the disk's flush.
    bool Flush(bool lasting = true);
    // The session recorded so far.
    const ReplaySegment& segment() const { return current; }
    const std::string& path() const { return file; }
    // Sessions that came before this one in the file.
    std::size_t earlierSessions() const { return earlier.size(); }

  private:
    void NoteSave(const std::string& text);
    void NoteReply(const engine::HttpRequest& request);
    void Push(ReplayEvent e);

    engine::Engine& engine;
    std::string file;
    std::vector<ReplayFile::Packed> earlier;
    ReplaySegment current;
    // The session's stored form, compressed as it grows: its head, then its events.
    engine::DeflateStream packed;
    std::string encoding;
    long lastEncodedStep = 0;
    long lastFlush = 0;
    bool dirty = true;
};

} // namespace talom::game
