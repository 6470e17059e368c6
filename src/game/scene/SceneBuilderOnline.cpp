#include "game/scene/SceneBuilderOnline.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RowStack.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiKit.h"
#include "game/online/Leaderboard.h"
#include "game/online/LeaderboardEntry.h"
#include "game/online/QueryMessage.h"
#include "game/online/ReplayWatch.h"
#include "game/online/UploadData.h"
#include "game/online/UserInfo.h"
#include "game/online/WebService.h"
#include "game/presentation/CanvasInfo.h"
#include "game/presentation/CardInfo.h"
#include "game/presentation/ImageLoading.h"

#include <cmath>

namespace talom::game::OnlineUi {

using namespace talom::engine;
using namespace talom::game;

namespace {

// Eight dots on a ring that ImageLoading turns: the loading image.
GameObject* Spinner(const std::string& name, GameObject* parent, Vec2 pos, float radius) {
    GameObject* spin = UiKit::Node(parent, name, pos, {radius * 2 + 30, radius * 2 + 30});
    spin->AddComponent<ImageLoading>();
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4.f;
        const float dot = 14.f + static_cast<float>(i) * 1.5f;
        Image* d =
            UiKit::Rect(spin, "Dot" + std::to_string(i), {radius * std::cos(a), radius * std::sin(a)},
                        {dot, dot}, Theme::BODY.WithAlpha(0.25f + 0.09f * static_cast<float>(i)), dot / 2);
        d->raycastTarget = false;
    }
    return spin;
}

// An animator on `owner` that slides `panel` up from below the screen as it opens; "SlideOut"
// drops it and calls `onOut`.
void SlideAnimator(GameObject* owner, GameObject* panel, Vec2 shown, std::function<void()> onOut) {
    auto* anim = owner->AddComponent<Animator>();
    const Vec2 below{shown.x, shown.y - 1900};
    anim->AddState(Animator::Slide("SlideIn", panel, below, shown, 0.3f, Ease::CubicOut));
    AnimatorState out = Animator::Slide("SlideOut", panel, shown, below, 0.25f, Ease::CubicIn);
    out.events.emplace_back(0.25f, std::move(onOut));
    anim->AddState(std::move(out));
    anim->defaultState = "SlideIn";
}

// One leaderboard row: the rank in the display face and the player's name.
GameObject* LeaderboardRow(GameObject* parent) {
    Image* slab = UiKit::Rect(parent, "Entry", {0, 0}, {900, 96}, Theme::ROW, 16);
    auto* entry = slab->gameObject()->AddComponent<LeaderboardEntry>();
    entry->rank = UiKit::PlainLabel(slab->gameObject(), "Rank", {-330, 2}, {180, 96}, "#", 60,
                                    FontFace::Display, Theme::REWARD, TextAlign::MiddleLeft);
    // Another player's name is shown exactly as typed (no markup), shrunk to fit and, if
    // still too long, clipped short of the (i) icon.
    GameObject* clip =
        UiKit::Rect(slab->gameObject(), "UserNameClip", {10, 0}, {500, 96}, Colour::Clear())->gameObject();
    clip->GetComponent<Image>()->raycastTarget = false;
    clip->AddComponent<RectMask>();
    entry->userName = UiKit::PlainLabel(clip, "UserName", {0, 0}, {500, 96}, "", 44, FontFace::Body,
                                        Theme::BODY, TextAlign::MiddleLeft);
    entry->userName->richText = false;
    entry->userName->wordWrap = false;
    entry->userName->bestFit = true;
    entry->userName->minFontSize = 36;
    entry->verifiedMark =
        UiKit::Icon(slab->gameObject(), "Verified", {325, 0}, {72, 72}, "icons/verified")->gameObject();
    entry->verifiedMark->SetActive(false);
    UiKit::Icon(slab->gameObject(), "More", {410, 0}, {44, 44}, "icons/info", Theme::MUTED);
    return slab->gameObject();
}

// A player's detail card over the list, with the list dimmed behind it; a tap anywhere
// slides it away.
UserInfo* BuildUserInfo(GameObject* panel) {
    Image* dim = UiKit::Rect(panel, "UserInfo", {0, 0}, {992, 1632}, Theme::BACKDROP, 20);
    GameObject* holder = dim->gameObject();
    auto* info = holder->AddComponent<UserInfo>();
    holder->AddComponent<Button>()->onClick.AddListener([info] { info->Hide(); });
    Image* card = UiKit::BorderedPanel(holder, "UserInfoCard", {0, 40}, {900, 1180});
    card->raycastTarget = false;
    GameObject* o = card->gameObject();
    UiKit::Icon(o, "UserInfoClose", {390, 530}, {72, 72}, "icons/close", Theme::MUTED);
    UiKit::Icon(o, "UserInfoIcon", {0, 470}, {120, 120}, "icons/leaderboard", Theme::REWARD);
    info->name = UiKit::PlainLabel(o, "Name", {0, 350}, {820, 110}, "", 76, FontFace::Display);
    info->name->bestFit = true;
    info->name->minFontSize = 44;
    info->name->richText = false;
    info->name->wordWrap = false;
    // Verified: the mark and its words; otherwise why not, in the service's words.
    info->verifiedMark = UiKit::Node(o, "VerifiedRun", {0, 258}, {820, 80});
    UiKit::Icon(info->verifiedMark, "VerifiedRunIcon", {-150, 0}, {76, 76}, "icons/verified");
    UiKit::PlainLabel(info->verifiedMark, "VerifiedRunLabel", {50, 2}, {300, 80}, "VERIFIED RUN", 52,
                      FontFace::Display, Theme::SUCCESS, TextAlign::MiddleLeft);
    info->verifyReason = UiKit::PlainLabel(o, "VerifyReason", {0, 258}, {820, 100}, "", 38, FontFace::Body,
                                           Theme::MUTED, TextAlign::MiddleCenter);
    info->verifyReason->bestFit = true;
    info->verifyReason->minFontSize = 30;
    info->verifyReason->richText = false;
    UiKit::Rect(o, "Rule", {0, 190}, {780, 4}, Theme::BORDER)->raycastTarget = false;
    const float left = -390;
    auto line = [&](const std::string& name, const std::string& icon, Colour tint, float y) {
        UiKit::Icon(o, name + "Icon", {left + 36, y}, {60, 60}, icon, tint);
        Text* t = UiKit::PlainLabel(o, name, {left + 90 + 350, y}, {700, 80}, "", 44, FontFace::Body,
                                    Theme::BODY, TextAlign::MiddleLeft);
        t->bestFit = true;
        t->minFontSize = 36;
        t->wordWrap = false;
        t->richText = false; // the service's text, shown as it came
        return t;
    };
    info->days = line("Days", "icons/day", Theme::REWARD, 110);
    info->zombies = line("Zombies", "icons/zombies_killed", Theme::RED, 10);
    info->mapName = line("MapName", "map/pin", Theme::BODY, -90);
    info->levelName = line("LevelName", "map/pin_cleared", Theme::BODY, -190);
    info->lastActive = UiKit::PlainLabel(o, "LastActive", {0, -290}, {820, 60}, "", 36, FontFace::Body,
                                         Theme::MUTED, TextAlign::MiddleCenter);
    Image* watch = UiKit::Rect(o, "WatchRun", {0, -440}, {440, 140}, Theme::WATCH, 24);
    info->watch = watch->gameObject()->AddComponent<Button>();
    info->watch->onClick.AddListener([info] { info->WatchRun(); });
    UiKit::Icon(watch->gameObject(), "WatchRunIcon", {-120, 0}, {84, 84}, "icons/watch", Theme::BODY);
    UiKit::PlainLabel(watch->gameObject(), "WatchRunLabel", {40, 4}, {240, 140}, "WATCH", 64,
                      FontFace::Display);
    watch->gameObject()->SetActive(false);
    SlideAnimator(holder, o, {0, 40}, [info] { info->Disable(); });
    holder->SetActive(false);
    return info;
}

Leaderboard* BuildLeaderboard(GameObject* layer, CanvasInfo* canvasInfo) {
    Image* frame = UiKit::BorderedPanel(layer, "Leaderboard", {540, 930}, {1000, 1640});
    GameObject* panel = frame->gameObject();
    auto* board = panel->AddComponent<Leaderboard>();

    UiKit::Icon(panel, "TitleIcon", {-300, 718}, {96, 96}, "icons/leaderboard", Theme::REWARD);
    Text* title =
        UiKit::PlainLabel(panel, "Title", {30, 714}, {560, 110}, "LEADERBOARD", 84, FontFace::Display);
    title->gameObject()->AddComponent<Outline>()->effectColor = Theme::BLACK.WithAlpha(0.7f);
    Image* closeDisc = UiKit::Rect(panel, "Close", {410, 718}, {112, 112}, Theme::SLAB, 56);
    closeDisc->gameObject()->AddComponent<Button>()->onClick.AddListener(
        [canvasInfo] { canvasInfo->ToggleLeaderboard(); });
    UiKit::Icon(closeDisc->gameObject(), "CloseIcon", {0, 0}, {64, 64}, "icons/close", Theme::BODY);

    UiKit::PlainLabel(panel, "RankHeading", {-330, 626}, {180, 50}, "RANK", 40, FontFace::Display,
                      Theme::MUTED, TextAlign::MiddleLeft);
    UiKit::PlainLabel(panel, "NameHeading", {-40, 626}, {400, 50}, "SURVIVOR", 40, FontFace::Display,
                      Theme::MUTED, TextAlign::MiddleLeft);

    // "VERIFIED ONLY": a switch that lists only the runs the service played again.
    Image* filter = UiKit::Rect(panel, "VerifiedOnly", {285, 626}, {350, 72}, Theme::SLAB, 36);
    board->verifiedOnlyButton = filter->gameObject()->AddComponent<Button>();
    board->verifiedOnlyButton->onClick.AddListener([board] { board->ToggleVerifiedOnly(); });
    UiKit::Rect(filter->gameObject(), "VerifiedOnlyBox", {-140, 0}, {48, 48}, Theme::BORDER, 10)
        ->raycastTarget = false;
    UiKit::PlainLabel(filter->gameObject(), "VerifiedOnlyLabel", {36, 2}, {280, 76}, "VERIFIED ONLY", 40,
                      FontFace::Display, Theme::BODY, TextAlign::MiddleLeft);
    board->verifiedOnlyOn = UiKit::Node(filter->gameObject(), "VerifiedOnlyOn", {0, 0}, {350, 72});
    Image* ring =
        UiKit::Rect(board->verifiedOnlyOn, "VerifiedOnlyRing", {0, 0}, {350, 72}, Theme::SUCCESS, 36);
    ring->raycastTarget = false;
    UiKit::Rect(board->verifiedOnlyOn, "VerifiedOnlyRingInner", {0, 0}, {342, 64}, Theme::SLAB, 32)
        ->raycastTarget = false;
    UiKit::Rect(board->verifiedOnlyOn, "VerifiedOnlyTick", {-140, 0}, {48, 48}, Theme::SUCCESS, 10)
        ->raycastTarget = false;
    UiKit::Icon(board->verifiedOnlyOn, "VerifiedOnlyTickIcon", {-140, 0}, {40, 40}, "fx/check_mark",
                Theme::PANEL);
    UiKit::PlainLabel(board->verifiedOnlyOn, "VerifiedOnlyOnLabel", {36, 2}, {280, 76}, "VERIFIED ONLY", 40,
                      FontFace::Display, Theme::SUCCESS, TextAlign::MiddleLeft);
    board->verifiedOnlyOn->SetActive(false);

    // The rows, seen through a masked window that scrolls when a page is longer than it.
    GameObject* view = UiKit::Node(panel, "Rows", {0, 60}, {920, 1040});
    Image* hit = view->AddComponent<Image>();
    hit->color = Theme::BLACK.WithAlpha(0.01f);
    view->AddComponent<RectMask>();
    GameObject* content = UiKit::Node(view, "RowList", {0, 520}, {920, 0}, {0.5f, 1});
    auto* stack = content->AddComponent<RowStack>();
    stack->rowHeight = 96;
    stack->spacing = 8;
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->viewport = view;

    board->goLeaderboardEntry = [](GameObject* parent) { return LeaderboardRow(parent); };
    board->leaderboardPanel = content;
    board->loadingIndicator = Spinner("Loading", panel, {0, 60}, 60);
    board->loadingIndicator->SetActive(false);

    Text* message = UiKit::PlainLabel(panel, "QueryMessage", {0, 60}, {820, 300}, "", 48, FontFace::Body,
                                      Theme::MUTED, TextAlign::MiddleCenter);
    auto* query = message->gameObject()->AddComponent<QueryMessage>();
    query->message = message;
    query->noRecords = "No survivors on this page.";
    query->error = "The leaderboard can't be reached right now. Check your connection and try again.";
    message->text = query->noRecords;
    message->gameObject()->SetActive(false);
    board->queryMessage = query;

    board->heading = title;
    board->textPage = UiKit::PlainLabel(panel, "Page", {0, -560}, {600, 80}, "Page 1", 64, FontFace::Display);
    board->prev = UiKit::FlatButton(panel, "Prev", {-345, -700}, {210, 130}, "<");
    board->home = UiKit::FlatButton(panel, "Home", {-115, -700}, {210, 130}, "", "icons/home");
    board->you = UiKit::FlatButton(panel, "You", {115, -700}, {210, 130}, "YOU");
    board->next = UiKit::FlatButton(panel, "Next", {345, -700}, {210, 130}, ">");
    board->prev->onClick.AddListener([board] { board->PrevPage(); });
    board->next->onClick.AddListener([board] { board->NextPage(); });
    board->home->onClick.AddListener([board] { board->Reset(); });
    board->you->onClick.AddListener([board] { board->You(); });
    board->EnableButtons(false);

    board->userInfo = BuildUserInfo(panel);
    panel->SetActive(false);
    return board;
}

// The card popup: picture, name and the description in a plate below.
CardInfo* BuildCardInfo(GameObject* layer) {
    GameObject* popup = UiKit::Node(layer, "CardInfo", Theme::CANVAS_CENTRE, Theme::CANVAS);
    Image* hit = popup->AddComponent<Image>();
    hit->color = Theme::BLACK.WithAlpha(0.01f); // a tap anywhere closes it
    auto* info = popup->AddComponent<CardInfo>();
    info->cardImage = UiKit::Icon(popup, "CardImage", {0, 300}, {500, 700}, "cards/back");
    // The name sits on the face's own name panel (y 566..682 of the 700 high face).
    Text* name = UiKit::PlainLabel(info->cardImage->gameObject(), "CardName", {0, -274}, {440, 100}, "", 44,
                                   FontFace::BodyBold);
    name->bestFit = true;
    name->minFontSize = 30;
    name->wordWrap = false;
    info->textUIName = name;
    // The plates' numbers (128 x 104 plates, 18 in from the face's top corners).
    info->textUIPlateLeft = UiKit::PlainLabel(info->cardImage->gameObject(), "CardPlateLeft", {-168, 278},
                                              {128, 104}, "", 72, FontFace::Display);
    info->textUIPlateRight = UiKit::PlainLabel(info->cardImage->gameObject(), "CardPlateRight", {168, 278},
                                               {128, 104}, "", 72, FontFace::Display);
    // What each number is, in words, just under its plate.
    info->textUIPlateLeftCaption = UiKit::PlainLabel(info->cardImage->gameObject(), "CardPlateLeftCaption",
                                                     {-168, 196}, {200, 44}, "", 36, FontFace::Display);
    info->textUIPlateRightCaption = UiKit::PlainLabel(info->cardImage->gameObject(), "CardPlateRightCaption",
                                                      {168, 196}, {200, 44}, "", 36, FontFace::Display);
    for (Text* caption : {info->textUIPlateLeftCaption, info->textUIPlateRightCaption}) {
        caption->wordWrap = false;
        auto* outline = caption->gameObject()->AddComponent<Outline>();
        outline->effectColor = Theme::BLACK.WithAlpha(0.9f);
        outline->effectDistance = {3, -3};
    }
    // A card that can be held has its numbers in one column by its spine, their words
    // beside them, and its name on the spine (face units: the spine 12..96 across).
    info->boardLayout = {{-168, 278}, {168, 278}, {-168, 196}, {168, 196}, {200, 44}};
    info->handLayout = {{-86, 280}, {-86, 168}, {62, 280}, {62, 168}, {150, 44}, TextAlign::MiddleLeft};
    info->hasLayouts = true;
    Text* spine = UiKit::PlainLabel(info->cardImage->gameObject(), "CardSpine", {-196, 0}, {640, 80}, "", 72,
                                    FontFace::Display, Theme::BODY, TextAlign::MiddleRight);
    spine->wordWrap = false;
    spine->bestFit = true;
    spine->minFontSize = 48;
    spine->transform().localRotation = 90;
    spine->gameObject()->SetActive(false);
    info->textUISpine = spine;
    Image* plate = UiKit::BorderedPanel(popup, "DescPanel", {0, -390}, {940, 560});
    plate->raycastTarget = false;
    Text* desc = UiKit::PlainLabel(plate->gameObject(), "CardDesc", {0, 0}, {860, 500}, "", 44,
                                   FontFace::Body, Theme::BODY, TextAlign::UpperLeft);
    desc->bestFit = true;
    desc->minFontSize = 36;
    info->textUIDesc = desc;
    UiKit::PlainLabel(popup, "TapToClose", {0, -730}, {900, 50}, "Tap to close", 36, FontFace::Body,
                      Theme::MUTED, TextAlign::MiddleCenter);
    popup->SetActive(false);
    return info;
}

// The panel of a replay being fetched, over every screen: the dimmed screen, the player's
// name, a spinner or the failure's words, and one button that closes it.
ReplayWatch* BuildReplayWatch(GameObject* parent) {
    GameObject* layer = UiKit::Node(parent, "ReplayWatch", {0, 0}, Theme::CANVAS, {0, 0});
    auto* canvas = layer->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 40;
    auto* watch = layer->AddComponent<ReplayWatch>();
    Image* dim = UiKit::Rect(layer, "ReplayWatchPanel", Theme::CANVAS_CENTRE, Theme::CANVAS,
                             Theme::BLACK.WithAlpha(0.7f));
    GameObject* panel = dim->gameObject();
    watch->panel = panel;
    Image* plate = UiKit::BorderedPanel(panel, "ReplayWatchPlate", {0, 40}, {900, 700});
    plate->raycastTarget = false;
    GameObject* o = plate->gameObject();
    UiKit::Icon(o, "ReplayWatchIcon", {0, 250}, {110, 110}, "icons/watch", Theme::REWARD);
    watch->title = UiKit::PlainLabel(o, "ReplayWatchTitle", {0, 140}, {820, 100}, "WATCH THE RUN", 72,
                                     FontFace::Display);
    watch->title->bestFit = true;
    watch->title->minFontSize = 44;
    watch->title->wordWrap = false;
    watch->title->richText = false;
    watch->spinner = Spinner("ReplayWatchSpinner", o, {0, 20}, 50);
    watch->failedIcon =
        UiKit::Icon(o, "ReplayWatchFailed", {0, 20}, {96, 96}, "icons/close", Theme::RED)->gameObject();
    watch->message = UiKit::PlainLabel(o, "ReplayWatchMessage", {0, -110}, {800, 130}, "", 42, FontFace::Body,
                                       Theme::BODY, TextAlign::MiddleCenter);
    watch->message->bestFit = true;
    watch->message->minFontSize = 32;
    watch->message->richText = false;
    watch->back = UiKit::FlatButton(o, "ReplayWatchBack", {0, -260}, {360, 120}, "BACK");
    watch->backLabel = watch->back->gameObject()->GetComponentInChildren<Text>();
    watch->back->onClick.AddListener([watch] { watch->Close(); });
    SlideAnimator(panel, o, {0, 40}, [watch] { watch->Disable(); });
    watch->anim = panel->GetComponent<Animator>();
    panel->SetActive(false);
    return watch;
}

// Moves `o` to just after its sibling `siblingName`, so that the screen's own panels, built
// after that sibling, still cover it; it stays last when there is no such sibling.
void PlaceAfter(GameObject* o, const std::string& siblingName) {
    GameObject* parent = o ? o->parent() : nullptr;
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i)->name == siblingName && parent->GetChild(i) != o) {
            o->SetSiblingIndex(i + 1);
            return;
        }
}

} // namespace

