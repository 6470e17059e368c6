/*
 * Turns one leaderboard record into the texts and buttons of a detail card. Show fills the labels,
 * keeps the record for WatchRun and activates the card last, once its content is in place; Hide
 * takes it away again. Labels and buttons that are not set are skipped, and a field the record
 * lacks leaves its caption with nothing after it.
 */
#include "game/online/UserInfo.h"

#include "game/online/Leaderboard.h"
#include "game/online/LeaderboardEntry.h"
#include "game/online/ReplayWatch.h"
#include "game/online/ReplyReader.h"
#include "game/presentation/AudioManager.h"

namespace talom::game {

namespace {

void Set(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

} // namespace

void UserInfo::Awake() {
    anim = GetComponent<engine::Animator>();
}

void UserInfo::OnEnable() {
    if (AudioManager::Instance) AudioManager::Instance->PlayUISlide();
}

void UserInfo::Show(const engine::Json& record) {
    auto field = [&record](const char* key) { return ReplyReader::Field(record, key); };
    Set(lastActive, "Last Active: " + field("last_modified"));
    Set(name, "(#" + field("rank") + ") " + field("user_name"));
    Set(days, "Days survived: " + field("days"));
    Set(zombies, "Zombies killed: " + field("zombies_killed"));
    Set(mapName, "Map: " + field("map_name"));
    Set(levelName, "Location: " + field("level_name"));
    shown = record;
    const bool verified = LeaderboardEntry::IsVerified(record);
    if (verifiedMark) verifiedMark->SetActive(verified);
    if (verifyReason) {
        verifyReason->text = NotVerifiedBecause(record);
        verifyReason->gameObject()->SetActive(!verified);
    }
    // Field writes a JSON true out as text, hence the comparison with "true". The button also
    // needs a user_id, because WatchRun asks for the replay by it.
    if (watch)
        watch->gameObject()->SetActive(verified && field("watchable") == "true" && !field("user_id").empty());
    gameObject()->SetActive(true);
}

// The service's own sentence wins over the state. Without one, a verify_state of "pending" gives
// "Not verified: Being checked."; a state not listed here leaves the reason empty and gives plain
// "Not verified."
std::string UserInfo::NotVerifiedBecause(const engine::Json& record) {
    if (LeaderboardEntry::IsVerified(record)) return "";
    std::string reason = ReplyReader::Field(record, "verify_reason");
    if (reason.empty()) {
        // A service that gives the state but no sentence: the state's own.
        const std::string state = ReplyReader::Field(record, "verify_state");
        if (state == "pending") reason = "Being checked.";
        if (state == "none") reason = "No replay was sent with this run.";
        if (state == "rejected") reason = "The replay does not show this run.";
    }
    return reason.empty() ? "Not verified." : "Not verified: " + reason;
}

void UserInfo::WatchRun() {
    // A row of a day's board is that day's run.
    if (ReplayWatch::Watch)
        ReplayWatch::Watch(ReplyReader::Field(shown, "user_id"), Leaderboard::dailyDate,
                           ReplyReader::Field(shown, "user_name"));
}

void UserInfo::Hide() {
    // Disable normally follows the slide, so a card without that animation state has to be
    // switched off directly or it would stay up.
    if (anim && anim->HasState("SlideOut"))
        anim->Play("SlideOut");
    else
        Disable();
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void UserInfo::Disable() {
    gameObject()->SetActive(false);
}

} // namespace talom::game
