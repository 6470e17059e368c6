/*
 * Shows one page of players at a time, as a query and its reply. A button method sets the page,
 * clears the rows and sends a query with a callback from ReplyHandler; ShowLeaderBoard later turns
 * the reply text into rows and decides which buttons work. The buttons stay off from Clear until a
 * reply is handled, and requestId lets only the newest query's reply through. The static dailyDate
 * switches the query, the heading and the You button to a day's board, so it has to be set before
 * OnEnable, which loads the first page.
 */
#include "game/online/Leaderboard.h"

#include "game/ads/AdManager.h"
#include "game/data/Database.h"
#include "game/online/LeaderboardEntry.h"
#include "game/online/QueryMessage.h"
#include "game/online/ReplyReader.h"
#include "game/online/UserInfo.h"
#include "game/online/WebService.h"
#include "game/presentation/AudioManager.h"

#include <vector>

namespace talom::game {

namespace {

void Usable(engine::Button* b, bool val) {
    if (b) b->SetInteractable(val);
}

void PlayButton() {
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

} // namespace

void Leaderboard::OnEnable() {
    ShowUserInfo = [this](const engine::Json& record) { _ShowUserInfo(record); };
    SetVerifiedOnly(verifiedOnly);
    Reset();
    EnableButtons(false);
    if (AdManager::Instance) AdManager::Instance->HideBannerAd();
}

void Leaderboard::OnDisable() {
    Clear();
    EnableButtons(false);
    // Whatever is still on its way belongs to a panel that was closed.
    ++requestId;
    // The date is static and would outlive this panel; cleared, the next opening shows the
    // ordinary board.
    dailyDate.clear();
    if (AdManager::Instance) AdManager::Instance->ShowBannerAd();
}

void Leaderboard::_ShowUserInfo(const engine::Json& record) {
    if (userInfo) userInfo->Show(record);
}

void Leaderboard::UpdatePage(int newPage) {
    // PrevPage on page 1 asks for page 0 and stays on 1.
    page = newPage < 1 ? 1 : newPage;
    if (heading) heading->text = dailyDate.empty() ? "LEADERBOARD" : "DAILY RUN";
    if (textPage)
        textPage->text = dailyDate.empty() ? "Page " + std::to_string(page)
                                           : "Daily " + dailyDate + " \u00b7 Page " + std::to_string(page);
}

void Leaderboard::ShowLoading() {
    if (queryMessage) queryMessage->Hide();
    if (loadingIndicator) loadingIndicator->SetActive(true);
}

std::function<void(std::string)> Leaderboard::ReplyHandler() {
    // The callback keeps the number its query was given. If query 5 is still open when query 6 is
    // sent, reply 5 finds requestId at 6 and is dropped. The handle is tested first, for a panel
    // that is gone by then.
    const unsigned id = ++requestId;
    engine::Handle<Leaderboard> self(this);
    return [self, id](std::string result) {
        if (self && self->requestId == id) self->ShowLeaderBoard(result);
    };
}

void Leaderboard::LoadLeaderboardData() {
    Clear();
    ShowLoading();
    auto handler = ReplyHandler();
    // Without a web client the handler runs at once with a one-field error object, so this failure
    // takes the same path through ShowLeaderBoard as an error from the service.
    if (WebService::Instance && !dailyDate.empty())
        WebService::Instance->GetDailyLeaderboard(page, dailyDate, std::move(handler));
    else if (WebService::Instance)
        WebService::Instance->GetLeaderboard(page, verifiedOnly, std::move(handler));
    else
        handler("{'_error_':'no web client'}");
}

void Leaderboard::SetVerifiedOnly(bool on) {
    verifiedOnly = on;
    if (verifiedOnlyOn) verifiedOnlyOn->SetActive(on);
}

void Leaderboard::ToggleVerifiedOnly() {
    SetVerifiedOnly(!verifiedOnly);
    // The filter changes the ranks: back to the first page. A reply still on its way for the
    // list before is dropped (Reset sends a newer request).
    Reset();
}

void Leaderboard::Reset() {
    // The page has to be set first, since the query reads it.
    UpdatePage(1);
    LoadLeaderboardData();
    PlayButton();
}

void Leaderboard::NextPage() {
    UpdatePage(page + 1);
    LoadLeaderboardData();
    PlayButton();
}

void Leaderboard::PrevPage() {
    UpdatePage(page - 1);
    LoadLeaderboardData();
    PlayButton();
}

void Leaderboard::You() {
    Clear();
    // Set after Clear, which resets the flag. The page number stays as it was.
    isYouQuery = true;
    ShowLoading();
    auto handler = ReplyHandler();
    const std::string id = Database::Instance ? Database::Instance->GetSaveData().id : "";
    if (WebService::Instance)
        WebService::Instance->GetUserData(id, std::move(handler));
    else
        handler("{'_error_':'no web client'}");
    PlayButton();
    if (textPage) textPage->text = "You";
}

void Leaderboard::Clear() {
    EnableButtons(false);
    isYouQuery = false;
    if (!leaderboardPanel) return;
    // The rows are gathered first, so that destroying them can't disturb the list being walked.
    // Rows already on their way out are skipped.
    std::vector<engine::GameObject*> rows;
    for (auto& child : leaderboardPanel->children())
        if (!child->IsDestroying()) rows.push_back(child.get());
    for (auto* row : rows)
        engine::GameObject::Destroy(row);
}

void Leaderboard::EnableButtons(bool val) {
    Usable(prev, val);
    Usable(next, val);
    Usable(home, val);
    // The player's own record belongs to the ordinary board.
    Usable(you, val && dailyDate.empty());
}

void Leaderboard::ShowError() {
    // Home and You stay as the caller left them.
    if (queryMessage) queryMessage->ShowError();
    Usable(next, false);
    Usable(prev, false);
}

void Leaderboard::CheckSingleRecordQuery() {
    // A page with a single record is taken for the last one. On page 3 that leaves Prev and Home
    // working; in the answer to You, only Home.
    Usable(prev, !isYouQuery);
    Usable(next, false);
    Usable(you, false);
    Usable(home, true);
}

void Leaderboard::ShowLeaderBoard(const std::string& result) {
    if (!gameObject()->activeInHierarchy()) return;
    if (loadingIndicator) loadingIndicator->SetActive(false);
    if (queryMessage) queryMessage->Hide();
    // All buttons come on first; the cases below then correct them.
    EnableButtons(true);

    const Reply reply = ReplyReader::Read(result);
    if (reply.kind == Reply::Kind::Unparsable || reply.kind == Reply::Kind::NotObject) {
        ShowError();
        return;
    }
    // An empty page, such as one past the last, leaves only Home working.
    if (reply.kind == Reply::Kind::Empty) {
        Usable(next, false);
        Usable(prev, false);
        Usable(home, true);
        Usable(you, false);
        if (queryMessage) queryMessage->ShowNoRecordsFound();
        return;
    }
    if (page == 1) {
        Usable(prev, false);
        Usable(home, false);
    }
    // Comes after the check for page 1, because a single record switches Home on again. The reader
    // reports Error only for a document with one field, so errors need no test outside this block.
    if (reply.document.size() == 1) {
        if (reply.kind == Reply::Kind::Error) {
            ShowError();
            return;
        }
        CheckSingleRecordQuery();
    }
    if (!goLeaderboardEntry || !leaderboardPanel) return;
    for (const auto& [key, record] : reply.document.items()) {
        engine::GameObject* row = engine::GameObject::Instantiate(goLeaderboardEntry, leaderboardPanel);
        if (auto* entry = row ? row->GetComponent<LeaderboardEntry>() : nullptr) entry->SetData(record);
    }
}

} // namespace talom::game
