// The leaderboard's own scenes: the browser, a player's card, the upload indicator on a map
// backdrop and the card popup, each over a full-screen picture.
#include "engine/platform/Http.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Theme.h"
#include "game/data/Database.h"
#include "game/data/SOWeaponMelee.h"
#include "game/online/DailyPin.h"
#include "game/online/Leaderboard.h"
#include "game/online/LeaderboardEntry.h"
#include "game/online/ReplayWatch.h"
#include "game/online/UploadData.h"
#include "game/online/UserInfo.h"
#include "game/presentation/CanvasInfo.h"
#include "game/scene/LaunchOptions.h"
#include "game/scene/PreviewFirstRow.h"
#include "game/scene/SceneBuilderOnline.h"
#include "game/scene/SceneRegistry.h"
#include "game/scene/SceneWiring.h"
#include "game/scene/SettleNetwork.h"
#include "game/scene/Staging.h"

namespace talom::game {

using namespace talom::engine;
using namespace talom::game;

namespace {

// The scene root with a picture behind everything, the Database and the web client.
GameObject* Backdrop(const std::string& picture, bool settle = true) {
    GameObject* root = GameObject::Create("Online");
    root->transform().pivot = {0, 0};
    root->transform().sizeDelta = Theme::CANVAS;
    root->AddComponent<Canvas>();
    // Made before anything else that may look it up: BuildCardInfoScene uses Database::Instance
    // without a check as soon as Backdrop returns.
    GameObject::Create("Database", root)->AddComponent<Database>();
    OnlineUi::BuildWebService(root, LaunchOptions::Current().leaderboardUrl);
    // Added only when a screenshot file was asked for and the caller wants it. StagedBoard passes
    // false, as its replies are scripted.
    if (settle && !LaunchOptions::Current().screenshot.empty())
        GameObject::Create("SettleNetwork", root)->AddComponent<SettleNetwork>();
    // The scenes that attach title or map parts find this child by its name, "Screen", so the name
    // must match theirs.
    GameObject* screen = GameObject::Create("Screen", root);
    screen->transform().pivot = {0, 0};
    screen->transform().sizeDelta = Theme::CANVAS;
    Image* bg = GameObject::Create("Background", screen)->AddComponent<Image>();
    bg->transform().localPosition = Vec3(Theme::CANVAS_CENTRE);
    bg->transform().sizeDelta = Theme::CANVAS;
    bg->sprite = picture;
    // The picture covers the whole canvas, so it is kept out of pointer hits.
    bg->raycastTarget = false;
    return root;
}

// For the verified-runs pictures: the web client sends nothing, and each request is answered,
// in the order they are made, with the next of these replies.
class StagedReplies : public Component {
  public:
    // The defaults make an empty {} a successful 200 with no text, and let
    // {HttpResult::InProgress} stand for a fetch that gets no answer.
    struct Canned {
        Canned(HttpResult result = HttpResult::Success, long code = 200, std::string text = "",
               std::string error = "")
            : result(result), code(code), text(std::move(text)), error(std::move(error)) {}
        HttpResult result;
        long code;
        std::string text;
        std::string error;
    };
    // The position decides which request a reply answers: replies[0] goes to request 1, replies[1]
    // to request 2.
    std::vector<Canned> replies;
    // Once every reply went out: the card of this row is opened (-1: none), and then, when
    // `watch` is set, its WATCH is pressed.
    int openRow = -1;
    bool watch = false;
    // Not owned. While it is null, Update still delivers replies but opens no card.
    Leaderboard* leaderboard = nullptr;

