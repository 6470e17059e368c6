#include "game/scene/CardViewTemplate.h"

#include "engine/audio/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiKit.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/HandInfo.h"
#include "game/encounter/SearchInfo.h"
#include "game/presentation/CardAudio.h"
#include "game/presentation/CardEffects.h"
#include "game/presentation/Impact.h"
#include "game/presentation/Shaker.h"

namespace talom::game {

using namespace engine;

namespace {

constexpr float W = CardViewTemplate::WIDTH;
constexpr float H = CardViewTemplate::HEIGHT;
// The number plates of the card art, in the top corners.
constexpr Vec2 LEFT_PLATE{-94, 157};
constexpr Vec2 RIGHT_PLATE{94, 157};
constexpr Vec2 PLATE{72, 58};
// A card the player can hold shows only its left strip in the fan, so it keeps its numbers
// in one column there (damage above uses) and its name on a spine down its left edge.
constexpr Vec2 VALUE_PLATE{-48, 157};
constexpr Vec2 USES_PLATE{-48, 94};
// The spine's label, from the name panel's centre: along the part of the spine the fan
// leaves on screen (the outer cards of a full fan lean their lower corners under the
// screen's edge), read from the bottom up.
constexpr Vec2 SPINE{-110, 219};
constexpr Vec2 SPINE_BOX{240, 60};

AudioSource* Source(GameObject* audio, const std::string& clip) {
    auto* s = audio->AddComponent<AudioSource>();
    s->clip.name = clip;
    return s;
}

void BuildSounds(GameObject* view, CardAudio* cardAudio) {
    GameObject* audio = UiKit::Node(view, "Audio", {0, 0}, {0, 0});
    cardAudio->custom1 = Source(audio, "");
    cardAudio->custom2 = Source(audio, "");
    cardAudio->custom3 = Source(audio, "");
    cardAudio->flip = Source(audio, "sfx/card_flip");
    cardAudio->pointerDown = Source(audio, "sfx/card_pointer_down");
    cardAudio->pointerUp = Source(audio, "sfx/card_pointer_up");
    cardAudio->buy = Source(audio, "sfx/card_buy");
    cardAudio->search = Source(audio, "sfx/card_search");
    cardAudio->draw = Source(audio, "sfx/card_draw");
    cardAudio->locked = Source(audio, "sfx/card_locked");
    cardAudio->unlocked = Source(audio, "sfx/card_unlocked");
}

Impact* BuildImpact(GameObject* view) {
    Image* bg = UiKit::Picture(view, "Impact", {0, 10}, {250, 250}, "fx/impact_bg", Theme::BLACK);
    GameObject* o = bg->gameObject();
    auto* shaker = o->AddComponent<Shaker>();
    shaker->speed = 60;
    shaker->amount = 6;
    shaker->duration = 0.5f;
    shaker->dontAutoDestroy = true;
    Image* melee = UiKit::Picture(o, "Melee", {0, 0}, {230, 230}, "fx/impact_melee");
    Image* range = UiKit::Picture(o, "Range", {0, 0}, {200, 200}, "fx/impact_ranged");
    for (Image* i : {melee, range}) {
        auto* outline = i->gameObject()->AddComponent<Outline>();
        outline->effectDistance = {4, -4};
    }
    auto* impact = o->AddComponent<Impact>();
    impact->melee = melee;
    impact->range = range;
    impact->primaryColor = Theme::REWARD;
    impact->outlineColor = Theme::EMBER;
    o->SetActive(false);
    return impact;
}

} // namespace

GameObject* CardViewTemplate::Build(GameObject* parent) {
    GameObject* view = UiKit::Node(parent, "Card", {0, 0}, {W, H});
    auto* canvas = view->AddComponent<Canvas>();
    canvas->receivesRaycasts = true;
    auto* own = view->AddComponent<Image>();
    own->color = Theme::INVISIBLE;
    own->raycastTarget = false;

    // The picture layers and the name panel (Card finds them by these names).
    Image* background = UiKit::Picture(view, "Background", {0, 0}, {W, H}, "cards/bg_melee");
    Image* face = UiKit::Picture(view, "Face", {0, 0}, {W, H}, "cards/back");
    auto* outline = face->gameObject()->AddComponent<Outline>();
    outline->effectColor = Theme::BLACK.WithAlpha(0.6f);
    outline->effectDistance = {3, -3};
    Image* border = UiKit::Picture(view, "Border", {0, 0}, {W, H}, "cards/border");
    // The card art is whole (its kind's background and its frame are drawn into every face
    // and the back), so the background and border layers stay in the view for the effects
    // and the flip but are not drawn: three full-card blends per card cost too much on the
    // software renderer.
    background->SetEnabled(false);
    border->SetEnabled(false);
    GameObject* namePanel = UiKit::Node(view, "NamePanel", {0, -154}, {250, 62});
    Text* name = UiKit::Label(namePanel, "Name", {0, 0}, {240, 56}, "", 38, FontFace::BodyBold, Theme::BODY);
    name->bestFit = true;
    name->minFontSize = 30;
    // The name on the spine of a card that can be held: it reads in the fan (at 0.8) and in
    // the trader's stock (at 0.68) at 36 canvas units or more; a long name shrinks a little.
    Text* spine = UiKit::Label(namePanel, "Spine", SPINE, SPINE_BOX, "", 54, FontFace::Display, Theme::BODY);
    spine->alignment = TextAlign::MiddleRight;
    spine->wordWrap = false;
    spine->bestFit = true;
    spine->minFontSize = 40;
    spine->transform().localRotation = 90;
    spine->gameObject()->SetActive(false);

    // A zombie's hit points (left plate) and damage (right plate).
    GameObject* boardInfo = UiKit::Node(view, "BoardInfo", {0, 0}, {W, H});
    Text* hp = UiKit::Label(boardInfo, "HP", LEFT_PLATE, PLATE, "", 56, FontFace::Display, Theme::RED);
    Text* damage =
        UiKit::Label(boardInfo, "Damage", RIGHT_PLATE, PLATE, "", 56, FontFace::Display, Theme::REWARD);
    boardInfo->SetActive(false);
    // A money card's amount, in its left plate.
    Text* amount = UiKit::Label(view, "Amount", LEFT_PLATE, PLATE, "", 56, FontFace::Display, Theme::MONEY);
    amount->gameObject()->SetActive(false);

    // A hand card's value (left plate) and uses left (right plate); a card that has no
    // count (a toolbox) keeps the 1 here, so dropping it on a zombie never uses it up.
    GameObject* handInfoObject = UiKit::Node(view, "HandInfo", {0, 0}, {W, H});
    Text* value =
        UiKit::Label(handInfoObject, "Value", VALUE_PLATE, PLATE, "", 56, FontFace::Display, Theme::BODY);
    Text* uses =
        UiKit::Label(handInfoObject, "Uses", USES_PLATE, PLATE, "1", 56, FontFace::Display, Theme::BODY);
    auto* handInfo = handInfoObject->AddComponent<HandInfo>();
    handInfo->value = value;
    handInfo->healValue = Theme::HEAL;
    handInfo->syringeValue = Theme::AV;
    handInfo->damageValue = Theme::REWARD;
    handInfoObject->SetActive(false);

    // The container badge.
    GameObject* searchObject = UiKit::Node(view, "SearchInfo", {86, 150}, {96, 96});
    auto* searchInfo = searchObject->AddComponent<SearchInfo>();
    searchInfo->iconSearch = UiKit::Picture(searchObject, "Search", {0, 0}, {96, 96}, "icons/magnifier");
    searchInfo->iconLock = UiKit::Picture(searchObject, "Lock", {0, 0}, {96, 96}, "icons/padlock");
    searchObject->SetActive(false);

    // 7: the toolbox marker.
    Image* toolPlate = UiKit::Picture(view, "ToolInfo", {-30, 134}, {112, 116}, "ui/panel_plate");
    Text* toolLabel = UiKit::Label(toolPlate->gameObject(), "Label", {0, 0}, {104, 108}, "OPENS LOCKS", 46,
                                   FontFace::Display, Theme::REWARD);
    toolLabel->lineSpacing = 1.0f;
    toolPlate->gameObject()->SetActive(false);

    // The blobber's fuse, a round marker between the plates.
    Image* squib = UiKit::Picture(view, "Squib", {0, 157}, {48, 48}, "", Colour::White());
    squib->cornerRadius = 24;
    squib->gameObject()->SetActive(false);

    // The impact and the sounds.
    Impact* impact = BuildImpact(view);
    auto* cardAudio = view->AddComponent<CardAudio>();
    BuildSounds(view, cardAudio);

    // What a held card would do here, shown while it is aimed at this card.
    Image* preview = UiKit::Picture(view, "Preview", {0, 20}, {268, 150}, "", Theme::DEEPEST.WithAlpha(0.9f));
    preview->cornerRadius = 20;
    preview->raycastTarget = false;
    Image* kill = UiKit::Picture(preview->gameObject(), "PreviewKill", {-80, 0}, {84, 84},
                                 "icons/zombies_killed", Theme::SUCCESS);
    kill->gameObject()->SetActive(false);
    Text* previewText = UiKit::Label(preview->gameObject(), "PreviewText", {0, 0}, {248, 136}, "", 44,
                                     FontFace::BodyBold, Theme::REWARD);
    previewText->bestFit = true;
    previewText->minFontSize = 36;
    preview->gameObject()->SetActive(false);

    auto* effects = view->AddComponent<CardEffects>();
    effects->background = background;
    effects->face = face;
    effects->border = border;

    auto* board = view->AddComponent<CardBoard>();
    board->searchInfo = searchInfo;
    board->boardInfoPanel = boardInfo;
    board->hp = hp;
    board->damage = damage;
    board->amount = amount;
    board->squib = squib;
    board->impact = impact;
    board->preview = preview->gameObject();
    board->previewText = previewText;
    board->previewKill = kill->gameObject();
    board->SetEnabled(false);

    auto* hand = view->AddComponent<CardHand>();
    hand->handInfo = handInfo;
    hand->value = value;
    hand->usageCount = uses;
    hand->SetEnabled(false);
    return view;
}

} // namespace talom::game
