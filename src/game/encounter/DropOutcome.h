#pragma once
// What a held card would do dropped on a board card: the one reading that lights the
// targets, previews the drop on them and decides at the release.
#include "game/data/SOCard.h"

#include <string>

namespace talom::game {

class CardBoard;

struct DropOutcome {
    enum class Kind { Hit, Unlock, Refused };
    Kind kind = Kind::Refused;
    // A hit: the damage it deals, the zombie's hit points after it, and whether it kills.
    int damage = 0;
    int hpAfter = 0;
    bool kills = false;
    // Bullets that bounce off armour: the shot is spent all the same.
    bool bounces = false;
    // Why a refused drop would do nothing, in the player's words.
    std::string reason;

    bool Works() const { return kind != Kind::Refused; }

    // Reads the drop without changing anything: a container's lock not yet rolled counts
    // as locked (the toolbox may be wanted there).
    static DropOutcome Predict(const CardBoard* target, const CardPtr& held);
    // The words of the preview shown on the target while the card is held over it.
    std::string PreviewText() const;
};

} // namespace talom::game