    // The flag is static to HttpClient and outlives this component, so OnDestroy clears it for
    // whatever runs after the scene.
    void Awake() override { HttpClient::scripted = true; }
    void OnDestroy() override { HttpClient::scripted = false; }
    // Works in two steps: first it hands out every reply that is accepted, then it opens the
    // wanted row as soon as the list holds it. Both are tried again on each update until they
    // succeed.
    void Update() override {
        while (next <= replies.size()) {
            const Canned& c = replies[next - 1];
            // A refused delivery leaves next unchanged, so the same reply is offered again on the
            // next update and the order is kept.
            if (!HttpClient::Deliver(static_cast<long>(next), c.result, c.code, c.text, c.error)) break;
            ++next;
        }
        if (openRow < 0 || !leaderboard || !leaderboard->leaderboardPanel) return;
        GameObject* list = leaderboard->leaderboardPanel;
        // Waits for the row itself and not for the replies to run out, since in
        // replay-watch-failed the second reply answers the fetch that WatchRun starts below. Row 2
        // needs at least three children in the list.
        if (list->childCount() <= openRow || !Leaderboard::ShowUserInfo) return;
        Leaderboard::ShowUserInfo(list->GetChild(openRow)->GetComponent<LeaderboardEntry>()->jToken);
        // Cleared so the card opens once; later updates return at the check above.
        openRow = -1;
        // Pressed only after ShowUserInfo, so the card already has its run. Without a userInfo the
        // press is skipped and not tried again, because openRow is already cleared.
        if (watch && leaderboard->userInfo) leaderboard->userInfo->WatchRun();
    }

