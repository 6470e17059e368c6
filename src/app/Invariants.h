#pragma once
// The rules a campaign never breaks, as the bot checks them after every settled action:
// HP in 0..20, AV in -1..20, money never negative, at most 10 cards in the backpack and in
// storage, at most 9 on the board and 7 in the hand, the save file always parses, and no
// card lost except where a rule of the game loses it.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/data/SaveData.h"
#include "game/encounter/CardBoard.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace talom::app {

// A card on the board as it was seen: which slot, which view, what it is.
struct BoardCard {
    int slot = 0;
    engine::Handle<game::CardBoard> view;
    std::string id;
    bool container = false, zombie = false;
    // Already fading away (swept, looted, killed): it leaves by a rule.
    bool fading = false;
};

// What a counted place holds for the census of the player's cards.
enum class Holds {
    Nothing,  // not the player's cards (the board)
    Extra,    // cards on top of the record's (the hand)
    Backpack, // the live backpack: stands in for the record's deck while it is shown
    Storage,  // the live home storage: stands in for the record's storage while it is shown
};

// One counted place as it was seen.
struct PlaceCount {
    std::string name;
    int count = 0;
    Holds holds = Holds::Nothing;
};

// What the bot can see of the campaign at one moment: the save file, the live record and
// the screen.
struct CampaignView {
    bool saveExists = false;
    // The record in the save file; empty when the file exists but does not parse.
    std::optional<game::SaveData> record;
    // The record the running game keeps (changed between save points); empty without a game.
    std::optional<game::SaveData> live;
    // Cards the screen shows, by place ("board", "hand"), when the screen has that place.
    std::vector<PlaceCount> shown;
    // The panels shown whose rules may take cards (an event, the exit's warning).
    std::vector<std::string> panels;
    // The board's cards while a location's board is shown, its wave and whether a blobber
    // (which wipes the board when it bursts) is face up on it.
    std::vector<BoardCard> board;
    bool boardShown = false, blobber = false;
    // Campaigns ended so far (the record of runs): a death and restart between two views
    // starts the census afresh.
    std::size_t deaths = 0;
    // A hand card lifted by a tap waits for the tap that puts it where it is used.
    bool lifted = false;
    int wave = -1;
    // The rules the screen itself breaks at this moment (a panel under the death panel, a
    // face-up zombie without hit points, a check mark on the wrong pin).
    std::vector<std::string> screenBroken;

    // The record the campaign stands at: the live one, else the file's.
    const game::SaveData* Current() const;
    // Every card the player holds: backpack, storage and hand, the live places first.
    int CardsHeld() const;
    // The places counted, in words ("board 3, hand 4, backpack 2, record deck 6, storage 0").
    std::string Census() const;
};

class Invariants {
  public:
    // Counts the cards of one place on the screen; nothing when the screen has no such place.
    using PlaceCounter = std::function<std::optional<int>(engine::GameObject* root)>;
    // Says how many cards the game's rules may have taken between two views with `action`
    // between them (used up, sold, lost in an event); the default allows none.
    using LossRule =
        std::function<int(const CampaignView& before, const CampaignView& after, const std::string& action)>;

    // The most cards each place holds.
    static constexpr int BOARD_MOST = 9, HAND_MOST = 7, BACKPACK_MOST = 10, STORAGE_MOST = 10;
    // A package holds what radio requests sent (it drops all but seven when tapped).
    static constexpr int PACKAGE_MOST = 40;

    // The game's own places (board, hand, backpack, storage), its card-taking panels and
    // its loss rule: a dragged card may be used up, sold or thrown away; an event or the
    // exit's warning may take what it names.
    static Invariants ForTheGame();

    // A place on the screen the bot counts, with the most it may hold.
    void AddPlace(std::string name, int most, PlaceCounter counter, Holds holds = Holds::Nothing);
    // A panel whose rules may take cards while it is shown (matched by object name).
    void AddLossPanel(std::string name) { lossPanels.push_back(std::move(name)); }
    void SetLossRule(LossRule rule) { lossRule = std::move(rule); }

    // The campaign as the save file, the running game and the screen show it now.
    CampaignView Look(const std::string& saveFile, engine::GameObject* root) const;
    // Every rule `now` breaks, each named with what was seen ("hp 21 is outside 0..20");
    // `before` is the view before `action`, for the cards-lost rule.
    std::vector<std::string> Check(const CampaignView& now, const CampaignView* before,
                                   const std::string& action = {}) const;

  private:
    // How many cards an action may bring into the player's hands.
    static int GainsAllowed(const std::string& action);
    // Board cards leave only by a rule of the game.
    static void BoardRule(const CampaignView& before, const CampaignView& now, const std::string& action,
                          std::vector<std::string>& broken);
    struct Place {
        std::string name;
        int most;
        PlaceCounter counter;
        Holds holds;
    };
    std::vector<Place> places;
    std::vector<std::string> lossPanels;
    LossRule lossRule;
};

} // namespace talom::app