WebService* BuildWebService(GameObject* parent, const std::string& overrideUrl, bool isOnline) {
    WebService* service = nullptr;
    GameObject::Instantiate(
        [&](GameObject* p) {
            GameObject* o = GameObject::Create("WebService", p);
            service = o->AddComponent<WebService>();
            service->isOnline = isOnline;
            service->uriOverride = overrideUrl;
            return o;
        },
        parent);
    return service;
}

CanvasInfo* BuildCanvasInfo(GameObject* parent) {
    CanvasInfo* result = nullptr;
    GameObject::Instantiate(
        [&](GameObject* p) {
            GameObject* layer = UiKit::Node(p, "CanvasInfo", {0, 0}, Theme::CANVAS, {0, 0});
            auto* canvas = layer->AddComponent<Canvas>();
            canvas->overrideSorting = true;
            canvas->sortingOrder = -1;
            result = layer->AddComponent<CanvasInfo>();
            Image* backdrop =
                UiKit::Rect(layer, "Backdrop", Theme::CANVAS_CENTRE, Theme::CANVAS, Theme::BACKDROP);
            backdrop->gameObject()->SetActive(false);
            result->background = backdrop->gameObject();
            result->cardInfo = BuildCardInfo(layer);
            result->leaderboard = BuildLeaderboard(layer, result);
            return layer;
        },
        parent);
    GameObject::Instantiate([](GameObject* p) { return BuildReplayWatch(p)->gameObject(); }, parent);
    return result;
}

