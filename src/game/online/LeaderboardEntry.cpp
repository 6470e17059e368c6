/*
 * Fills a leaderboard row from one record and keeps that record, so that a click can hand it to
 * the panel through the static ShowUserInfo port.
 */
#include "game/online/LeaderboardEntry.h"

#include "game/online/Leaderboard.h"
#include "game/online/ReplyReader.h"
#include "game/presentation/AudioManager.h"

namespace talom::game {

void LeaderboardEntry::SetData(const engine::Json& record) {
    jToken = record;
    if (rank) rank->text = "#" + ReplyReader::Field(record, "rank");
    if (userName) userName->text = ReplyReader::Field(record, "user_name");
    if (verifiedMark) verifiedMark->SetActive(IsVerified(record));
}

bool LeaderboardEntry::IsVerified(const engine::Json& record) {
    // Field gives "true" for a JSON true and for the string alike; a missing field gives "" and
    // counts as not verified.
    return ReplyReader::Field(record, "verified") == "true";
}

void LeaderboardEntry::OnPointerDown(const engine::PointerEventData&) {}

void LeaderboardEntry::OnPointerClick(const engine::PointerEventData&) {
    if (Leaderboard::ShowUserInfo) Leaderboard::ShowUserInfo(jToken);
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

} // namespace talom::game
