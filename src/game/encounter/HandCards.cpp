/*
 * Keeps the row of cards in the player's hand: draws them from the backpack, spreads them around
 * the centre and fans them out. The cards list holds the views from left to right, and lastCardPos
 * is the offset at which the next one is created, so both must change together. Draws pass one at
 * a time through the allowDraw gate, while AddCard also takes cards from elsewhere through its
 * port. Adding or discarding a card shifts its neighbours by half a card's distance.
 */
#include "game/encounter/HandCards.h"

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Theme.h"
#include "game/data/Globals.h"
#include "game/data/SOLevel.h"
#include "game/encounter/Board.h"
#include "game/inventory/Backpack.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CardAudio.h"
#include "game/screens/CanvasInGame.h"
#include "game/screens/GameManager.h"

#include <algorithm>
#include <cmath>

namespace talom::game {

using namespace engine;

namespace {
// The width of the canvas the hand is laid out on.
constexpr int SCREEN_WIDTH = static_cast<int>(Theme::CANVAS.x);

float Lerp(float a, float b, float t) {
    // t is held to 0..1, so the result never goes past a or b.
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
} // namespace

void HandCards::OnEnable() {
    Discard = [this](CardHand* card) { DiscardCard(card); };
    AddToHand = [this](CardPtr card, Vec2 from) { return AddCard(card, from); };
    IsHandMax = [this] { return IsHandMaxed(); };
    Cards = [this] { return _GetHandCards(); };
    Shake = [this] { _Shake(); };
    Clear = [this] { _Clear(); };
    // Each enabling starts from an empty hand; views left under cardsArea are destroyed so they
    // cannot mix with the new ones.
    cards.clear();
    lastCardPos = 0;
    if (cardsArea)
        for (auto& child : cardsArea->gameObject()->children())
            GameObject::Destroy(child.get());
    StartCoroutine(StartRoutine());
}

void HandCards::OnDisable() {
    for (RectTransform* view : cards)
        if (view) GameObject::Destroy(view->gameObject());
    // The views are gone at the end of this frame: nobody may be handed them afterwards.
    cards.clear();
    lastCardPos = 0;
    // Holds back draws until StartRoutine opens the gate again.
    allowDraw = false;
}

Routine HandCards::StartRoutine() {
    co_await EndOfFrame{};
    if (GameManager::Instance) cardTemplate = GameManager::Instance->cardTemplate;
    allowDraw = true;
    distance = SCREEN_WIDTH / 9;
    LevelPtr level = Board::LevelData ? Board::LevelData() : nullptr;
    bool atTrader = level && level->IsTrader();
    // The opening hand is dealt only in a location with waves to fight, not at a trader or at
    // home.
    if (!atTrader && !CanvasInGame::isHome) DrawCards(4);
}

void HandCards::DrawCards(int count) {
    StartCoroutine(DrawRoutine(count));
}

Routine HandCards::DrawRoutine(int count) {
    for (int i = 0; i < count; ++i) {
        co_await EndOfFrame{};
        // DrawCard shuts this gate, so the next card waits until it is opened again.
        co_await WaitUntil([] { return allowDraw; });
        // An empty backpack skips the draw, but the loop still runs its remaining turns.
        if (GameManager::Instance && GameManager::Instance->GetBackpackCardsCount() > 0) DrawCard();
    }
}

void HandCards::DrawCard() {
    if (IsHandMaxed() || !allowDraw || !backpack) return;
    allowDraw = false;
    CardPtr card = backpack->GetCard();
    Vec2 from = drawArea ? drawArea->position() : Vec2();
    // No card is on its way in this case, so the gate is reopened here; otherwise DrawRoutine
    // would go on waiting.
    if (!card || !AddCard(card, from)) allowDraw = true;
}

bool HandCards::IsHandMaxed() const {
    return static_cast<int>(cards.size()) == Globals::MaxHandCards;
}

bool HandCards::AddCard(const CardPtr& card, Vec2 from) {
    // Returns false before anything is created, leaving the hand as it was.
    if (IsHandMaxed() || !card || !cardsArea || !cardTemplate) return false;
    GameObject* view = GameObject::Instantiate(cardTemplate, cardsArea->gameObject());
    RectTransform& rect = view->transform();
    RestOnQuarterPivot(rect);
    rect.localScale = Vec3(CardHand::REST_SCALE, CardHand::REST_SCALE, 1);
    // A hand card is picked up anywhere on its face.
    if (auto* own = view->GetComponent<Image>()) own->raycastTarget = true;
    // Created one distance beyond the previous card's offset; RepositionCards then brings the
    // whole row back to the centre.
    rect.SetPosition({rect.position().x + lastCardPos, 0});
    lastCardPos += static_cast<float>(distance);
    cards.push_back(&rect);
    CardHand* hand = view->GetComponent<CardHand>();
    if (hand) {
        // The hand gets its own clone, so changes to it do not reach the caller's card.
        hand->SetData(card->Clone(), Card::Kind::Hand, true);
        if (CardAudio* audio = hand->GetCardAudio()) audio->PlayDraw();
    }
    // A lone card goes straight to the centre, with no neighbours to shift and no fan to form.
    if (cards.size() == 1) {
        if (hand) hand->Move(from, cardsArea->position(), CardHand::REPOSITION_TIME);
    } else {
        RepositionCards(Vec3(from));
        RotateCards();
    }
    return true;
}

void HandCards::RestOnQuarterPivot(RectTransform& rect) {
    // Lowering the pivot by 0.25 on a card 200 high gives a shift of 50, which is added to each
    // child to cancel the move.
    float shift = (rect.pivot.y - CARD_PIVOT_Y) * rect.sizeDelta.y;
    rect.pivot.y = CARD_PIVOT_Y;
    // The card's layers stay where they were on the card.
    for (auto& child : rect.gameObject()->children())
        child->transform().localPosition.y += shift;
}

CardHand* HandCards::HandCardAt(std::size_t index) const {
    if (index >= cards.size() || !cards[index]) return nullptr;
    return cards[index]->gameObject()->GetComponent<CardHand>();
}

void HandCards::RepositionCards(Vec3 from) {
    int n = static_cast<int>(cards.size());
    int h = HalfDistance();
    for (int i = 0; i < n; ++i) {
        CardHand* card = HandCardAt(static_cast<std::size_t>(i));
        if (!card) continue;
        float x = cards[static_cast<std::size_t>(i)]->position().x;
        // A zero from means no card is arriving, so every card takes the half step. Otherwise the
        // last card is the new one and flies in. With cards 120 apart and h 60, a pair at -60 and
        // 60 moves to -120 and 0, and a third created at 240 lands at 240 - 60 * 2 = 120.
        if (from == Vec3(0, 0, 0) || i != n - 1)
            card->Reposition({x - static_cast<float>(h), 0});
        else
            card->Move(from.xy(), {x - static_cast<float>(h * (n - 1)), 0}, CardHand::REPOSITION_TIME);
    }
}

void HandCards::DiscardCard(CardHand* card) {
    if (!card) return;
    // Compared by address only: a card that is not in the hand is never touched.
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (HandCardAt(i) == card) {
            DiscardCard(static_cast<int>(i));
            return;
        }
}

void HandCards::DiscardCard(int index) {
    if (index < 0 || index > static_cast<int>(cards.size()) - 1) return;
    RectTransform* view = cards[static_cast<std::size_t>(index)];
    // Removed from the list before the loop below, so only the remaining cards are shifted.
    cards.erase(cards.begin() + index);
    lastCardPos -= static_cast<float>(distance);
    if (view) GameObject::Destroy(view->gameObject());
    int h = HalfDistance();
    for (int i = static_cast<int>(cards.size()) - 1; i >= 0; --i) {
        CardHand* card = HandCardAt(static_cast<std::size_t>(i));
        if (!card) continue;
        float x = cards[static_cast<std::size_t>(i)]->position().x;
        // Both sides close the gap by half a distance. Discarding the middle of -120, 0 and 120
        // with h 60 leaves -60 and 60; after the erase, the cards from index on are those that
        // stood to its right.
        card->Reposition({i < index ? x + static_cast<float>(h) : x - static_cast<float>(h), 0});
        RotateCards();
    }
}

void HandCards::RotateCards() {
    int n = static_cast<int>(cards.size());
    // One card forms no fan, and n - 1 below would divide by zero.
    if (n < 2) return;
    float fraction = static_cast<float>(n) / static_cast<float>(Globals::MaxHandCards);
    float maxAngle = Lerp(0, 20, fraction);
    float maxLift = Lerp(0, 5, fraction);
    for (int i = 0; i < n; ++i) {
        CardHand* card = HandCardAt(static_cast<std::size_t>(i));
        if (!card) continue;
        float angle = Lerp(maxAngle, -maxAngle, std::fabs(static_cast<float>(i) / static_cast<float>(n - 1)));
        // The fan grows with the hand. At half the maximum, maxAngle is 10 and maxLift 2.5: the
        // left end turns 10 degrees and the right end -10, both lowered by 2.5, while a card in
        // the exact middle stays upright and is raised by 2.5.
        float lift = Lerp(maxLift, -maxLift, std::fabs(angle) / maxAngle);
        card->Rotate({0, 0, std::round(angle)}, {0, lift, 0});
    }
}

void HandCards::_Shake() {
    if (AudioManager::Instance) AudioManager::Instance->PlayUIInvalid();
    if (GameManager* gm = GameManager::Instance.get()) {
        gm->Shake(gameObject(), 100, 2, 0.5f);
        gm->SpawnSlidingText(gameObject(), "Hands Full!", GameManager::Red(), 60, 100);
    }
}

void HandCards::_Clear() {
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (CardHand* card = HandCardAt(i)) card->FadeOut();
    // The list is emptied at once, so the hand already counts as empty while the old views are
    // still fading.
    cards.clear();
    lastCardPos = 0;
}

} // namespace talom::game