UploadData* AttachUploadIndicator(GameObject* screen, Vec2 at) {
    UploadData* upload = nullptr;
    GameObject::Instantiate(
        [&](GameObject* p) {
            Image* disc = UiKit::Rect(p, "UploadData", at, {120, 120}, Theme::PANEL.WithAlpha(0.92f), 60);
            GameObject* o = disc->gameObject();
            Image* ring = UiKit::Rect(o, "UploadRing", {0, 0}, {120, 120}, Theme::BORDER, 60);
            ring->raycastTarget = false;
            UiKit::Rect(o, "UploadInner", {0, 0}, {108, 108}, Theme::PANEL, 54)->raycastTarget = false;
            upload = o->AddComponent<UploadData>();
            upload->uploadInProgress = "Sending your run to the leaderboard...";
            upload->uploadSuccess = "Your run is on the leaderboard.";
            upload->uploadFailed = "Couldn't reach the leaderboard. We'll try again next time.";
            upload->uploadHalted = "The leaderboard keeps your best run.";
            upload->uploading = Spinner("Uploading", o, {0, 0}, 34);
            upload->success =
                UiKit::Icon(o, "Success", {0, 0}, {76, 76}, "fx/check_mark", Theme::SUCCESS)->gameObject();
            upload->failed =
                UiKit::Icon(o, "Failed", {0, 0}, {64, 64}, "icons/close", Theme::RED)->gameObject();
            upload->halted =
                UiKit::Icon(o, "Halted", {0, 0}, {70, 70}, "icons/leaderboard", Theme::REWARD)->gameObject();
            // The bubble opens to the left of the indicator, under it.
            Image* bubble = UiKit::BorderedPanel(o, "UploadInfo", {-300, -150}, {680, 190});
            bubble->raycastTarget = false;
            Text* text = UiKit::PlainLabel(bubble->gameObject(), "UploadInfoText", {0, 0}, {630, 160}, "", 38,
                                           FontFace::Body, Theme::BODY, TextAlign::MiddleLeft);
            text->bestFit = true;
            text->minFontSize = 30;
            upload->uploadInfoText = text;
            upload->uploadInfoPanel = bubble->gameObject();
            upload->uploadInfoPanel->SetActive(false);
            return o;
        },
        screen);
    return upload;
}

