/*
 * Fetches a run's replay and shows on a panel how that goes. The Watch port, bound in Awake, leads
 * to _Watch, which sends the request; the reply reaches OnReply, where Judge makes a verdict of it
 * that either goes on to PlayReplay or becomes the failure text. All changes of the panel's look
 * pass through ShowState, except closing. A reply counts only while its number equals requestId,
 * so a newer fetch or Close lets go of an older one.
 */
#include "game/online/ReplayWatch.h"

#include "engine/platform/Log.h"
#include "game/online/WebService.h"
#include "game/presentation/AudioManager.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/Replays.h"

#include <charconv>

namespace talom::game {

using engine::HttpRequest;
using engine::HttpResult;

namespace {

// How a recording sums up a fetched replay: this word, the verdict's kind and its message.
constexpr std::string_view kSummary = "talom-watch ";

const char* const kUnreachable =
    "The leaderboard can't be reached right now. Check your connection and try again.";
const char* const kDamaged = "The replay arrived damaged and can't be played.";

ReplayWatch::Verdict Says(ReplayWatch::Verdict::Kind kind, std::string message) {
    ReplayWatch::Verdict v;
    v.kind = kind;
    v.message = std::move(message);
    return v;
}

// Text from the network shown short and as it is.
std::string Short(const std::string& s) {
    return s.size() > 32 ? s.substr(0, 32) + "..." : s;
}

void PlayButton() {
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

} // namespace

// NotFound, for example, becomes "talom-watch 1", a line break and the message. The number is the
// enumerator's position, so reordering Kind changes what existing recordings mean.
std::string ReplayWatch::Verdict::Summary() const {
    return std::string(kSummary) + std::to_string(static_cast<int>(kind)) + "\n" + message;
}

ReplayWatch::Verdict ReplayWatch::Judge(const HttpRequest& reply) {
    using K = Verdict::Kind;
    // Only a success has a body to judge; the other results become a message here.
    switch (reply.result) {
    case HttpResult::Success:
        break;
    case HttpResult::ProtocolError:
        if (reply.responseCode == 404) return Says(K::NotFound, "This run has no replay to watch.");
        return Says(K::Refused, "The leaderboard could not send the replay (error " +
                                    std::to_string(reply.responseCode) + ").");
    case HttpResult::DataProcessingError:
        return Says(K::BrokenOff, "The replay's download broke off. Try again.");
    default:
        return Says(K::Unreachable, kUnreachable);
    }
    const std::string& bytes = reply.text;
    if (bytes.starts_with(kSummary)) {
        // A session played again: the reply as the recording summed it up.
        const std::size_t end = bytes.find('\n');
        // Stays -1 when no number follows the word, which counts as damaged. The range check
        // relies on OtherVersion being the last kind: 6 is accepted, 7 is not.
        int kind = -1;
        const char* first = bytes.data() + kSummary.size();
        const char* last = bytes.data() + (end == std::string::npos ? bytes.size() : end);
        std::from_chars(first, last, kind);
        if (kind < 0 || kind > static_cast<int>(K::OtherVersion) || end == std::string::npos)
            return Says(K::Damaged, kDamaged);
        // This verdict carries no file, even when its kind is Playable; OnReply has to allow for
        // that.
        return Says(static_cast<K>(kind), bytes.substr(end + 1));
    }
    // The size is checked before the bytes are parsed; the limit is 4 MiB.
    if (bytes.size() > MOST_BYTES) return Says(K::Damaged, kDamaged);
    std::string why;
    std::optional<ReplayFile> file = ReplayFile::Read(bytes, &why);
    // A file that was read but has no segments gets its own reason for the log line below.
    if (file && file->segments.empty()) why = "it holds no session";
    if (!file || file->segments.empty()) {
        engine::Log::Warning("watch: the replay cannot be read: " + why);
        return Says(K::Damaged, kDamaged);
    }
    // Every segment has to match this game's version exactly; a single one from another version
    // turns the whole replay down.
    for (const ReplaySegment& segment : file->segments)
        if (segment.version != Replays::GameVersion())
            return Says(K::OtherVersion, "This run was recorded by version " + Short(segment.version) +
                                             " of the game, and this is version " + Replays::GameVersion() +
                                             ": it can't be played here.");
    Verdict v = Says(K::Playable, "Starting the replay...");
    v.file = std::make_shared<const ReplayFile>(std::move(*file));
    return v;
}

void ReplayWatch::Awake() {
    Instance.Claim(this);
    Watch = [this](const std::string& handle, const std::string& dailyDate, const std::string& who) {
        _Watch(handle, dailyDate, who);
    };
}

void ReplayWatch::OnDestroy() {
    Instance.Release(this);
}

void ReplayWatch::_Watch(const std::string& handle, const std::string& dailyDate, const std::string& who) {
    // The date is part of the key, so the same handle on another day's board counts as another
    // run.
    const std::string key = handle + " " + dailyDate;
    // A second tap on the run being fetched lets that fetch go on; once a replay starts,
    // nothing else does.
    if ((current == State::Fetching && key == fetching) || current == State::Starting) return;
    fetching = key;
    // Tapping run B while run A is being fetched moves the number on, so A's reply is dropped when
    // it comes.
    const unsigned id = ++requestId;
    if (title) title->text = who.empty() ? "WATCH THE RUN" : "WATCH " + who;
    PlayButton();
    // These early failures also show on the panel. They leave the state at Failed, not Fetching,
    // so another tap on the same run tries again.
    if (handle.empty()) return ShowState(State::Failed, "This run has no replay to watch.");
    if (!WebService::Instance) return ShowState(State::Failed, kUnreachable);
    ShowState(State::Fetching, "Fetching the replay...");
    engine::Handle<ReplayWatch> self(this);
    WebService::Instance->GetReplay(
        handle, dailyDate,
        [self, id](const HttpRequest& reply) {
            if (self && self->requestId == id) self->OnReply(reply);
        },
        [](const HttpRequest& reply) { return Judge(reply).Summary(); });
}

void ReplayWatch::OnReply(const HttpRequest& reply) {
    Verdict v = Judge(reply);
    fetching.clear();
    if (v.kind == Verdict::Kind::Playable && v.file && PlayReplay) {
        // The state changes before the replay is handed over, since Starting is what makes _Watch
        // and Close refuse further taps.
        ShowState(State::Starting, v.message);
        PlayReplay(v.file);
        return;
    }
    // Playable but not started: with a file, nothing is bound to PlayReplay; without one, the
    // verdict came from a summary. Either way the "Starting" message has to be replaced.
    if (v.kind == Verdict::Kind::Playable)
        v.message = v.file ? "Replays play in the game's own window." : kDamaged;
    ShowState(State::Failed, v.message);
}

void ReplayWatch::Close() {
    if (current == State::Starting || current == State::Closed) return;
    ++requestId;
    fetching.clear();
    // Closed is set before the slide, because Disable hides the panel only in that state. A new
    // fetch during the slide changes the state, and the late Disable then does nothing.
    current = State::Closed;
    if (anim && anim->HasState("SlideOut"))
        anim->Play("SlideOut");
    else
        Disable();
    PlayButton();
}

void ReplayWatch::Disable() {
    if (current == State::Closed && panel) panel->SetActive(false);
}

void ReplayWatch::ShowState(State state, const std::string& text) {
    // Read before current is overwritten. Only a change from Closed brings the panel in with its
    // sound; going from Fetching to Failed just changes the texts and icons.
    const bool opening = current == State::Closed;
    current = state;
    if (message) message->text = text;
    if (spinner) spinner->SetActive(state == State::Fetching || state == State::Starting);
    if (failedIcon) failedIcon->SetActive(state == State::Failed);
    if (back) back->gameObject()->SetActive(state != State::Starting);
    if (backLabel) backLabel->text = state == State::Fetching ? "CANCEL" : "BACK";
    if (!opening || !panel) return;
    // In from below (again, when it was still sliding away), with the panels' sound.
    const bool wasShown = panel->activeSelf();
    panel->SetActive(true);
    if (anim && wasShown && anim->HasState("SlideIn")) anim->Play("SlideIn");
    if (AudioManager::Instance) AudioManager::Instance->PlayUISlide();
}

} // namespace talom::game
