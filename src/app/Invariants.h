#pragma once
// The rules a campaign never breaks, as the bot checks them after every settled action:
// HP in 0..20, AV in -1..20, money never negative, at most 10 cards in the backpack and in
// storage, at most 9 on the board and 7 in the hand, the save file always parses, and no
// card lost except where a rule of the game loses it.
#include "engine/core/GameObject.h"
#include "game/data/SaveData.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace talom::app {

// What the bot can see of the campaign at one moment: the save file and the screen.
struct CampaignView {
    bool saveExists = false;
    // The record in the save file; empty when the file exists but does not parse.
    std::optional<game::SaveData> record;
    // Cards the screen shows, by place ("board", "hand"), when the screen has that place.
    std::vector<std::pair<std::string, int>> shown;

    // Every card the campaign holds: backpack and storage in the record, and the screen's.
    int CardsHeld() const;
};

class Invariants {
public:
    // Counts the cards of one place on the screen; nothing when the screen has no such place.
    using PlaceCounter = std::function<std::optional<int>(engine::GameObject* root)>;
    // Says how many cards the game's rules may have taken between two views (used up,
    // sold, lost in a fight); the default allows none.
    using LossRule = std::function<int(const CampaignView& before, const CampaignView& after)>;

    // The most cards each place holds.
    static constexpr int kBoardMost = 9, kHandMost = 7, kBackpackMost = 10, kStorageMost = 10;

    // A place on the screen the bot counts, with the most it may hold.
    void AddPlace(std::string name, int most, PlaceCounter counter);
    void SetLossRule(LossRule rule) { lossRule = std::move(rule); }

    // The campaign as the save file and the screen show it now.
    CampaignView Look(const std::string& saveFile, engine::GameObject* root) const;
    // Every rule `now` breaks, each named with what was seen ("hp 21 is outside 0..20");
    // `before` is the view after the previous action, for the cards-lost rule.
    std::vector<std::string> Check(const CampaignView& now, const CampaignView* before) const;

private:
    struct Place {
        std::string name;
        int most;
        PlaceCounter counter;
    };
    std::vector<Place> places;
    LossRule lossRule;
};

} // namespace talom::app
