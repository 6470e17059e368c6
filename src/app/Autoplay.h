#pragma once
// The bot: plays whole campaigns as a player would, through taps and drags at canvas points
// on what the screen shows, with seeded random but sensible choices, and checks the
// campaign's rules after every settled action (see Invariants).
#include "app/Invariants.h"
#include "engine/core/Engine.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/TargetSlot.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace talom::app {

// How the bot plays.
struct AutoplaySettings {
    uint64_t seed = 1;
    // A campaign ends on this day (0: only at death).
    int days = 0;
    // Game seconds per real second: a frame of f real seconds runs f x speed of game time
    // (in fixed steps of 1/60 s; a frame may run none, one or several).
    float speed = 1;
    // The real seconds of the bot's frames, taken in turn (an uneven display: 0.007, 0.016,
    // 0.033); empty for even frames of 1/60 s.
    std::vector<float> frameSeconds;
    // Settled actions in all (0: one campaign, of at most CAMPAIGN_MOST actions).
    long actions = 0;
    // The bot stops once this many locations are cleared, over as many campaigns as it
    // takes (0: no such limit).
    int locations = 0;
    // The save file the game keeps its record in.
    std::string saveFile;
    // Acts at the worst moments: mid-flip, mid-deal, during fades and slides, double and
    // triple taps, the exit during searches and deliveries, drags let go on edges, panels
    // opened over panels and the back key, mostly without waiting for the scene to rest.
    bool chaos = false;
};

// One campaign as the bot saw it end.
struct CampaignSummary {
    int number = 1;
    int days = 0;
    int kills = 0;
    int locationsCleared = 0;
    long actions = 0;
    std::string end; // the cause of death, or why the bot stopped
    // "campaign 1: days 4, kills 17, locations cleared 3, cause of death: ..., 812 actions"
    std::string Line() const;
};

class Autoplay {
  public:
    // A campaign that neither dies nor reaches its day ends after this many actions.
    static constexpr long CAMPAIGN_MOST = 5000;
    // Turns in a row with nothing to tap or drag before the bot calls the game stuck.
    static constexpr int STUCK_TURNS = 100;

    Autoplay(engine::Engine& engine, AutoplaySettings settings, Invariants invariants);

    // Called at key moments ("start", "screen-Map", "death-1", "end") with the frame drawn;
    // the window or offscreen run takes a screenshot there.
    std::function<void(const std::string& moment)> onMoment;
    // Called after every action with what the bot did (--debug prints them).
    std::function<void(const std::string& action)> onAction;
    // Called after every frame the bot runs (a window pumps its events and keeps its pace).
    std::function<void()> afterFrame;

    // Plays until the action budget, the day limit of a single campaign, or a broken rule;
    // prints one summary line per campaign to `out`. 0 when every rule held, 3 otherwise
    // (the broken rules are printed, each with the action it followed).
    int Run(std::ostream& out);

    // One settled action: a tap or a drag at what the screen shows (or a wait when it shows
    // nothing to touch), the frames until the scene is still, then the check. False when a
    // rule broke.
    bool Act();

    // What the bot did, one line an action ("tap Button at 510,825").
    const std::vector<std::string>& actionLog() const { return log; }
    // The rules broken, each with the action it followed.
    const std::vector<std::string>& broken() const { return brokenRules; }
    long actionsDone() const { return done; }

  private:
    struct Target {
        engine::GameObject* object;
        engine::Vec2 at;
        bool drag;
        // How much the bot wants it (0: never); for a drag, where it goes (found once held).
        float weight = 1;
        std::function<std::optional<engine::Vec2>()> onto;
    };
    // Every shown object a finger can reach: its centre hits it (or a child) first.
    std::vector<Target> Reachable() const;
    struct Reading;
    // Weighs what a player would do with each target: flip, loot, fight, heal, leave, rest.
    void Weigh(std::vector<Target>& targets) const;
    // A board slot: flip it, loot it, buy from it.
    static void WeighBoardSlot(Target& t, const game::TargetSlot& slot, const Reading& r);
    // A hand card: a weapon onto a zombie, a heal or syringe onto the use area, a toolbox
    // onto a locked container.
    static void WeighHandCard(Target& t, const game::CardHand& card, const Reading& r, std::size_t pick);
    // The buttons and panels: the exit, the map's pins, home, dialogues, events, adverts.
    static void WeighControl(Target& t, const Reading& r);
    // Follows the tutorial's hand pointer when one is shown: a tap where it bobs or a drag
    // along its path. False when there is none (or its hint led nowhere too often).
    bool FollowPointer(std::string& what);
    void Tap(engine::Vec2 at);
    // Picks the card up at `from`, then lets `onto` find its destination among what the
    // held card shows (the drop areas appear only then); anywhere else when it finds none.
    void Drag(engine::Vec2 from, const std::function<std::optional<engine::Vec2>()>& onto, engine::Vec2& to);
    void Frame();
    // One frame at the game's own pace, whatever --speed says: for watching a motion closely.
    void CloseFrame();
    void Frames(int n);
    // One of the chaos moves; false when none fits what the screen shows.
    bool ChaosMove(const std::vector<Target>& targets, std::string& what);
    // A tap at a named object's centre, shown or covered (a finger does not wait).
    bool TapNamed(const std::string& name, std::string& what);
    // A quick flick: down, two moves, up, a frame each.
    void Flick(engine::Vec2 from, engine::Vec2 to);
    int Roll(int low, int high);
    // Frames until nothing animates (at most three game seconds: some screens never rest).
    void Settle();
    void Check(const std::string& after);
    void NoticeScreen();
    // " in <location>" while a location's board is shown, else nothing.
    std::string Location() const;
    // The summary of the campaign so far, ended for `why`.
    CampaignSummary Summary(const std::string& why) const;

    engine::Engine& engine;
    AutoplaySettings settings;
    Invariants invariants;
    std::mt19937_64 random;
    CampaignView last;
    bool looked = false;
    std::vector<std::string> log;
    std::vector<std::string> brokenRules;
    std::string screen;
    long done = 0;
    long campaignStart = 0;
    int campaign = 1;
    int cleared = 0;
    int clearedInAll = 0;
    int idleTurns = 0;
    // Views in a row of a location's empty board whose exit stays shut.
    int shutTurns = 0;
    // The names of what the bot tapped lately.
    std::deque<std::string> recentTouches;
    // The last hint of the hand pointer and how often in a row it was followed.
    engine::Vec2 lastHint{};
    int hintRepeats = 0;
    std::size_t frameTurn = 0;
    // The rewards of a cleared location are up (counted once each time they come up).
    bool rewardsShown = false, sawRewards = false;
};

} // namespace talom::app
