/*
 * Turns a running session into stored replay data. The constructor snapshots the files the session
 * starts from, keeps the sessions already on disk in packed form and installs three hooks: engine
 * input, saves and web replies. Each hook builds a ReplayEvent and hands it to Push, which feeds
 * the compressed stream and the in-memory segment alike. Flush joins the earlier sessions, that
 * stream and a fresh tail into one file. The destructor lets go of the hooks before it adds the
 * closing event and writes for the last time.
 */
#include "game/replay/ReplayRecorder.h"

#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"
#include "game/replay/Replays.h"

#include <filesystem>

namespace talom::game {

using namespace engine;

namespace {
// The CRC-32 of bytes whose CRC so far is `crc`, followed by `more`.
uint32_t Crc32Combine(uint32_t crc, const std::string& more) {
    return Crc32Of(more, crc);
}
} // namespace

ReplayRecorder::ReplayRecorder(Engine& e, std::string path, uint64_t seed, std::string flags)
    : engine(e), file(std::move(path)) {
    current.version = Replays::GameVersion();
    current.seed = seed;
    current.flags = std::move(flags);
    // A file that is absent is recorded as empty text, here and for the two below, so a first
    // launch can be recorded too.
    current.save = Files::ReadAllText(Persistence::SaveFile()).value_or("");
    current.settings = Files::ReadAllText(Replays::SettingsFile()).value_or("");
    current.history = Files::ReadAllText(Replays::HistoryFile()).value_or("");
    current.steps = Time::frameCount;
    if (Files::Exists(file)) {
        std::string why;
        auto bytes = Files::ReadAllText(file, &why, ReplayFile::MOST_FILE_BYTES);
        // This local hides the member of the same name until the block closes; the Add further
        // down goes to the member.
        auto packed = bytes ? ReplayFile::ReadPacked(*bytes, &why) : std::nullopt;
        if (packed) {
            earlier = std::move(*packed);
        } else {
            // Never written over: a damaged replay is kept aside and the campaign's goes on anew.
            std::string aside = file + ".damaged";
            // With "x.replay.damaged" already there, the next names tried are "x.replay.damaged-2"
            // and "x.replay.damaged-3", so an older kept copy is not replaced.
            for (int i = 2; Files::Exists(aside); ++i)
                aside = file + ".damaged-" + std::to_string(i);
            Files::Rename(file, aside);
            Log::Warning("replay: " + file + " could not be read (" + why + "); it was kept as " + aside);
        }
    } else {
        Files::MakeDirs(std::filesystem::path(file).parent_path().string());
    }
    // The head must enter the stream before the hooks are set, because events are appended behind
    // it.
    packed.Add(ReplayFile::EncodeHead(current));
    engine.stepInput = this;
    Persistence::onSaved = [this](const std::string& text) { NoteSave(text); };
    HttpClient::onDelivered = [this](const HttpRequest& r) { NoteReply(r); };
    lastFlush = Time::frameCount;
    // `dirty` starts out true, so this writes the session to disk before its first step.
    Flush();
}

ReplayRecorder::~ReplayRecorder() {
    // The hooks hold this object's address, so they must be gone before it is.
    if (engine.stepInput == this) engine.stepInput = nullptr;
    Persistence::onSaved = nullptr;
    HttpClient::onDelivered = nullptr;
    // The record as the session left it, saved or not: a session without a save point is
    // checked too when it is played again.
    if (Database::Instance) {
        ReplayEvent end;
        end.step = Time::frameCount;
        end.kind = ReplayEvent::Kind::End;
        end.digest = Sha256Of(Persistence::Serialise(Database::Instance->GetSaveData()));
        end.draws = Random::Draws();
        Push(std::move(end));
    }
    // Forces the last write even when nothing was pushed since a half-minute write, which may have
    // skipped the disk's flush.
    dirty = true;
    Flush();
}

void ReplayRecorder::Push(ReplayEvent e) {
    // The event is encoded before it is moved into the list, as the move may leave its texts
    // empty.
    encoding.clear();
    ReplayFile::EncodeEvent(e, lastEncodedStep, encoding);
    packed.Add(encoding);
    current.events.push_back(std::move(e));
    dirty = true;
}

void ReplayRecorder::PressCancelled(long step) {
    ReplayEvent e;
    e.step = step;
    e.kind = ReplayEvent::Kind::Cancel;
    Push(std::move(e));
}

void ReplayRecorder::TakeInput(long step, std::vector<InputEvent>& events) {
    for (const InputEvent& in : events) {
        ReplayEvent e;
        e.step = step;
        e.kind = ReplayEvent::Kind::Input;
        e.input = in;
        Push(std::move(e));
    }
    current.steps = step;
    // After a write at step 600 the next one here comes at step 2400 at the earliest, and only if
    // something was pushed in between.
    if (step - lastFlush >= FLUSH_STEPS && dirty) Flush(false);
}

void ReplayRecorder::NoteSave(const std::string& text) {
    ReplayEvent e;
    e.step = Time::frameCount;
    e.kind = ReplayEvent::Kind::Save;
    e.digest = Sha256Of(text);
    e.draws = Random::Draws();
    Push(std::move(e));
    Flush();
}

void ReplayRecorder::NoteReply(const HttpRequest& r) {
    ReplayEvent e;
    e.step = Time::frameCount;
    e.kind = ReplayEvent::Kind::Reply;
    e.sequence = r.sequence;
    e.result = static_cast<int>(r.result);
    e.responseCode = r.responseCode;
    // A request with a `recordedText` function decides what text is stored in place of the reply
    // itself.
    e.text = r.recordedText ? r.recordedText(r) : r.text;
    e.error = r.error;
    Push(std::move(e));
}

bool ReplayRecorder::Flush(bool lasting) {
    if (!dirty) return true;
    current.steps = std::max(current.steps, Time::frameCount);
    if (Database::Instance) {
        current.day = Database::Instance->GetSaveData().day;
        current.kills = Database::Instance->GetSaveData().zombiesKilled;
    }
    // Works on a copy, because `earlier` is needed unchanged for the next write.
    std::vector<ReplayFile::Packed> all = earlier;
    const std::string tail = ReplayFile::EncodeTail(current);
    ReplayFile::Packed mine;
    mine.rawSize = static_cast<uint32_t>(packed.Size() + tail.size());
    mine.crc = Crc32Combine(packed.Crc(), tail);
    // The tail is passed in here and not Added: it is made anew for each write, while the stream
    // goes on taking events. The size and CRC above cover head, events and tail, uncompressed.
    mine.compressed = packed.FinishedWith(tail);
    all.push_back(std::move(mine));
    const bool wasDurable = Files::durable;
    // `lasting` can only lower the shared switch: where it is already off, as in a ReplaySandbox,
    // a lasting write does not turn it on. The old value is put back right after the write.
    Files::durable = lasting && wasDurable;
    WriteResult w = Files::WriteAllTextAtomic(file, ReplayFile::Assemble(all));
    Files::durable = wasDurable;
    lastFlush = Time::frameCount;
    dirty = false;
    if (!w) Log::Warning("replay: cannot write " + file + ": " + w.error);
    return w.ok;
}

} // namespace talom::game
