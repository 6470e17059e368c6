#pragma once
// The leaderboard browser: one page of players at a time, paged with four buttons; a row
// opens the player's detail card.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/platform/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace talom::game {

class QueryMessage;
class UserInfo;

class Leaderboard : public engine::Component {
  public:
    using Prefab = std::function<engine::GameObject*(engine::GameObject*)>;

    // How a row asks for its detail card; set when the panel becomes active.
    static inline engine::Port<void(const engine::Json&)> ShowUserInfo;

    // The row template (it carries a LeaderboardEntry) and the container of the rows.
    Prefab goLeaderboardEntry;
    engine::GameObject* leaderboardPanel = nullptr;
    engine::GameObject* loadingIndicator = nullptr;
    QueryMessage* queryMessage = nullptr;
    // The panel's heading: "LEADERBOARD", or "DAILY RUN" on a day's board.
    engine::Text* heading = nullptr;
    // "Page {0}" or "You".
    engine::Text* textPage = nullptr;
    UserInfo* userInfo = nullptr;
    engine::Button* prev = nullptr;
    engine::Button* next = nullptr;
    engine::Button* home = nullptr;
    engine::Button* you = nullptr;
    // When set, the panel shows the board of the daily challenge of this date ("You" has
    // no meaning there); cleared when the panel closes.
    static inline std::string dailyDate;
    // The page shown, 1 or more.
    int page = 1;
    // The list shows the answer to the player's own record query.
    bool isYouQuery = false;
    // Only verified runs are listed (ranked among themselves); kept while the game runs.
    bool verifiedOnly = false;
    // The switch for it, usable while the panel shows, and its look while on.
    engine::Button* verifiedOnlyButton = nullptr;
    engine::GameObject* verifiedOnlyOn = nullptr;

    int Page() const { return page; }
    void SetPage(int value) { UpdatePage(value); }

    void OnEnable() override;
    void OnDisable() override;

    void UpdatePage(int newPage);
    void LoadLeaderboardData();
    // The four buttons: first page, next, previous, the player's own record.
    void Reset();
    void NextPage();
    void PrevPage();
    void You();
    // Lists only verified runs, or all again, from the first page.
    void ToggleVerifiedOnly();
    void SetVerifiedOnly(bool on);
    void Clear();
    void EnableButtons(bool val);
    // The reply to a page or own-record query.
    void ShowLeaderBoard(const std::string& result);
    void ShowError();
    void CheckSingleRecordQuery();

  private:
    void _ShowUserInfo(const engine::Json& record);
    void ShowLoading();
    // A callback that hands the reply on only if no newer request was sent since.
    std::function<void(std::string)> ReplyHandler();
    // Grows with every request; replies to older ones are dropped.
    unsigned requestId = 0;
};

} // namespace talom::game
