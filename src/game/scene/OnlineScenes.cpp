// The leaderboard's own scenes: the browser, a player's card, the upload indicator on a map
// backdrop and the card popup, each over a full-screen picture.
#include "app/AppOptions.h"
#include "app/SceneRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/data/Database.h"
#include "game/data/SOWeaponMelee.h"
#include "game/online/DailyPin.h"
#include "game/online/Leaderboard.h"
#include "game/online/UploadData.h"
#include "game/presentation/CanvasInfo.h"
#include "game/scene/PreviewFirstRow.h"
#include "game/scene/SceneBuilderOnline.h"
#include "game/scene/SettleNetwork.h"

namespace talom::app {

using namespace talom::engine;
using namespace talom::game;

namespace {

// The scene root with a picture behind everything, the Database and the web client.
GameObject* Backdrop(const std::string& picture) {
    GameObject* root = GameObject::Create("Online");
    root->transform().pivot = {0, 0};
    root->transform().sizeDelta = {1080, 1920};
    root->AddComponent<Canvas>();
    GameObject::Create("Database", root)->AddComponent<Database>();
    OnlineUi::BuildWebService(root, AppOptions::Current().leaderboardUrl);
    if (!AppOptions::Current().screenshot.empty())
        GameObject::Create("SettleNetwork", root)->AddComponent<SettleNetwork>();
    GameObject* screen = GameObject::Create("Screen", root);
    screen->transform().pivot = {0, 0};
    screen->transform().sizeDelta = {1080, 1920};
    Image* bg = GameObject::Create("Background", screen)->AddComponent<Image>();
    bg->transform().localPosition = Vec3(Vec2{540, 960});
    bg->transform().sizeDelta = {1080, 1920};
    bg->sprite = picture;
    bg->raycastTarget = false;
    return root;
}

void BuildLeaderboardScene(Engine&) {
    GameObject* root = Backdrop("bg/title");
    OnlineUi::AttachToTitle(root->Find("Screen"));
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
    Leaderboard::dailyDate = DailyPin::Today();
    OnlineUi::BuildCanvasInfo(root)->ToggleLeaderboard();
}

void BuildUploadScene(Engine&) {
    GameObject* root = Backdrop("bg/map");
    OnlineUi::BuildCanvasInfo(root);
    UploadData* upload = OnlineUi::AttachToMap(root->Find("Screen"));
    upload->OnPointerClick({});
}

void BuildCardInfoScene(Engine&) {
    GameObject* root = Backdrop("bg/home");
    OnlineUi::BuildCanvasInfo(root);
    CardPtr card = Database::Instance->GetCardsList().GetCard("WM-01");
    if (!card) return;
    card = card->Clone();
    if (auto* melee = dynamic_cast<SOWeaponMelee*>(card.get()))
        melee->currentDurability = (melee->durability + 1) / 2;
    CanvasInfo::ToggleCardInfo(card);
}

} // namespace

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

} // namespace talom::app
