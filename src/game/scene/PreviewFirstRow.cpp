/*
 * Polls each frame until the panel holds an entry and the ShowUserInfo handler is set, then passes
 * that entry's jToken on, one time.
 */
#include "game/scene/PreviewFirstRow.h"

#include "game/online/Leaderboard.h"
#include "game/online/LeaderboardEntry.h"

namespace talom::app {

void PreviewFirstRow::Update() {
    if (done || !leaderboard || !leaderboard->leaderboardPanel) return;
    auto* entry = leaderboard->leaderboardPanel->GetComponentInChildren<game::LeaderboardEntry>();
    if (!entry || !game::Leaderboard::ShowUserInfo) return;
    done = true;
    game::Leaderboard::ShowUserInfo(entry->jToken);
}

} // namespace talom::app