  private:
    // Counts from 1 because it doubles as the request number given to Deliver; the matching reply
    // is at next - 1.
    std::size_t next = 1;
};

// A page of runs, some verified and some not, as a service that checks runs gives it.
std::string VerifiedPage() {
    struct Row {
        const char* name;
        int days, kills;
        const char* state;
        const char* reason;
    };
    const Row rows[] = {
        {"Marta", 41, 388, "verified", ""},
        {"Old Jonas", 37, 301, "verified", ""},
        {"xX_Reaper_Xx", 35, 290, "pending", "Being checked."},
        {"Ilse", 33, 262, "verified", ""},
        {"Dunmore", 30, 240, "none", "No replay was sent with this run."},
        {"Kit", 28, 219, "rejected", "The replay does not reach the claimed days."},
        {"Perpetua", 26, 198, "verified", ""},
        {"Anselm", 24, 170, "none", "No replay was sent with this run."},
    };
    Json page = Json::object();
    int rank = 1;
    for (const Row& r : rows) {
        // Both "verified" and "watchable" follow from the state, so a pending, rejected or "none"
        // row gets "false" for both.
        const bool verified = std::string(r.state) == "verified";
        // Sixteen hex digits and the closing zero. Rank 1 gives "000000005eed0001", so each row
        // has a different user_id.
        char handle[17];
        std::snprintf(handle, sizeof handle, "%016x", 0x5eed0000u + rank);
        // Rows are keyed by their rank as text, and every value is a string too, numbers and
        // booleans included.
        page[std::to_string(rank)] = {
            {"id", std::to_string(rank)},
            {"rank", std::to_string(rank)},
            {"user_id", handle},
            {"user_name", r.name},
            {"device_model", "Linux PC"},
            {"map_name", "Outskirts"},
            {"level_name", "Gas Station"},
            {"days", std::to_string(r.days)},
            {"zombies_killed", std::to_string(r.kills)},
            {"last_modified", "2026-12-24 18:02:11"},
            {"verified", verified ? "true" : "false"},
            {"verify_state", r.state},
            {"verify_reason", r.reason},
            {"watchable", verified ? "true" : "false"},
        };
        ++rank;
    }
    return page.dump();
}

// The leaderboard open on a page of verified and unverified runs; `row` opens that row's
// card, and `watch` presses its WATCH, whose fetch is answered with `fetch`.
void StagedBoard(int row, bool watch = false, StagedReplies::Canned fetch = {}, bool verifiedOnly = false) {
    // The order matters: the scripted replies are in place before ToggleLeaderboard opens the
    // board, so the page is already waiting when the board asks for it.
    GameObject* root = Backdrop("bg/title", false);
    auto* staged = GameObject::Create("Staged", root)->AddComponent<StagedReplies>();
    staged->replies.push_back({HttpResult::Success, 200, VerifiedPage(), ""});
    // A fetch left unanswered stays on its way.
    if (watch && fetch.result != HttpResult::InProgress) staged->replies.push_back(fetch);
    CanvasInfo* info = OnlineUi::BuildCanvasInfo(root);
    // Set before the board opens, so it comes up already switched to the wanted list.
    info->leaderboard->SetVerifiedOnly(verifiedOnly);
    info->ToggleLeaderboard();
    staged->leaderboard = info->leaderboard;
    staged->openRow = row;
    staged->watch = watch;
}

void BuildLeaderboardScene(Engine&) {
    GameObject* root = Backdrop("bg/title");
    OnlineUi::AttachToTitle(&SceneWiring::Child(root, "Screen"));
    OnlineUi::BuildCanvasInfo(root)->ToggleLeaderboard();
}

void BuildLeaderboardPlayerScene(Engine&) {
    GameObject* root = Backdrop("bg/title");
    CanvasInfo* info = OnlineUi::BuildCanvasInfo(root);
    info->ToggleLeaderboard();
    GameObject::Create("Preview", root)->AddComponent<PreviewFirstRow>()->leaderboard = info->leaderboard;
}

void BuildDailyBoardScene(Engine&) {
    GameObject* root = Backdrop("bg/map");
    // The date is static and ToggleLeaderboard takes none, so it has to be set before the board
    // opens.
    Leaderboard::dailyDate = DailyPin::Today();
    OnlineUi::BuildCanvasInfo(root)->ToggleLeaderboard();
}

void BuildUploadScene(Engine&) {
    GameObject* root = Backdrop("bg/map");
    OnlineUi::BuildCanvasInfo(root);
    UploadData* upload = OnlineUi::AttachToMap(&SceneWiring::Child(root, "Screen"));
    // Sends the indicator a click with default event data, which opens the bubble through the same
    // handler as a player's click.
    upload->OnPointerClick({});
}

void BuildCardInfoScene(Engine&) {
    GameObject* root = Backdrop("bg/home");
    OnlineUi::BuildCanvasInfo(root);
    CardPtr card = Database::Instance->GetCardsList().GetCard("WM-01");
    Staging::Require(card != nullptr, "the card \"WM-01\"");
    // Copied before its durability is changed, so the card in the Database's list keeps its own
    // value.
    card = card->Clone();
    // Shows the weapon half worn, rounded up: a durability of 5 gives 3, and 1 stays 1, so the
    // card never shows 0 for a usable weapon.
    if (auto* melee = dynamic_cast<SOWeaponMelee*>(card.get()))
        melee->currentDurability = (melee->durability + 1) / 2;
    CanvasInfo::ToggleCardInfo(card);
}

} // namespace

// Row -1 opens no card, so the board itself stays in view.
static SceneRegistrar verifiedScene("leaderboard-verified",
                                    "the leaderboard with verified and unverified runs",
                                    [](Engine&) { StagedBoard(-1); });
static SceneRegistrar verifiedOnlyScene("leaderboard-verified-only",
                                        "the leaderboard switched to verified runs",
                                        [](Engine&) { StagedBoard(-1, false, {}, true); });
// Rows count from 0, so 2 is the third run of VerifiedPage, the one whose state is "pending".
static SceneRegistrar reasonScene("leaderboard-unverified", "the card of a run still being checked",
                                  [](Engine&) { StagedBoard(2); });
static SceneRegistrar watchableScene("leaderboard-watchable", "the card of a verified run, with WATCH",
                                     [](Engine&) { StagedBoard(0); });
static SceneRegistrar watchFailedScene(
    "replay-watch-failed", "watching a run whose replay the service does not have", [](Engine&) {
        // The page takes the first reply and this 404 the second, which answers the fetch made by
        // pressing WATCH on the top row.
        StagedBoard(0, true,
                    {HttpResult::ProtocolError, 404, "{\"error\":\"no replay\"}", "HTTP/1.1 404 Not Found"});
    });
// StagedBoard does not queue an InProgress reply, so the fetch never gets an answer and the card
// keeps showing it on its way.
static SceneRegistrar watchFetchingScene("replay-watch-fetching", "a verified run's replay on its way",
                                         [](Engine&) { StagedBoard(0, true, {HttpResult::InProgress}); });
static SceneRegistrar leaderboardScene("leaderboard", "the leaderboard browser on its first page",
                                       &BuildLeaderboardScene);
static SceneRegistrar playerScene("leaderboard-player", "the leaderboard with the first player's card open",
                                  &BuildLeaderboardPlayerScene);
static SceneRegistrar dailyBoardScene("daily-board",
                                      "the board of today's daily run, as the daily pin opens it",
                                      &BuildDailyBoardScene);
static SceneRegistrar uploadScene("upload-indicator", "the upload indicator with its bubble open",
                                  &BuildUploadScene);
static SceneRegistrar cardInfoScene("card-info", "the card popup over home", &BuildCardInfoScene);

} // namespace talom::game
