/*
 * Runs the playing field: enabling the board binds the static ports to it and starts a coroutine
 * that sets the scene and deals the first wave. Each dealt card goes through SpawnCards, which
 * picks a free slot and a side, and then _Spawn, which builds the view and drops it into place.
 * Zombie strikes and the exit check read the cards through the slots. The listener list is static,
 * so it is shared by all boards and must be cleared when a board starts or ends.
 */
#include "game/encounter/Board.h"

#include "engine/core/Tween.h"
#include "engine/platform/Random.h"
#include "game/data/Globals.h"
#include "game/data/SOTrader.h"
#include "game/data/SOZombie.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/Exit.h"
#include "game/encounter/Status.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CardAudio.h"
#include "game/screens/GameManager.h"

#include <algorithm>

namespace talom::game {

using namespace engine;

Board::Listeners& Board::OnAction() {
    static Listeners listeners;
    return listeners;
}

void Board::Subscribe(const void* owner, std::function<void()> action) {
    OnAction().emplace_back(owner, std::move(action));
}

void Board::Unsubscribe(const void* owner) {
    auto& list = OnAction();
    list.erase(std::remove_if(list.begin(), list.end(), [owner](auto& l) { return l.first == owner; }),
               list.end());
}

void Board::InvokeOnAction() {
    // A listener may unsubscribe itself or others, or deal cards whose variants subscribe:
    // run the listeners of this moment that are still subscribed when their turn comes.
    Listeners snapshot = OnAction();
    // Running from the copy also keeps a callable alive while it removes its own entry from the
    // live list.
    for (auto& [owner, action] : snapshot) {
        auto& live = OnAction();
        bool still = std::any_of(live.begin(), live.end(), [o = owner](auto& l) { return l.first == o; });
        if (still && action) action();
    }
}

void Board::Awake() {
    (void)listenersRegistered;
    cardSlots.clear();
    for (auto& child : gameObject()->children())
        if (auto* slot = child->GetComponent<CardSlot>()) cardSlots.push_back(slot);
}

void Board::OnEnable() {
    ZombiesAttack = [this] { return AllZombiesAttack(); };
    IsBoardSafe = [this] { return IsBoardSafeToExit(); };
    LevelData = [this] { return levelData; };
    CardSlots = [this] { return GetCardSlots(); };
    Spawn = [this](CardSlot* slot, CardPtr card, bool faceUp) { _Spawn(slot, card, faceUp); };
    // Leftover listeners of an earlier board are dropped here, before the first deal can bring in
    // variants that subscribe.
    OnAction().clear();
    StartCoroutine(StartRoutine());
}

Routine Board::StartRoutine() {
    // The wait puts the first deal after the frame's other work, so level data or a coordinator
    // set later in the same frame is still picked up.
    co_await EndOfFrame{};
    if (GameManager::Instance) cardTemplate = GameManager::Instance->cardTemplate;
    SetBackground();
    if (levelData && AudioManager::Instance) AudioManager::Instance->PlayBGMCustom(levelData->bgm, 1, 1);
    SpawnCards(nullptr, false);
}

void Board::SetBackground() {
    if (!background) return;
    if (levelData && !levelData->background.empty()) {
        background->sprite = levelData->background;
        background->color = Colour::White();
    } else {
        background->sprite.clear();
        background->color = Colour::Clear();
    }
}

bool Board::DecideFaceUp(const CardPtr& card, bool forceFaceUp) const {
    if (forceFaceUp) return true;
    // Unless the deal is forced face up, a trader lies face down whatever the level or the odds
    // say, and its arrival enables the exit.
    if (card->Is<SOTrader>()) {
        if (Exit::Enable) Exit::Enable(true);
        return false;
    }
    if (levelData && levelData->IsTutorial()) return false;
    // The upper bound is excluded, as the slot index in SpawnCards also relies on, so the roll is
    // 1 to 100. A chance of 30 succeeds on 1 to 30, 0 never does and 100 always does.
    int roll = Random::Range(1, 101);
    int chance = card->Is<SOZombie>() ? Globals::ZombieFaceUpChance : Globals::DefaultFaceUpChance;
    return roll <= chance;
}

void Board::SpawnCards(const CardList* specificCards, bool forceFaceUp) {
    // A dead run deals nothing more (and meets no event).
    if (GameManager::Instance && GameManager::Instance->IsRunOver()) return;
    if (specificCards)
        cards = *specificCards;
    else
        cards = levelData ? levelData->GetWaveCards() : CardList{};
    // Declared outside the card loop so that misses add up over all cards, which also keeps the
    // retry loop from running forever on a full board. With a limit of 9, five misses on the first
    // card leave room for three more; the next one ends the deal and the remaining cards stay
    // undealt.
    int misses = 0;
    bool gaveUp = false;
    for (const CardPtr& card : cards) {
        if (!card || cardSlots.empty()) continue;
        while (true) {
            CardSlot* slot = cardSlots[Random::Range(0, static_cast<int>(cardSlots.size()))];
            if (slot->GetCard()) {
                // One miss counter for the whole deal: the ninth miss ends it.
                if (++misses >= Globals::BoardCardSlots) {
                    gaveUp = true;
                    break;
                }
                continue;
            }
            _Spawn(slot, card, DecideFaceUp(card, forceFaceUp));
            break;
        }
        if (gaveUp) break;
    }
    if (GameManager::Instance) GameManager::Instance->CheckIfBoardIsSafe();
}

void Board::_Spawn(CardSlot* slot, const CardPtr& definition, bool isFaceUp) {
    if (!slot || !definition) return;
    if (!cardTemplate && GameManager::Instance) cardTemplate = GameManager::Instance->cardTemplate;
    if (!cardTemplate) return;
    GameObject* view = GameObject::Instantiate(cardTemplate, slot->gameObject());
    auto* card = view->GetComponent<CardBoard>();
    if (!card) return;
    // The view gets a clone, so changes made in play, such as unlocking a container, do not reach
    // the definition that was dealt.
    card->SetData(definition->Clone(), Card::Kind::Board, isFaceUp);
    slot->SetCard(card, false);
    if (AudioManager::Instance) AudioManager::Instance->PlaySource1(sfxCardSpawn, 1, 1);
    Handle<GameObject> handle(view);
    // The start offset is set by hand so that the card is not seen at its final place before the
    // tween's first step.
    view->transform().localPosition = {0, 100, 0};
    Tween::Start(std::to_string(view->GetInstanceID()) + "_spawn", Vec2(0, 100), Vec2(0, 0),
                 Globals::SpawnCardDuration, Ease::CubicOut, [handle](Vec2 p) {
                     if (handle) handle->transform().localPosition = {p.x, p.y, 0};
                 });
}

void Board::RemoveCards() {
    for (CardSlot* slot : cardSlots)
        if (CardBoard* card = slot->GetCard()) card->FadeOut();
    // The listeners go at once, while the cards are still fading, so a departing zombie variant
    // cannot act again.
    OnAction().clear();
}

void Board::EndRun() {
    StopAllCoroutines();
    OnAction().clear();
}

bool Board::IsBoardSafeToExit() const {
    for (CardSlot* slot : cardSlots) {
        CardBoard* card = slot->GetCard();
        if (card && !card->IsFaceUp()) return false;
    }
    return true;
}

int Board::AllZombiesAttack() {
    int damage = GetFaceUpZombiesDamage();
    if (damage > 0) {
        if (GameManager::Instance) GameManager::Instance->Clawed();
        if (Status::AddHp) Status::AddHp(-damage);
    }
    return damage;
}

// Sums the numbers shown on the cards, not those of their definitions: face-up zombies showing 2
// and 3 beside a face-down one give 5. It also plays the sound of each striker, so calling it
// merely to learn the total would be heard.
int Board::GetFaceUpZombiesDamage() {
    int total = 0;
    for (CardSlot* slot : cardSlots) {
        CardBoard* card = slot->GetCard();
        if (!card || !card->GetData() || !card->GetData()->Is<SOZombie>() || !card->IsFaceUp()) continue;
        if (CardAudio* audio = card->GetCardAudio())
            audio->PlayCustom3(card->GetData()->GetSpawnSFX(), 0.1f, 1);
        total += card->Damage();
    }
    return total;
}

} // namespace talom::game