Button* AttachLeaderboardButton(GameObject* screen, Vec2 at) {
    Image* disc = UiKit::Rect(screen, "LeaderboardButton", at, {120, 120}, Theme::BORDER, 60);
    UiKit::Rect(disc->gameObject(), "LeaderboardButtonInner", {0, 0}, {108, 108}, Theme::PANEL, 54)
        ->raycastTarget = false;
    UiKit::Icon(disc->gameObject(), "LeaderboardButtonIcon", {0, 0}, {72, 72}, "icons/leaderboard",
                Theme::REWARD);
    auto* button = disc->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([] {
        if (CanvasInfo::Instance) CanvasInfo::Instance->ToggleLeaderboard();
    });
    return button;
}

UploadData* AttachToMap(GameObject* mapScreen) {
    Button* button = AttachLeaderboardButton(mapScreen, {820, 1580});
    UploadData* upload = AttachUploadIndicator(mapScreen, {970, 1580});
    // Under the map's own panels (loadout, raid, pin information), over its header.
    PlaceAfter(button->gameObject(), "Header");
    PlaceAfter(upload->gameObject(), "LeaderboardButton");
    return upload;
}

Button* AttachToTitle(GameObject* titleScreen) {
    Button* button = AttachLeaderboardButton(titleScreen, {970, 1700});
    // Under the title's name entry and notes.
    PlaceAfter(button->gameObject(), "Tagline");
    return button;
}

} // namespace talom::game::OnlineUi
