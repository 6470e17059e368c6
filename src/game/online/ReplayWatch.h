#pragma once
// Watching a verified run: the replay is fetched from the leaderboard by the row's public
// handle, a panel over every screen shows how the fetch goes (and says plainly why it
// failed), and a replay this game can play is handed to the game's window, which plays it
// in the replay viewer, with the player's own files left alone, and comes back.
//
//     ReplayWatch::Watch(handle, "", "Ana");           // a leaderboard row
//     ReplayWatch::Watch(handle, "2026-12-25", "Ana"); // a daily challenge's run
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/platform/Http.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace talom::game {

class ReplayFile;

class ReplayWatch : public engine::Component {
  public:
    static inline engine::InstanceSlot<ReplayWatch> Instance;

    // Starts watching a run: its public handle, the daily challenge's date ("" for the
    // ordinary board) and the player's name for the panel. Published on creation; empty
    // while no screen has the panel.
    static inline engine::Port<void(const std::string& handle, const std::string& dailyDate,
                                    const std::string& who)>
        Watch;
    // Plays a fetched replay; the game's window binds it (the session ends, the replay plays,
    // the game comes back). Unbound, a fetched replay is not played.
    static inline engine::Port<void(std::shared_ptr<const ReplayFile> replay)> PlayReplay;

    // The largest replay taken (a campaign's is a few dozen KiB).
    static constexpr std::size_t MOST_BYTES = 4u << 20;

    // The panel (shown while watching) and its parts.
    engine::GameObject* panel = nullptr;
    engine::Text* title = nullptr;
    engine::Text* message = nullptr;
    engine::GameObject* spinner = nullptr;
    engine::GameObject* failedIcon = nullptr;
    // "CANCEL" while fetching, "BACK" after a failure: closes the panel either way.
    engine::Button* back = nullptr;
    engine::Text* backLabel = nullptr;
    // Slides the plate in ("SlideIn") and out ("SlideOut", whose end calls Disable).
    engine::Animator* anim = nullptr;

    enum class State { Closed, Fetching, Failed, Starting };
    State state() const { return current; }

    // How a reply to the fetch reads: a replay this game can play, or why not, in words for
    // the player. A recording keeps only Summary(); Judge reads that back alike, so a
    // session played again takes the same turn without the replay's bytes.
    struct Verdict {
        enum class Kind { Playable, NotFound, Unreachable, BrokenOff, Refused, Damaged, OtherVersion };
        Kind kind = Kind::Damaged;
        std::string message;
        std::shared_ptr<const ReplayFile> file; // set for a playable replay read from bytes
        std::string Summary() const;
    };
    static Verdict Judge(const engine::HttpRequest& reply);

    void Awake() override;
    void OnDestroy() override;
    // Closes the panel; a fetch under way is let go (its reply is dropped when it comes).
    void Close();
    // The end of "SlideOut": the panel goes, unless a new fetch opened it again meanwhile.
    void Disable();

  private:
    void _Watch(const std::string& handle, const std::string& dailyDate, const std::string& who);
    void OnReply(const engine::HttpRequest& reply);
    void ShowState(State state, const std::string& text);

    State current = State::Closed;
    // The run being fetched ("handle date"), so a second tap on it does not fetch it again.
    std::string fetching;
    // Grows with every fetch and every close; replies to older ones are dropped.
    unsigned requestId = 0;
};

} // namespace talom::game
