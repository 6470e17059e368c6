#include "game/tutorial/Tutorial.h"

#include "game/data/Database.h"
#include "game/data/Globals.h"
#include "game/data/Persistence.h"
#include "game/data/SOSyringe.h"
#include "game/data/SOZombie.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/Exit.h"
#include "game/encounter/HandCards.h"
#include "game/encounter/Status.h"
#include "game/history/RunHistory.h"
#include "game/inventory/MoneyPanel.h"
#include "game/narrative/CanvasDialogue.h"
#include "game/screens/GameManager.h"
#include "game/screens/Menu.h"
#include "game/tutorial/HandPointer.h"

#include <cmath>
#include <utility>

namespace talom::game {

using namespace engine;

namespace {

// The centre of an object's rectangle on the canvas: where a finger would aim at it.
Vec2 CentreOf(const GameObject* object) {
    const RectTransform& r = object->transform();
    return r.LocalToWorld().Apply((r.RectMin() + r.RectMax()) * 0.5f);
}

// The card the lesson is about: the newest one in the hand (a card just taken or drawn
// joins the fan at its right end). None when the hand is empty.
RectTransform* LessonCard() {
    if (!HandCards::Cards) return nullptr;
    std::vector<RectTransform*> cards = HandCards::Cards();
    for (auto it = cards.rbegin(); it != cards.rend(); ++it)
        if (*it && !(*it)->gameObject()->IsDestroying()) return *it;
    return nullptr;
}

bool HandHoldsSyringe() {
    if (!HandCards::Cards) return false;
    for (RectTransform* view : HandCards::Cards())
        if (CardHand* card = view ? view->gameObject()->GetComponent<CardHand>() : nullptr)
            if (card->data && card->data->Is<SOSyringe>()) return true;
    return false;
}

// A heal would be refused now: the player has not been hurt yet.
bool HealthIsFull() {
    if (!Status::GetStats || !Status::GetLimits) return false;
    return Status::GetStats()[0] >= Status::GetLimits()[0];
}

int BackpackCount() {
    return GameManager::Instance ? GameManager::Instance->GetBackpackCardsCount() : 0;
}

bool DialogueShowing() {
    GameManager* gm = GameManager::Instance.get();
    return gm && gm->canvasDialogue && gm->canvasDialogue->activeSelf();
}

} // namespace

// ---- Lifecycle ------------------------------------------------------------------------

void Tutorial::Awake() {
    board = GetComponent<Board>();
}

void Tutorial::OnEnable() {
    if (Database::Instance && Database::Instance->GetSaveData().isTutorialDone) {
        // Done before: the tutorial stays out of the way for good.
        SetEnabled(false);
        return;
    }
    // The lessons belong to the tutorial location: any other location on the board plays
    // without them.
    if (!board || !board->levelData || !board->levelData->IsTutorial()) return;
    running = true;
    Listen(this);
}

void Tutorial::OnDisable() {
    StopListening(this);
    // Nothing was started (the tutorial is done, or another location is on the board).
    if (!running) return;
    running = false;
    if (levelDone && Database::Instance && !Database::Instance->GetSaveData().isTutorialDone)
        FinishTutorial();
    DropPointer();
    if (Menu::EnableIcons) Menu::EnableIcons();
}

void Tutorial::FinishTutorial() {
    // The campaign starts afresh: whatever was gained here stays here, but the player keeps
    // their identity and name.
    SaveData& current = Database::Instance->GetSaveData();
    SaveData fresh = Globals::FreshSaveData();
    fresh.id = current.id;
    fresh.name = current.name;
    fresh.isTutorialDone = true;
    Database::Instance->SetSaveData(fresh);
    // A failed write is logged by the writer; the live record is already the new one and
    // the next save point writes it again.
    Persistence::Save(fresh);
    if (RunHistory::Instance) RunHistory::Instance->BeginCampaign();
}

// Each moment goes to what it does to the lesson under way.
void Tutorial::OnMoment(LessonMoment moment) {
    switch (moment) {
    case LessonMoment::CardFlip:
        _OnCardFlip();
        break;
    case LessonMoment::CardAcquire:
        _OnCardAcquire();
        break;
    case LessonMoment::TargetResolve:
        _OnTargetResolve();
        break;
    case LessonMoment::CardUse:
        _OnCardUse();
        break;
    case LessonMoment::ToggleBackpack:
        _ToggleBackpack();
        break;
    case LessonMoment::BackpackSlotTap:
        _OnBackpackSlotTap();
        break;
    case LessonMoment::BackpackAddToSlot:
        _OnBackpackAddToSlot();
        break;
    case LessonMoment::Exit:
        _OnExit();
        break;
    case LessonMoment::LevelFinish:
        _OnLevelFinish();
        break;
    case LessonMoment::LevelFinishTap:
        _OnLevelFinishTap();
        break;
    }
}

// ---- Steps ----------------------------------------------------------------------------

void Tutorial::Only(MenuButton button) {
    if (Menu::DisableIconsExcept) Menu::DisableIconsExcept(button);
}

void Tutorial::Say(const DialoguePtr& dialogue, std::vector<GameObject*> about) {
    if (!dialogue || !GameManager::Instance) return;
    // A line still being read is finished first: a new one on an open panel would skip
    // its own first line.
    if (DialogueShowing()) {
        std::vector<Handle<GameObject>> kept(about.begin(), about.end());
        StartCoroutine(SayWhenFree(dialogue, std::move(kept)));
        return;
    }
    ShowNow(dialogue, about);
}

Routine Tutorial::SayWhenFree(DialoguePtr dialogue, std::vector<Handle<GameObject>> about) {
    co_await WaitUntil([] { return !DialogueShowing(); });
    std::vector<GameObject*> still;
    for (const Handle<GameObject>& o : about)
        if (o && !o->IsDestroying()) still.push_back(o.get());
    ShowNow(dialogue, still);
}

void Tutorial::ShowNow(const DialoguePtr& dialogue, const std::vector<GameObject*>& about) {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    if (gm->canvasDialogue)
        if (auto* panel = gm->canvasDialogue->GetComponent<CanvasDialogue>()) panel->SetSubjects(about);
    gm->ShowDialogue(dialogue->Clone(), nullptr, nullptr);
}

std::vector<GameObject*> Tutorial::BoardCards(bool zombiesOnly) const {
    std::vector<GameObject*> out;
    if (!board) return out;
    for (CardSlot* slot : board->cardSlots)
        if (CardBoard* card = slot ? slot->GetCard() : nullptr)
            if (!zombiesOnly || (card->GetData() && card->GetData()->Is<SOZombie>()))
                out.push_back(slot->gameObject());
    return out;
}

GameObject* Tutorial::LessonCardObject() {
    RectTransform* card = LessonCard();
    return card ? card->gameObject() : nullptr;
}

GameObject* Tutorial::BackpackPanel() {
    return GameManager::Instance ? GameManager::Instance->backpack : nullptr;
}

std::vector<GameObject*> Tutorial::Join(std::vector<GameObject*> a, const std::vector<GameObject*>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void Tutorial::DropPointer() {
    ++pointerEpoch;
    for (Handle<GameObject>& p : pointers)
        if (GameObject* o = p.get(); o && !o->IsDestroying())
            if (auto* hand = o->GetComponent<HandPointer>()) hand->Stop();
    pointers.clear();
    handPointer = nullptr;
}

HandPointer* Tutorial::MakePointer() {
    if (!goHandPointer || !canvasInGame) return nullptr;
    GameObject* made = GameObject::Instantiate(goHandPointer, canvasInGame);
    auto* hand = made ? made->GetComponent<HandPointer>() : nullptr;
    if (!hand) return nullptr;
    handPointer = made;
    pointers.emplace_back(made);
    return hand;
}

void Tutorial::TapItem(GameObject* target) {
    if (target) StartCoroutine(TapRoutine(Handle<GameObject>(target), pointerEpoch));
}

Routine Tutorial::TapRoutine(Handle<GameObject> target, int epoch) {
    // A target on a panel that is still sliding in is pointed at where it comes to rest.
    Vec2 last = CentreOf(target.get());
    for (int frame = 0; frame < SETTLE_FRAMES; ++frame) {
        co_await NextFrame{};
        if (!target) co_return;
        const Vec2 now = CentreOf(target.get());
        const bool still = std::fabs(now.x - last.x) < 0.5f && std::fabs(now.y - last.y) < 0.5f;
        last = now;
        if (still && target->activeInHierarchy()) break;
    }
    // Dropped in the meantime: the step it belonged to is over.
    if (epoch != pointerEpoch || !target) co_return;
    TapAt(last);
}

void Tutorial::TapAt(Vec2 position) {
    HandPointer* hand = MakePointer();
    if (!hand) return;
    // The hand appears on its target and bobs there.
    hand->transform().SetPosition(position);
    hand->StartTap(position);
}

void Tutorial::DragCard(bool toBoard) {
    StartCoroutine(DragRoutine(toBoard, pointerEpoch));
}

Routine Tutorial::DragRoutine(bool toBoard, int epoch) {
    co_await WaitUntil([] { return HandCards::allowDraw; });
    // The step was replaced while the hand settled: its drag is no longer the lesson.
    if (epoch != pointerEpoch) co_return;
    RectTransform* card = LessonCard();
    GameObject* target = nullptr;
    if (toBoard) {
        target = board ? board->gameObject() : nullptr;
    } else if (board) {
        for (CardSlot* slot : board->cardSlots)
            if (slot && slot->GetCard()) {
                target = slot->gameObject();
                break;
            }
    }
    // Nothing to drag, or nowhere to drag it: a hand sliding from a corner would only confuse.
    if (!card || !target) co_return;
    const Vec2 from = CentreOf(card->gameObject());
    const Vec2 to = CentreOf(target);
    if (HandPointer* hand = MakePointer()) {
        hand->transform().SetPosition(from);
        hand->StartMove(from, to, DRAG_SECONDS);
    }
}

void Tutorial::After(float seconds, std::function<void()> step) {
    StartCoroutine(AfterRoutine(seconds, wave, std::move(step)));
}

Routine Tutorial::AfterRoutine(float seconds, int scheduledWave, std::function<void()> step) {
    co_await WaitSeconds(seconds);
    // A player quick enough to have left the wave meanwhile has no use for its last step.
    if (wave != scheduledWave) co_return;
    step();
}

Routine Tutorial::OnlyAtEndOfFrame(MenuButton button) {
    co_await EndOfFrame{};
    Only(button);
}

bool Tutorial::ZombieOnBoard() const {
    if (!board) return false;
    for (CardSlot* slot : board->cardSlots)
        if (CardBoard* card = slot ? slot->GetCard() : nullptr)
            if (card->GetData() && card->GetData()->Is<SOZombie>()) return true;
    return false;
}

// ---- Waves ----------------------------------------------------------------------------

void Tutorial::OnWave(int w) {
    wave = w;
    Only(MenuButton::None);
    StartCoroutine(GuideRoutine(w));
    DropPointer();
}

Routine Tutorial::GuideRoutine(int w) {
    co_await WaitSeconds(0.5f);
    switch (w) {
    case 1:
        if (Status::AddAv) Status::AddAv(20);
        if (Status::AddHp) Status::AddHp(20);
        if (MoneyPanel::SetMoney) MoneyPanel::SetMoney(0);
        if (board)
            for (CardSlot* slot : board->cardSlots)
                if (slot && slot->GetCard()) TapItem(slot->gameObject());
        break;
    case 8:
        if (Database::Instance) Database::Instance->GetSaveData().deck.push_back("SYR-01:1");
        if (GameManager::Instance) GameManager::Instance->LoadBackPackData();
        Only(MenuButton::Backpack);
        Say(dlgOpenBackpack, {btnBackpack});
        TapItem(btnBackpack);
        break;
    case 9:
        isBackpackOpened = false;
        cardAcquired = 0;
        Only(MenuButton::None);
        break;
    case 10:
        if (Menu::EnableIcons) Menu::EnableIcons();
        if (Exit::Enable) Exit::Enable(true);
        // An empty street: the only thing left to do is to walk on.
        TapItem(btnExit);
        break;
    default:
        break;
    }
}

void Tutorial::_OnCardFlip() {
    // The menu is locked at once; only the words wait for the card to settle. A lock that
    // came later would undo a button the player has just earned by taking the card.
    switch (wave) {
    case 1:
        After(0.1f, [this] { Say(dlgFlipCard, BoardCards(false)); });
        break;
    case 2:
        Only(MenuButton::None);
        After(0.1f, [this] {
            Say(dlgZombieAndWeapon, Join(BoardCards(true), {LessonCardObject()}));
            DragCard(false);
        });
        break;
    case 3:
        Only(MenuButton::None);
        After(0.1f, [this] {
            if (isDlgAVDone) return;
            isDlgAVDone = true;
            Say(dlgAV, {statusBars});
        });
        break;
    case 4:
        Only(MenuButton::None);
        break;
    case 5:
        Only(MenuButton::None);
        After(0.1f, [this] { Say(dlgFood, BoardCards(false)); });
        break;
    case 6:
        Only(MenuButton::None);
        After(0.1f, [this] { Say(dlgGun, BoardCards(false)); });
        break;
    case 7:
        Only(MenuButton::None);
        After(0.1f, [this] {
            Say(dlgUseGun, Join(BoardCards(true), {LessonCardObject()}));
            DragCard(false);
        });
        break;
    case 9:
        // A card turned over after the storing lesson began must not lock the backpack.
        if (!isStoringLessonStarted) Only(MenuButton::None);
        break;
    default:
        break;
    }
}

void Tutorial::_OnCardAcquire() {
    switch (wave) {
    case 1:
        DropPointer();
        Only(MenuButton::Exit);
        After(0.3f, [this] {
            TapItem(btnExit);
            Say(dlgToNextArea, {btnExit});
        });
        break;
    case 3:
        if (cardAcquired++ == 1) Only(MenuButton::Exit);
        break;
    case 5:
        Say(dlgUseCard, {LessonCardObject()});
        // Unhurt, the bandage would be refused: it is kept for later and the way is open.
        if (HealthIsFull())
            Only(MenuButton::Exit);
        else
            DragCard(true);
        break;
    case 6:
        Only(MenuButton::Exit);
        break;
    case 9: {
        // The fourth card starts the lesson; so does a hand that cannot take another.
        const bool fourth = cardAcquired++ == 3;
        const bool handFull = HandCards::IsHandMax && HandCards::IsHandMax();
        if ((fourth || handFull) && !isStoringLessonStarted) StartStoringLesson();
        break;
    }
    default:
        break;
    }
}

void Tutorial::StartStoringLesson() {
    isStoringLessonStarted = true;
    Say(dlgStoreCards, {btnBackpack, LessonCardObject()});
    Only(MenuButton::Backpack);
    TapItem(btnBackpack);
}

void Tutorial::_OnTargetResolve() {
    switch (wave) {
    case 2:
        DropPointer();
        After(0.5f, [this] {
            Only(MenuButton::Exit);
            Say(dlgZombieKilled, {LessonCardObject(), btnExit});
        });
        break;
    case 4:
        if (!isDlgDamagedDone) {
            isDlgDamagedDone = true;
            // A zombie felled at the first blow leaves nothing to hit again: the way is open.
            const bool felled = !ZombieOnBoard();
            After(0.7f, [this, felled] {
                Say(dlgDamaged, Join(BoardCards(true), {statusBars}));
                if (felled) Only(MenuButton::Exit);
            });
        } else {
            Only(MenuButton::Exit);
        }
        break;
    case 6:
        Only(MenuButton::Exit);
        break;
    case 7:
        if (!isDlgGunEffectDone) {
            // Set at once: a second shot inside the pause must open the way, not repeat the line.
            isDlgGunEffectDone = true;
            DropPointer();
            const bool felled = !ZombieOnBoard();
            After(0.5f, [this, felled] {
                Say(dlgUseGunEffect, Join(BoardCards(true), {statusBars}));
                if (felled) Only(MenuButton::Exit);
            });
        } else {
            Only(MenuButton::Exit);
        }
        break;
    default:
        break;
    }
}

void Tutorial::_OnCardUse() {
    if (wave != 5 && wave != 8) return;
    Only(MenuButton::Exit);
    DropPointer();
}

void Tutorial::_ToggleBackpack() {
    if (wave == 8) {
        if (!isBackpackOpened) {
            isBackpackOpened = true;
            DropPointer();
            Only(MenuButton::None);
            TapItem(backpackFirstSlot);
        } else if (!HandHoldsSyringe() && BackpackCount() > 0) {
            // Closed without taking the shot: the lesson starts over at the backpack button,
            // once the closing panel has locked the menu.
            isBackpackOpened = false;
            DropPointer();
            After(0.3f, [this] {
                Only(MenuButton::Backpack);
                TapItem(btnBackpack);
            });
        } else {
            DropPointer();
            Say(dlgUseZombject, {LessonCardObject()});
            DragCard(true);
            StartCoroutine(OnlyAtEndOfFrame(MenuButton::None));
        }
    } else if (wave == 9) {
        if (!isBackpackOpened) {
            DropPointer();
            isBackpackOpened = true;
            Say(dlgDragCards, {BackpackPanel()});
            Only(MenuButton::None);
            DragCard(true);
        } else {
            DropPointer();
            After(0.5f, [this] {
                Only(MenuButton::Exit);
                Say(dlgStoreInfo, {btnExit});
                TapItem(btnExit);
            });
        }
    }
}

void Tutorial::_OnBackpackSlotTap() {
    if (wave == 8) {
        DropPointer();
        TapItem(btnBackpack);
        Only(MenuButton::Backpack);
    } else if (wave == 9) {
        DropPointer();
        // Counted from the backpack itself: a tap that found the hand full moved nothing.
        cardInSlot = BackpackCount();
        Only(MenuButton::None);
        DragCard(true);
    }
}

void Tutorial::_OnBackpackAddToSlot() {
    if (wave == 8) {
        DropPointer();
        Only(MenuButton::None);
        TapItem(backpackFirstSlot);
    } else if (wave == 9) {
        DropPointer();
        cardInSlot = BackpackCount();
        if (cardInSlot <= 3) {
            DragCard(true);
        } else {
            Only(MenuButton::Backpack);
            TapItem(btnBackpack);
        }
    }
}

void Tutorial::_OnExit() {
    Only(MenuButton::None);
}

void Tutorial::_OnLevelFinish() {
    DropPointer();
    After(1.f, [this] {
        Only(MenuButton::Exit);
        Say(dlgGoodluck);
    });
}

void Tutorial::_OnLevelFinishTap() {
    TapItem(btnExit);
    levelDone = true;
}

} // namespace talom::game
