/*
 * Builds the online layer in code: the leaderboard with its player card, the card popup, the
 * replay panel, the upload indicator and the buttons that open the leaderboard. Small helpers make
 * boxes, images, labels and buttons. The larger builders assemble them, store pointers in the
 * components' fields and bind the taps. BuildCanvasInfo makes the layer that the leaderboard
 * buttons later find through CanvasInfo::Instance. Panels start hidden, and those that slide are
 * switched off by their own animator's closing event. The Attach functions add the indicator and
 * buttons to a screen and, for the map and title, set their draw order.
 */
#include "game/scene/SceneBuilderOnline.h"

#include "game/scene/DimWhenDisabled.h"
#include "game/scene/RowStack.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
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

namespace talom::app::OnlineUi {

using namespace talom::engine;
using namespace talom::game;

namespace {

// The palette for the whole layer; kBody is also the default colour of Label.
const Colour kBody = Colour::FromHex(0xE8E4DC);
const Colour kMuted = Colour::FromHex(0x9AA1A8);
// Opaque: the layer sits over busy screens whose buttons must not show through.
const Colour kPanel = Colour::FromHex(0x1D2227);
const Colour kBorder = Colour::FromHex(0x3A434C);
const Colour kRow = Colour::FromHex(0x262C32);
const Colour kSlab = Colour::FromHex(0x2E363E);
const Colour kYellow = Colour::FromHex(0xF2C94C);
const Colour kRed = Colour::FromHex(0xD94848);
const Colour kGreen = Colour::FromHex(0x4CC16B);
const Colour kBlue = Colour::FromHex(0x19A8DB);

// The position is measured from the parent's pivot. Most boxes are centred, so children use
// offsets from the middle; the full-screen layers pass {0, 0} instead, which makes {540, 960} the
// centre of their 1080 by 1920.
GameObject* Box(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().localPosition = Vec3(pos);
    o->transform().sizeDelta = size;
    o->transform().pivot = pivot;
    return o;
}

// The image keeps its default of taking taps, so callers turn raycastTarget off on parts that are
// only decoration and would otherwise catch a tap meant for what lies behind.
Image* Rect(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Colour colour,
            float radius = 0) {
    auto* img = Box(name, parent, pos, size)->AddComponent<Image>();
    img->color = colour;
    img->cornerRadius = radius;
    return img;
}

// The size is a box to fit into, since the picture keeps its own proportions. It takes no taps, so
// an icon on a button doesn't block the button.
Image* Sprite(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& sprite,
              Colour colour = Colour::White()) {
    Image* img = Rect(name, parent, pos, size, colour);
    img->sprite = sprite;
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

Text* Label(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& s,
            float fontSize, FontFace face = FontFace::Body, TextAlign align = TextAlign::MiddleCenter,
            Colour colour = kBody) {
    auto* t = Box(name, parent, pos, size)->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->font = face;
    t->alignment = align;
    t->color = colour;
    return t;
}

// A panel with the palette's border: the border slab with the panel inset by 4.
Image* Panel(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    // Returns the border, not the inner plate, so contents become children of the border and,
    // being added after the inner plate, draw over it. A 900 by 1180 panel has an inner plate of
    // 892 by 1172, and the corner radius drops from 24 to 20 to keep the border even round the
    // corners.
    Image* border = Rect(name, parent, pos, size, kBorder, 24);
    Image* inner = Rect(name + "Inner", border->gameObject(), {0, 0}, size - Vec2{8, 8}, kPanel, 20);
    inner->raycastTarget = false;
    return border;
}

// A flat button slab with a caption in the display face (or an icon when `icon` is set).
Button* SlabButton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                   const std::string& caption, const std::string& icon = "") {
    Image* slab = Rect(name, parent, pos, size, kSlab, 20);
    auto* button = slab->gameObject()->AddComponent<Button>();
    // The whole slab fades while unusable (the dimmer drives the group's alpha).
    button->disabledColor = Colour::White();
    // The group goes on together with the dimmer, which needs it: the dimmer changes the group's
    // alpha, and that fades the slab with its icon or caption.
    slab->gameObject()->AddComponent<CanvasGroup>();
    slab->gameObject()->AddComponent<DimWhenDisabled>();
    // An icon replaces the caption altogether. It takes 0.6 of the slab's height, so a 130 high
    // button gets a 78 unit icon.
    if (!icon.empty())
        Sprite(name + "Icon", slab->gameObject(), {0, 0}, {size.y * 0.6f, size.y * 0.6f}, icon, kBody);
    else
        Label(name + "Label", slab->gameObject(), {0, 4}, size, caption, 64, FontFace::Display);
    return button;
}

// Eight dots on a ring that ImageLoading turns: the loading image.
GameObject* Spinner(const std::string& name, GameObject* parent, Vec2 pos, float radius) {
    // The box is 30 wider than the ring's diameter so that the dots fit. At radius 60 it is 150
    // across, and the largest dot, 24.5 wide, reaches 72.25 from the centre.
    GameObject* spin = Box(name, parent, pos, {radius * 2 + 30, radius * 2 + 30});
    spin->AddComponent<ImageLoading>();
    for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees starting at the right. From the first dot to the last the size grows
        // from 14 to 24.5 and the alpha from 0.25 to 0.88, which gives the ring a tail and makes
        // its turning visible.
        const float a = static_cast<float>(i) * 3.14159265f / 4.f;
        const float dot = 14.f + static_cast<float>(i) * 1.5f;
        Image* d =
            Rect("Dot" + std::to_string(i), spin, {radius * std::cos(a), radius * std::sin(a)}, {dot, dot},
                 Colour(kBody.r, kBody.g, kBody.b, 0.25f + 0.09f * static_cast<float>(i)), dot / 2);
        d->raycastTarget = false;
    }
    return spin;
}

// An animator on `owner` that slides `panel` up from below the screen as it opens; "SlideOut"
// drops it and calls `onOut`.
void SlideAnimator(GameObject* owner, GameObject* panel, Vec2 shown, std::function<void()> onOut) {
    // The animator is on the owner and moves only the panel, so a dimmed backdrop on the owner
    // stays still while the card slides over it.
    auto* anim = owner->AddComponent<Animator>();
    // 1900 is nearly the full 1920 screen height: a card shown at y 40 starts from -1860, well out
    // of view.
    const Vec2 below{shown.x, shown.y - 1900};
    anim->AddState(Animator::Slide("SlideIn", panel, below, shown, 0.3f, Ease::CubicOut));
    AnimatorState out = Animator::Slide("SlideOut", panel, shown, below, 0.25f, Ease::CubicIn);
    // The event is at 0.25, the slide's own length, so the callback runs once the panel is down.
    // Callers use it to disable the panel; a shorter time would cut the slide off. Keep the two
    // numbers equal.
    out.events.emplace_back(0.25f, std::move(onOut));
    anim->AddState(std::move(out));
    // Opening needs no call of its own beyond showing the owner, as SlideIn is the state the
    // animator starts with.
    anim->defaultState = "SlideIn";
}

// One leaderboard row: the rank in the display face and the player's name.
GameObject* LeaderboardRow(GameObject* parent) {
    // Built at the origin, since the RowStack on the list places the rows. The 96 height matches
    // that stack's rowHeight and has to change with it.
    Image* slab = Rect("Entry", parent, {0, 0}, {900, 96}, kRow, 16);
    auto* entry = slab->gameObject()->AddComponent<LeaderboardEntry>();
    entry->rank = Label("Rank", slab->gameObject(), {-330, 2}, {180, 96}, "#", 60, FontFace::Display,
                        TextAlign::MiddleLeft, kYellow);
    // Another player's name is shown exactly as typed (no markup), shrunk to fit and, if
    // still too long, clipped short of the (i) icon.
    GameObject* clip =
        Rect("UserNameClip", slab->gameObject(), {10, 0}, {500, 96}, Colour(0, 0, 0, 0))->gameObject();
    clip->GetComponent<Image>()->raycastTarget = false;
    clip->AddComponent<RectMask>();
    entry->userName =
        Label("UserName", clip, {0, 0}, {500, 96}, "", 44, FontFace::Body, TextAlign::MiddleLeft, kBody);
    entry->userName->richText = false;
    entry->userName->wordWrap = false;
    // A long name shrinks from 44 down to 36 and no further; past that the mask cuts it. Without
    // wrapping it stays on one line.
    entry->userName->bestFit = true;
    entry->userName->minFontSize = 36;
    entry->verifiedMark =
        Sprite("Verified", slab->gameObject(), {325, 0}, {72, 72}, "icons/verified")->gameObject();
    entry->verifiedMark->SetActive(false);
    Sprite("More", slab->gameObject(), {410, 0}, {44, 44}, "icons/info", kMuted);
    return slab->gameObject();
}

// A player's detail card over the list, with the list dimmed behind it; a tap anywhere
// slides it away.
UserInfo* BuildUserInfo(GameObject* panel) {
    // The size is the leaderboard's 1000 by 1640 less the 4 unit border on each side, and the
    // corner radius matches the inner plate's, so the dimming covers the inner plate exactly.
    Image* dim = Rect("UserInfo", panel, {0, 0}, {992, 1632}, Colour(0, 0, 0, 0.55f), 20);
    GameObject* holder = dim->gameObject();
    auto* info = holder->AddComponent<UserInfo>();
    // The button is on the full-size holder, and the card above takes no taps, so a tap on the
    // card or its close icon lands here too. Only the watch button has an action of its own.
    holder->AddComponent<Button>()->onClick.AddListener([info] { info->Hide(); });
    Image* card = Panel("UserInfoCard", holder, {0, 40}, {900, 1180});
    card->raycastTarget = false;
    GameObject* o = card->gameObject();
    Sprite("UserInfoClose", o, {390, 530}, {72, 72}, "icons/close", kMuted);
    Sprite("UserInfoIcon", o, {0, 470}, {120, 120}, "icons/leaderboard", kYellow);
    info->name = Label("Name", o, {0, 350}, {820, 110}, "", 76, FontFace::Display);
    info->name->bestFit = true;
    info->name->minFontSize = 44;
    info->name->richText = false;
    info->name->wordWrap = false;
    // Verified: the mark and its words; otherwise why not, in the service's words.
    info->verifiedMark = Box("VerifiedRun", o, {0, 258}, {820, 80});
    Sprite("VerifiedRunIcon", info->verifiedMark, {-150, 0}, {76, 76}, "icons/verified");
    Label("VerifiedRunLabel", info->verifiedMark, {50, 2}, {300, 80}, "VERIFIED RUN", 52, FontFace::Display,
          TextAlign::MiddleLeft, kGreen);
    info->verifyReason = Label("VerifyReason", o, {0, 258}, {820, 100}, "", 38, FontFace::Body,
                               TextAlign::MiddleCenter, kMuted);
    info->verifyReason->bestFit = true;
    info->verifyReason->minFontSize = 30;
    info->verifyReason->richText = false;
    Rect("Rule", o, {0, 190}, {780, 4}, kBorder)->raycastTarget = false;
    // The left edge of the detail lines, equal to the left end of the 780 wide rule above them.
    const float left = -390;
    auto line = [&](const std::string& name, const std::string& icon, Colour tint, float y) {
        Sprite(name + "Icon", o, {left + 36, y}, {60, 60}, icon, tint);
        // The label is centred at 50 and 700 wide, so its text begins at -300, just right of the
        // icon, which ends at -324.
        Text* t =
            Label(name, o, {left + 90 + 350, y}, {700, 80}, "", 44, FontFace::Body, TextAlign::MiddleLeft);
        t->bestFit = true;
        t->minFontSize = 36;
        t->wordWrap = false;
        t->richText = false; // the service's text, shown as it came
        return t;
    };
    info->days = line("Days", "icons/day", kYellow, 110);
    info->zombies = line("Zombies", "icons/zombies_killed", kRed, 10);
    info->mapName = line("MapName", "map/pin", kBody, -90);
    info->levelName = line("LevelName", "map/pin_cleared", kBody, -190);
    info->lastActive =
        Label("LastActive", o, {0, -290}, {820, 60}, "", 36, FontFace::Body, TextAlign::MiddleCenter, kMuted);
    Image* watch = Rect("WatchRun", o, {0, -440}, {440, 140}, Colour::FromHex(0x2E5A3A), 24);
    info->watch = watch->gameObject()->AddComponent<Button>();
    info->watch->onClick.AddListener([info] { info->WatchRun(); });
    Sprite("WatchRunIcon", watch->gameObject(), {-120, 0}, {84, 84}, "icons/watch", kBody);
    Label("WatchRunLabel", watch->gameObject(), {40, 4}, {240, 140}, "WATCH", 64, FontFace::Display);
    // Hidden until it is known that there is a run to watch.
    watch->gameObject()->SetActive(false);
    // The holder owns the animator and the card is what moves. Hide starts the closing on a tap,
    // and Disable runs when the card is down.
    SlideAnimator(holder, o, {0, 40}, [info] { info->Disable(); });
    holder->SetActive(false);
    return info;
}

Leaderboard* BuildLeaderboard(GameObject* layer, CanvasInfo* canvasInfo) {
    Image* frame = Panel("Leaderboard", layer, {540, 930}, {1000, 1640});
    GameObject* panel = frame->gameObject();
    auto* board = panel->AddComponent<Leaderboard>();

    Sprite("TitleIcon", panel, {-300, 718}, {96, 96}, "icons/leaderboard", kYellow);
    Text* title = Label("Title", panel, {30, 714}, {560, 110}, "LEADERBOARD", 84, FontFace::Display);
    title->gameObject()->AddComponent<Outline>()->effectColor = Colour(0, 0, 0, 0.7f);
    Image* closeDisc = Rect("Close", panel, {410, 718}, {112, 112}, kSlab, 56);
    // Closing goes through CanvasInfo, the same toggle the opening buttons use, and not through
    // the board alone.
    closeDisc->gameObject()->AddComponent<Button>()->onClick.AddListener(
        [canvasInfo] { canvasInfo->ToggleLeaderboard(); });
    Sprite("CloseIcon", closeDisc->gameObject(), {0, 0}, {64, 64}, "icons/close", kBody);

    Label("RankHeading", panel, {-330, 626}, {180, 50}, "RANK", 40, FontFace::Display, TextAlign::MiddleLeft,
          kMuted);
    Label("NameHeading", panel, {-40, 626}, {400, 50}, "SURVIVOR", 40, FontFace::Display,
          TextAlign::MiddleLeft, kMuted);

    // "VERIFIED ONLY": a switch that lists only the runs the service played again.
    Image* filter = Rect("VerifiedOnly", panel, {285, 626}, {350, 72}, kSlab, 36);
    board->verifiedOnlyButton = filter->gameObject()->AddComponent<Button>();
    board->verifiedOnlyButton->onClick.AddListener([board] { board->ToggleVerifiedOnly(); });
    Rect("VerifiedOnlyBox", filter->gameObject(), {-140, 0}, {48, 48}, kBorder, 10)->raycastTarget = false;
    Label("VerifiedOnlyLabel", filter->gameObject(), {36, 2}, {280, 76}, "VERIFIED ONLY", 40,
          FontFace::Display, TextAlign::MiddleLeft, kBody);
    // The switched-on look is a second set of parts laid exactly over the switched-off ones,
    // hiding them while it is active. Its images take no taps, so the press still reaches the
    // filter's button underneath.
    board->verifiedOnlyOn = Box("VerifiedOnlyOn", filter->gameObject(), {0, 0}, {350, 72});
    Image* ring = Rect("VerifiedOnlyRing", board->verifiedOnlyOn, {0, 0}, {350, 72}, kGreen, 36);
    ring->raycastTarget = false;
    // Slightly smaller than the green shape below it, 342 by 64 against 350 by 72, which leaves a
    // 4 unit green edge. It also covers the grey label and box of the off state.
    Rect("VerifiedOnlyRingInner", board->verifiedOnlyOn, {0, 0}, {342, 64}, kSlab, 32)->raycastTarget = false;
    Rect("VerifiedOnlyTick", board->verifiedOnlyOn, {-140, 0}, {48, 48}, kGreen, 10)->raycastTarget = false;
    Sprite("VerifiedOnlyTickIcon", board->verifiedOnlyOn, {-140, 0}, {40, 40}, "fx/check_mark", kPanel);
    Label("VerifiedOnlyOnLabel", board->verifiedOnlyOn, {36, 2}, {280, 76}, "VERIFIED ONLY", 40,
          FontFace::Display, TextAlign::MiddleLeft, kGreen);
    board->verifiedOnlyOn->SetActive(false);

    // The rows, seen through a masked window that scrolls when a page is longer than it.
    GameObject* view = Box("Rows", panel, {0, 60}, {920, 1040});
    Image* hit = view->AddComponent<Image>();
    // Almost invisible, but it gives the window a surface that can be dragged in the gaps between
    // rows.
    hit->color = Colour(0, 0, 0, 0.01f);
    view->AddComponent<RectMask>();
    // The pivot is at the top and y 520 is half the window's 1040, so the list hangs from the
    // window's upper edge. Ten rows take 10 x 96 + 9 x 8 = 1032 and fit; an eleventh makes it 1136
    // and the list scrolls.
    GameObject* content = Box("RowList", view, {0, 520}, {920, 0}, {0.5f, 1});
    auto* stack = content->AddComponent<RowStack>();
    stack->rowHeight = 96;
    stack->spacing = 8;
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->viewport = view;

    // Called for each row the board needs, with the list as parent.
    board->goLeaderboardEntry = [](GameObject* parent) { return LeaderboardRow(parent); };
    board->leaderboardPanel = content;
    // The spinner sits in the middle of the rows' window, at the same point as the message below,
    // so the two aren't meant to show together.
    board->loadingIndicator = Spinner("Loading", panel, {0, 60}, 60);
    board->loadingIndicator->SetActive(false);

    Text* message = Label("QueryMessage", panel, {0, 60}, {820, 300}, "", 48, FontFace::Body,
                          TextAlign::MiddleCenter, kMuted);
    auto* query = message->gameObject()->AddComponent<QueryMessage>();
    query->message = message;
    query->noRecords = "No survivors on this page.";
    query->error = "The leaderboard can't be reached right now. Check your connection and try again.";
    // Starts with the words for an empty page; the component also holds the words for a failed
    // query.
    message->text = query->noRecords;
    message->gameObject()->SetActive(false);
    board->queryMessage = query;

    board->heading = title;
    board->textPage = Label("Page", panel, {0, -560}, {600, 80}, "Page 1", 64, FontFace::Display);
    // Four buttons 210 wide with centres 230 apart, which leaves 20 between them and spans -450 to
    // 450.
    board->prev = SlabButton("Prev", panel, {-345, -700}, {210, 130}, "<");
    board->home = SlabButton("Home", panel, {-115, -700}, {210, 130}, "", "icons/home");
    board->you = SlabButton("You", panel, {115, -700}, {210, 130}, "YOU");
    board->next = SlabButton("Next", panel, {345, -700}, {210, 130}, ">");
    board->prev->onClick.AddListener([board] { board->PrevPage(); });
    board->next->onClick.AddListener([board] { board->NextPage(); });
    board->home->onClick.AddListener([board] { board->Reset(); });
    board->you->onClick.AddListener([board] { board->You(); });
    // The buttons start disabled and wait for the board to enable them. This comes after their
    // fields are filled, so that there is something to disable.
    board->EnableButtons(false);

    // Built last so that the player card draws over the rows and the page buttons.
    board->userInfo = BuildUserInfo(panel);
    panel->SetActive(false);
    return board;
}

// The card popup: picture, name and the description in a plate below.
CardInfo* BuildCardInfo(GameObject* layer) {
    GameObject* popup = Box("CardInfo", layer, {540, 960}, {1080, 1920});
    Image* hit = popup->AddComponent<Image>();
    hit->color = Colour(0, 0, 0, 0.01f); // a tap anywhere closes it
    auto* info = popup->AddComponent<CardInfo>();
    info->cardImage = Sprite("CardImage", popup, {0, 300}, {500, 700}, "cards/back");
    // The name sits on the face's own name panel (y 566..682 of the 700 high face).
    Text* name =
        Label("CardName", info->cardImage->gameObject(), {0, -274}, {440, 100}, "", 44, FontFace::BodyBold);
    name->bestFit = true;
    name->minFontSize = 30;
    name->wordWrap = false;
    info->textUIName = name;
    // The plates' numbers (128 x 104 plates, 18 in from the face's top corners).
    info->textUIPlateLeft = Label("CardPlateLeft", info->cardImage->gameObject(), {-168, 278}, {128, 104}, "",
                                  72, FontFace::Display);
    info->textUIPlateRight = Label("CardPlateRight", info->cardImage->gameObject(), {168, 278}, {128, 104},
                                   "", 72, FontFace::Display);
    // What each number is, in words, just under its plate.
    info->textUIPlateLeftCaption = Label("CardPlateLeftCaption", info->cardImage->gameObject(), {-168, 196},
                                         {200, 44}, "", 36, FontFace::Display);
    info->textUIPlateRightCaption = Label("CardPlateRightCaption", info->cardImage->gameObject(), {168, 196},
                                          {200, 44}, "", 36, FontFace::Display);
    for (Text* caption : {info->textUIPlateLeftCaption, info->textUIPlateRightCaption}) {
        caption->wordWrap = false;
        auto* outline = caption->gameObject()->AddComponent<Outline>();
        outline->effectColor = Colour(0, 0, 0, 0.9f);
        outline->effectDistance = {3, -3};
    }
    // A card that can be held has its numbers in one column by its spine, their words
    // beside them, and its name on the spine (face units: the spine 12..96 across).
    info->boardLayout = {{-168, 278}, {168, 278}, {-168, 196}, {168, 196}, {200, 44}};
    // Both numbers are at x -86, one above the other. A 128 wide number ends at -22 and its 150
    // wide caption starts at -13, so the pairs don't overlap.
    info->handLayout = {{-86, 280}, {-86, 168}, {62, 280}, {62, 168}, {150, 44}, TextAlign::MiddleLeft};
    info->hasLayouts = true;
    // Turned by 90 degrees, so its 640 width runs along the 700 high face. The x of -196 is 54 in
    // from the left edge, the middle of the spine's 12 to 96.
    Text* spine = Label("CardSpine", info->cardImage->gameObject(), {-196, 0}, {640, 80}, "", 72,
                        FontFace::Display, TextAlign::MiddleRight);
    spine->wordWrap = false;
    spine->bestFit = true;
    spine->minFontSize = 48;
    spine->transform().localRotation = 90;
    spine->gameObject()->SetActive(false);
    info->textUISpine = spine;
    Image* plate = Panel("DescPanel", popup, {0, -390}, {940, 560});
    // The tap has to pass through to the popup behind, which is what closes it.
    plate->raycastTarget = false;
    Text* desc = Label("CardDesc", plate->gameObject(), {0, 0}, {860, 500}, "", 44, FontFace::Body,
                       TextAlign::UpperLeft, kBody);
    desc->bestFit = true;
    desc->minFontSize = 36;
    info->textUIDesc = desc;
    Label("TapToClose", popup, {0, -730}, {900, 50}, "Tap to close", 36, FontFace::Body,
          TextAlign::MiddleCenter, kMuted);
    popup->SetActive(false);
    return info;
}

// The panel of a replay being fetched, over every screen: the dimmed screen, the player's
// name, a spinner or the failure's words, and one button that closes it.
ReplayWatch* BuildReplayWatch(GameObject* parent) {
    // The layer itself stays active and only the panel inside is hidden, so the ReplayWatch
    // component keeps living on an active object between uses.
    GameObject* layer = Box("ReplayWatch", parent, {0, 0}, {1080, 1920}, {0, 0});
    auto* canvas = layer->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 40;
    auto* watch = layer->AddComponent<ReplayWatch>();
    // The dim keeps taking taps but has no action, so the screens below can't be pressed and only
    // the back button closes the panel.
    Image* dim = Rect("ReplayWatchPanel", layer, {540, 960}, {1080, 1920}, Colour(0, 0, 0, 0.7f));
    GameObject* panel = dim->gameObject();
    watch->panel = panel;
    Image* plate = Panel("ReplayWatchPlate", panel, {0, 40}, {900, 700});
    plate->raycastTarget = false;
    GameObject* o = plate->gameObject();
    Sprite("ReplayWatchIcon", o, {0, 250}, {110, 110}, "icons/watch", kYellow);
    watch->title = Label("ReplayWatchTitle", o, {0, 140}, {820, 100}, "WATCH THE RUN", 72, FontFace::Display);
    watch->title->bestFit = true;
    watch->title->minFontSize = 44;
    watch->title->wordWrap = false;
    watch->title->richText = false;
    watch->spinner = Spinner("ReplayWatchSpinner", o, {0, 20}, 50);
    // In the same place as the spinner: one stands for fetching, the other for failure, and
    // ReplayWatch has to show one at a time.
    watch->failedIcon = Sprite("ReplayWatchFailed", o, {0, 20}, {96, 96}, "icons/close", kRed)->gameObject();
    watch->message = Label("ReplayWatchMessage", o, {0, -110}, {800, 130}, "", 42, FontFace::Body,
                           TextAlign::MiddleCenter, kBody);
    watch->message->bestFit = true;
    watch->message->minFontSize = 32;
    watch->message->richText = false;
    watch->back = SlabButton("ReplayWatchBack", o, {0, -260}, {360, 120}, "BACK");
    // SlabButton returns only the button, so its caption is looked up among the children. That
    // works because this button was given words; one with an icon has no Text.
    watch->backLabel = watch->back->gameObject()->GetComponentInChildren<Text>();
    watch->back->onClick.AddListener([watch] { watch->Close(); });
    SlideAnimator(panel, o, {0, 40}, [watch] { watch->Disable(); });
    // SlideAnimator is what adds the animator to the panel, so this lookup has to follow it.
    watch->anim = panel->GetComponent<Animator>();
    panel->SetActive(false);
    return watch;
}

// Moves `o` to just after its sibling `siblingName`, so that the screen's own panels, built
// after that sibling, still cover it; it stays last when there is no such sibling.
void PlaceAfter(GameObject* o, const std::string& siblingName) {
    // A null object or one without a parent is left alone.
    GameObject* parent = o ? o->parent() : nullptr;
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i)->name == siblingName && parent->GetChild(i) != o) {
            // Expects the object to come after the sibling, as one just added does. With "Header"
            // at 0 and two panels at 1 and 2, an object at 3 moves to 1 and the panels shift up to
            // 2 and 3. The first match ends the search, as the order of the children has now
            // changed.
            o->SetSiblingIndex(i + 1);
            return;
        }
}

} // namespace

