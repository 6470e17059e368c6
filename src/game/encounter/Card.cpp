/*
 * Holds what the board and hand behaviours of a card view share: finding the layers, binding a
 * definition and fading out. Awake must run before SetData, which paints through the pointers
 * found there; a layer that is absent is skipped. SetData ends by switching on one behaviour,
 * which then shows its own numbers. Each behaviour on a view is a Card of its own, with separate
 * data and face-up state, though both paint the same layers.
 */
#include "game/encounter/Card.h"

#include "engine/core/Tween.h"
#include "engine/ui/Theme.h"
#include "game/data/SOHeal.h"
#include "game/data/SOSyringe.h"
#include "game/data/SOToolBox.h"
#include "game/data/SOWeaponExplosive.h"
#include "game/data/SOWeaponMelee.h"
#include "game/data/SOWeaponRange.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/CardHand.h"
#include "game/presentation/CardAudio.h"
#include "game/presentation/CardEffects.h"
#include "game/screens/GameManager.h"

namespace talom::game {

using namespace engine;

void Card::Awake() {
    GameObject* go = gameObject();
    canvas = go->GetComponent<Canvas>();
    rectTransform = &go->transform();
    image = go->GetComponent<Image>();
    cardEffects = go->GetComponent<CardEffects>();
    // The siblings are looked up on the same object, so a board behaviour finds itself here and
    // reaches its hand counterpart through the other pointer.
    cardBoard = go->GetComponent<CardBoard>();
    cardHand = go->GetComponent<CardHand>();
    cardAudio = go->GetComponent<CardAudio>();
    // The card view's layers, by the names the card-view template gives them.
    if (GameObject* c = go->Find("Background")) background = c->GetComponent<Image>();
    if (GameObject* c = go->Find("Face")) {
        face = c->GetComponent<Image>();
        outline = c->GetComponent<Outline>();
    }
    if (GameObject* c = go->Find("Border")) border = c->GetComponent<Image>();
    if (GameObject* c = go->Find("NamePanel")) {
        cardNamePanel = c;
        if (GameObject* label = c->Find("Name")) cardName = label->GetComponent<Text>();
        if (GameObject* label = c->Find("Spine")) cardSpine = label->GetComponent<Text>();
    }
    toolInfo = go->Find("ToolInfo");
    if (GameManager::Instance) faceDownSprite = GameManager::Instance->GetFacedownCardSprite();
    instanceId = go->GetInstanceID();
}

void Card::ApplyFaceUpLook() {
    if (outline) outline->SetEnabled(isFaceUp);
    if (face) face->preserveAspect = isFaceUp;
}

void Card::SetData(CardPtr newData, Kind type, bool faceUp) {
    data = std::move(newData);
    // Kind::None only stores the data and leaves the look and the face-up state alone.
    // CardBoard::ShowData uses this to pass a lootable card to the hand behaviour without
    // switching it on.
    if (type == Kind::None || !data) return;
    isFaceUp = faceUp;
    ApplyFaceUpLook();
    faceUpSprite = data->Face();
    if (background) background->color = data->bgColor;
    ShowNamePanel(isFaceUp, "");
    SetName(data->name);
    // A card that can be held wears its name on its spine, which the fan leaves in sight.
    if (cardSpine) {
        bool spine = IsLootable(data);
        cardSpine->gameObject()->SetActive(spine);
        if (cardName) cardName->gameObject()->SetActive(!spine);
    }
    if (background) {
        std::string bg = data->BG();
        // A definition without a background picture keeps the sprite the view already has.
        if (!bg.empty()) background->sprite = bg;
    }
    if (isFaceUp) {
        SetFace(faceUpSprite);
        if (cardEffects) cardEffects->Enable(this);
    } else {
        SetFace(faceDownSprite);
        if (cardBoard && cardBoard->boardInfoPanel) cardBoard->boardInfoPanel->SetActive(false);
        if (cardEffects) cardEffects->DisableAll();
    }
    // The behaviour is switched on last because CardBoard::OnEnable reads the data and the face-up
    // state set above.
    if (type == Kind::Hand && cardHand) cardHand->SetEnabled(true);
    if (type == Kind::Board && cardBoard) cardBoard->SetEnabled(true);
}

void Card::SetFace(const std::string& sprite) {
    if (face) face->sprite = sprite;
}

void Card::SetName(const std::string& name) {
    if (cardName) cardName->text = name;
    if (cardSpine) cardSpine->text = name;
}

void Card::ShowNamePanel(bool val, const std::string& text) {
    if (cardNamePanel) cardNamePanel->SetActive(val);
    if (!text.empty()) SetName(text);
}

bool Card::IsUsable() const {
    return data && (data->Is<SOSyringe>() || data->Is<SOHeal>() || data->Is<SOWeaponExplosive>());
}

// Each usable kind is lootable too, but melee and ranged weapons and toolboxes are lootable
// without being usable. A null card is neither.
bool Card::IsLootable(const CardPtr& card) {
    return card && (card->Is<SOWeaponMelee>() || card->Is<SOWeaponRange>() || card->Is<SOWeaponExplosive>() ||
                    card->Is<SOSyringe>() || card->Is<SOHeal>() || card->Is<SOToolBox>());
}

void Card::FadeOut() {
    // Set before the tween starts, so the card counts as leaving for the whole half second in
    // which its view still exists.
    fadingOut = true;
    GameObject* go = gameObject();
    // Each part keeps its own tint under the fade, so red numbers do not flash white.
    std::vector<std::pair<Handle<Graphic>, Colour>> parts;
    for (Image* img : go->GetComponentsInChildren<Image>(false))
        parts.emplace_back(img, img->color);
    bool skippedSlideOut = false;
    for (Text* label : go->GetComponentsInChildren<Text>(false)) {
        // A floating text attached to the card keeps its own animation.
        if (!skippedSlideOut && label->gameObject()->name.find("TextSlideOut") != std::string::npos) {
            // Only the first such text is left out; a further one would fade with the card.
            skippedSlideOut = true;
            continue;
        }
        parts.emplace_back(label, label->color);
    }
    if (cardEffects) cardEffects->DisableAll();
    if (outline) outline->SetEnabled(false);
    // The tween's callbacks run later, when the card or its view may already be gone, so they hold
    // handles and test them instead of keeping raw pointers.
    Handle<Card> self(this);
    Handle<GameObject> view(go);
    int key = image ? image->gameObject()->GetInstanceID() : go->GetInstanceID();
    Tween::Start(
        std::to_string(key) + "_fadeout", Theme::WHITE, Colour::Clear(), FADE_OUT_DUR, Ease::CubicOut,
        [parts](Colour c) {
            // One fade colour multiplies the tint each part had at the start. Using the stored
            // tint, not the current colour, keeps the steps from compounding: at half strength a
            // part shows half its own colour, however many steps came before.
            for (auto& [part, own] : parts)
                if (part) part->color = own * c;
        },
        [self, view] {
            if (self) {
                // The links are cut before the view is destroyed, so code still holding this card
                // no longer reaches either behaviour through it.
                self->cardBoard = nullptr;
                self->cardHand = nullptr;
            }
            if (view) GameObject::Destroy(view.get());
        });
}

} // namespace talom::game