// The builder passed to Instantiate captures the local by reference and fills it, so the pointer
// is set by the time it is returned. The online flag and the address override are set inside the
// builder, before it hands the object back.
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
            GameObject* layer = Box("CanvasInfo", p, {0, 0}, {1080, 1920}, {0, 0});
            auto* canvas = layer->AddComponent<Canvas>();
            canvas->overrideSorting = true;
            canvas->sortingOrder = -1;
            // Set before the leaderboard is built, because its close button keeps this pointer.
            result = layer->AddComponent<CanvasInfo>();
            // The first child, so the popup and the leaderboard that follow draw over it.
            Image* backdrop = Rect("Backdrop", layer, {540, 960}, {1080, 1920}, Colour(0, 0, 0, 0.55f));
            backdrop->gameObject()->SetActive(false);
            result->background = backdrop->gameObject();
            result->cardInfo = BuildCardInfo(layer);
            result->leaderboard = BuildLeaderboard(layer, result);
            return layer;
        },
        parent);
    // A separate object beside the layer rather than inside it, with its own canvas at order 40
    // against the layer's -1, so it can cover other screens. The caller gets no pointer to it.
    GameObject::Instantiate([](GameObject* p) { return BuildReplayWatch(p)->gameObject(); }, parent);
    return result;
}

UploadData* AttachUploadIndicator(GameObject* screen, Vec2 at) {
    UploadData* upload = nullptr;
    GameObject::Instantiate(
        [&](GameObject* p) {
            Image* disc = Rect("UploadData", p, at, {120, 120}, Colour::FromHex(0x1D2227, 0.92f), 60);
            GameObject* o = disc->gameObject();
            Image* ring = Rect("UploadRing", o, {0, 0}, {120, 120}, kBorder, 60);
            ring->raycastTarget = false;
            // The 108 disc over the 120 one leaves a ring 6 wide.
            Rect("UploadInner", o, {0, 0}, {108, 108}, Colour::FromHex(0x1D2227), 54)->raycastTarget = false;
            upload = o->AddComponent<UploadData>();
            upload->uploadInProgress = "Sending your run to the leaderboard...";
            upload->uploadSuccess = "Your run is on the leaderboard.";
            upload->uploadFailed = "Couldn't reach the leaderboard. We'll try again next time.";
            upload->uploadHalted = "The leaderboard keeps your best run.";
            // The four state pictures are stacked on the disc's centre and none is hidden here;
            // UploadData holds a pointer to each so that it can pick one.
            upload->uploading = Spinner("Uploading", o, {0, 0}, 34);
            upload->success = Sprite("Success", o, {0, 0}, {76, 76}, "fx/check_mark", kGreen)->gameObject();
            upload->failed = Sprite("Failed", o, {0, 0}, {64, 64}, "icons/close", kRed)->gameObject();
            upload->halted =
                Sprite("Halted", o, {0, 0}, {70, 70}, "icons/leaderboard", kYellow)->gameObject();
            // The bubble opens to the left of the indicator, under it.
            Image* bubble = Panel("UploadInfo", o, {-300, -150}, {680, 190});
            bubble->raycastTarget = false;
            Text* text = Label("UploadInfoText", bubble->gameObject(), {0, 0}, {630, 160}, "", 38,
                               FontFace::Body, TextAlign::MiddleLeft);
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
    Image* disc = Rect("LeaderboardButton", screen, at, {120, 120}, kBorder, 60);
    Rect("LeaderboardButtonInner", disc->gameObject(), {0, 0}, {108, 108}, Colour::FromHex(0x1D2227), 54)
        ->raycastTarget = false;
    Sprite("LeaderboardButtonIcon", disc->gameObject(), {0, 0}, {72, 72}, "icons/leaderboard", kYellow);
    auto* button = disc->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([] {
        // The layer is looked up at the tap, not when the button is built, so the button may be
        // made first. With no layer the tap does nothing.
        if (CanvasInfo::Instance) CanvasInfo::Instance->ToggleLeaderboard();
    });
    return button;
}

UploadData* AttachToMap(GameObject* mapScreen) {
    Button* button = AttachLeaderboardButton(mapScreen, {820, 1580});
    // The discs are 120 wide and 150 apart, so a gap of 30 stays between them.
    UploadData* upload = AttachUploadIndicator(mapScreen, {970, 1580});
    // Under the map's own panels (loadout, raid, pin information), over its header.
    PlaceAfter(button->gameObject(), "Header");
    // Must follow the line above: the indicator is placed by the button's position, and the button
    // has to be in its final place first. The order becomes header, button, indicator.
    PlaceAfter(upload->gameObject(), "LeaderboardButton");
    return upload;
}

Button* AttachToTitle(GameObject* titleScreen) {
    Button* button = AttachLeaderboardButton(titleScreen, {970, 1700});
    // Under the title's name entry and notes.
    PlaceAfter(button->gameObject(), "Tagline");
    return button;
}

} // namespace talom::app::OnlineUi
