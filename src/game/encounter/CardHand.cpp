#include "game/encounter/CardHand.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/data/SOHeal.h"
#include "game/data/SOSearchable.h"
#include "game/data/SOSyringe.h"
#include "game/data/SOToolBox.h"
#include "game/data/SOWeaponExplosive.h"
#include "game/data/SOWeaponMelee.h"
#include "game/data/SOWeaponRange.h"
#include "game/data/SOZombie.h"
#include "game/data/Utils.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/DropOutcome.h"
#include "game/encounter/HandCards.h"
#include "game/encounter/HandInfo.h"
#include "game/encounter/TargetSlot.h"
#include "game/home/HomeManager.h"
#include "game/inventory/Backpack.h"
#include "game/inventory/Storage.h"
#include "game/inventory/Trader.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CanvasInfo.h"
#include "game/presentation/CardAudio.h"
#include "game/screens/GameManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace talom::game {

using namespace engine;

namespace {
// A label's text as a whole number; 0 when it holds none.
int ParseLabel(const Text* label) {
    if (!label) return 0;
    const std::string& s = label->text;
    int out = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() ? out : 0;
}
} // namespace

int CardHand::Value() const {
    return ParseLabel(value);
}

void CardHand::SetValue(int v) {
    if (value) value->text = std::to_string(v);
}

int CardHand::UsageCount() const {
    return ParseLabel(usageCount);
}

void CardHand::SetUsageCount(int count) {
    if (usageCount) usageCount->text = std::to_string(count);
    if (!data) return;
    if (data->Is<SOWeaponMelee>())
        std::static_pointer_cast<SOWeaponMelee>(data)->currentDurability = count;
    else if (data->Is<SOWeaponRange>())
        std::static_pointer_cast<SOWeaponRange>(data)->currentAmmo = count;
}

void CardHand::Awake() {
    Card::Awake();
    if (!handInfo) handInfo = gameObject()->GetComponentInChildren<HandInfo>(true);
    if (handInfo && !value) value = handInfo->value;
    if (handInfo && !usageCount)
        if (GameObject* label = handInfo->gameObject()->FindDeep("UsageCount"))
            usageCount = label->GetComponent<Text>();
}

void CardHand::OnEnable() {
    if (cardBoard) cardBoard->SetEnabled(false);
    ShowHandData();
}

void CardHand::OnDisable() {
    if (!isLifted) return;
    isLifted = false;
    LightTargets(false);
}

void CardHand::ShowHandData() {
    if (cardBoard) cardBoard->ShowBoardInfo(false);
    if (handInfo) handInfo->SetValueColor(data);
    if (face) face->preserveAspect = true;
    SetHandData();
    ShowNamePanel(true, "");
}

void CardHand::SetHandData() {
    bool isTool = data && data->Is<SOToolBox>();
    if (toolInfo) toolInfo->SetActive(isTool);
    ShowHandInfo(!isTool);
    if (!data) return;
    // Only weapons show their uses or rounds; a card used once keeps its 1 in the label
    // unseen (a drop reads it there).
    if (usageCount)
        usageCount->gameObject()->SetActive(data->Is<SOWeaponMelee>() || data->Is<SOWeaponRange>());
    if (data->Is<SOWeaponMelee>()) {
        auto melee = std::static_pointer_cast<SOWeaponMelee>(data);
        SetValue(melee->damage);
        SetUsageCount(melee->currentDurability != 0 ? melee->currentDurability : melee->durability);
    } else if (data->Is<SOWeaponRange>()) {
        auto ranged = std::static_pointer_cast<SOWeaponRange>(data);
        SetValue(ranged->damage);
        SetUsageCount(ranged->currentAmmo != 0 ? ranged->currentAmmo : ranged->ammo);
    } else if (data->Is<SOWeaponExplosive>()) {
        SetValue(std::static_pointer_cast<SOWeaponExplosive>(data)->damage);
        SetUsageCount(1);
    } else if (data->Is<SOSyringe>()) {
        SetValue(std::static_pointer_cast<SOSyringe>(data)->amount);
        SetUsageCount(1);
    } else if (data->Is<SOHeal>()) {
        SetValue(std::static_pointer_cast<SOHeal>(data)->amount);
        SetUsageCount(1);
    }
}

void CardHand::ShowHandInfo(bool val) {
    if (handInfo) handInfo->gameObject()->SetActive(val);
}

void CardHand::Update() {
    if (isDragging) {
        Vec2 pointer = Input::pointerPosition();
        float k = std::min(1.0f, Time::unscaledDeltaTime * 14.0f);
        aimOffset = aimOffset + (AimOffset(pointer) - aimOffset) * k;
        transform().SetPosition(pointer + aimOffset);
        pressTravel = std::max(pressTravel, Vec2::Distance(Input::pointerPosition(), pressAt));
    }
    if (isLifted)
        UpdateLifted();
    else if (isSelected && longPress.Due())
        Inspect();
}

Vec2 CardHand::AimOffset(Vec2 pointer) const {
    if (pointer.y < AIM_FROM_Y) return {0, 0};
    // Up a little, but never into the header.
    const RectTransform& rect = transform();
    float top = rect.RectMax().y * HELD_SCALE;
    float dy = std::min(AIM_UP, AIM_BELOW_Y - top - pointer.y);
    // Beside the column under the finger, wherever in it the finger is: over a side column
    // the card rides in the middle one, over the middle column in the side the finger leans
    // to. So it never covers the card aimed at, nor its numbers.
    std::vector<float> columns;
    if (GameManager* gm = GameManager::Instance.get(); gm && gm->board)
        for (CardSlot* slot : gm->board->cardSlots)
            if (slot) {
                float x = slot->transform().position().x;
                if (std::none_of(columns.begin(), columns.end(),
                                 [x](float c) { return std::abs(c - x) < 1; }))
                    columns.push_back(x);
            }
    std::sort(columns.begin(), columns.end());
    if (columns.size() != 3) return {pointer.x < 540 ? AIM_SIDE : -AIM_SIDE, dy};
    std::size_t under = 0;
    for (std::size_t i = 1; i < columns.size(); ++i)
        if (std::abs(pointer.x - columns[i]) < std::abs(pointer.x - columns[under])) under = i;
    float x = under != 1 ? columns[1] : pointer.x < columns[1] ? columns[0] : columns[2];
    return {x - pointer.x, dy};
}

void CardHand::OnPointerDown(const PointerEventData& e) {
    // A lifted card answers the next tap in its Update; while one is lifted the others rest.
    if (isLifted || (HandCards::cardDragging && HandCards::cardDragging.get() != this)) return;
    if (!HandCards::allowDraw) return;
    pressAt = e.position;
    pressTravel = 0;
    longPress.Begin(e.position);
    aimOffset = {0, 0};
    HandCards::cardDragging = this;
    if (IsUsable() && GameManager::Instance) GameManager::Instance->ToggleUseCardPanel(true);
    Drag(true);
    transform().localRotation = 0;
}

void CardHand::OnPointerUp(const PointerEventData& e) {
    longPress.End();
    if (isLifted || !isSelected) return;
    pressTravel = std::max(pressTravel, Vec2::Distance(e.position, pressAt));
    if (pressTravel <= TAP_DISTANCE) return Lift();
    Drag(false);
    Move(transform().position(), position, RETURN_TIME);
    Rotate(rotation, Vec3(position.x, position.y, 0));
}

void CardHand::Drag(bool val) {
    if (canvas) {
        canvas->overrideSorting = val;
        canvas->sortingOrder = HELD_SORTING_ORDER;
        // A held card lets the pointer through to the slot or area under it.
        canvas->receivesRaycasts = !val;
    }
    ScaleTo(val ? HELD_SCALE : REST_SCALE, val ? 0.08f : 0.25f);
    isDragging = val;
    isSelected = val;
    if (GameManager* gm = GameManager::Instance.get()) {
        // Let go, the areas go whatever became of their panels meanwhile.
        if (!val || (Backpack::IsActive && Backpack::IsActive())) gm->ToggleBackpackTargeter(val);
        if ((!val || (Storage::IsActive && Storage::IsActive())) && HomeManager::ToggleStorageTargeter)
            HomeManager::ToggleStorageTargeter(val);
        if (Trader::IsActive && Trader::IsActive()) gm->ToggleSellPanel();
    }
    if (val) {
        if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
        if (cardAudio) cardAudio->PlayPointerDown();
    } else if (cardAudio) {
        cardAudio->PlayPointerUp();
    }
    StartCoroutine(SetDraggingAtEndOfFrame(val));
}

bool CardHand::LiftedThisFrame() {
    return liftFrame == Time::frameCount;
}

void CardHand::Lift() {
    // Still held (the press opened the use area, the backpack or the sell area as a drag
    // does), but resting above its place in the fan instead of following the pointer.
    isLifted = true;
    isDragging = false;
    pressWhileLifted = false;
    liftFrame = Time::frameCount;
    // The lifted card takes taps itself, so a tap on it does not reach the card below.
    if (canvas) canvas->receivesRaycasts = true;
    HandCards::allowDraw = false;
    // At the fan's scale, and no higher than the menu bar's lower edge allows.
    ScaleTo(REST_SCALE, LIFT_TIME);
    float top = transform().RectMax().y * REST_SCALE;
    float lift = std::min(LIFT_HEIGHT, MENU_BAR_Y - top - position.y);
    Handle<CardHand> self(this);
    Tween::Start(
        std::to_string(instanceId) + "_move_to", transform().position(), Vec2(position.x, position.y + lift),
        LIFT_TIME, Ease::CubicOut,
        [self](Vec2 p) {
            if (self) self->transform().SetPosition(p);
        },
        [] { HandCards::allowDraw = true; });
    LightTargets(true);
}

void CardHand::UpdateLifted() {
    if (Input::GetPointerDown()) {
        pressWhileLifted = true;
        // The tap belongs to the lifted card: no button or slot under it acts on it too.
        if (Engine* engine = Engine::Current())
            if (EventSystem* events = engine->eventSystem()) events->CancelPress();
    }
    if (Input::GetPointerUp() && pressWhileLifted) return PutBack();
    // Kept lit while lifted (a slot the pointer passes over puts its own light out).
    LightTargets(true);
}

void CardHand::PutBack() {
    // As a release: the targets marked under the pointer resolve in this frame, reading
    // cardDragging, which empties at the end of it.
    isLifted = false;
    pressWhileLifted = false;
    LightTargets(false);
    Drag(false);
    Move(transform().position(), position, RETURN_TIME);
    Rotate(rotation, Vec3(position.x, position.y, 0));
}

void CardHand::Inspect() {
    // Let go as if released over nothing: the use area closes, the card flies home, and
    // the press ends here so its release plays nothing.
    if (GameManager* gm = GameManager::Instance.get();
        gm && gm->useCardTargeter && gm->useCardTargeter->activeSelf())
        gm->ToggleUseCardPanel(false);
    Drag(false);
    Move(transform().position(), position, RETURN_TIME);
    Rotate(rotation, Vec3(position.x, position.y, 0));
    if (Engine* engine = Engine::Current())
        if (EventSystem* events = engine->eventSystem()) events->CancelPress();
    if (CanvasInfo::InspectCard) CanvasInfo::InspectCard(data, "", "");
}

bool CardHand::IsTargetFor(const CardBoard* board) const {
    return DropOutcome::Predict(board, data).Works();
}

void CardHand::LightTargets(bool on) {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !gm->boardCardTargeter) return;
    // Hidden board targets (the use area or a panel is open) light nothing.
    bool shown = gm->boardCardTargeter->activeInHierarchy();
    for (TargetSlot* target : gm->boardCardTargeter->GetComponentsInChildren<TargetSlot>(true)) {
        CardSlot* slot = target->cardSlot;
        if (!slot) continue;
        bool lit = on && shown && IsTargetFor(slot->GetCard());
        if (lit || !target->isTargeted) slot->Highlight(lit);
    }
}

Routine CardHand::SetDraggingAtEndOfFrame(bool val) {
    co_await EndOfFrame{};
    if (val)
        HandCards::cardDragging = this;
    else
        HandCards::cardDragging = nullptr;
}

void CardHand::MoveTween(const std::string& key, Vec2 from, Vec2 to, float dur) {
    HandCards::allowDraw = false;
    position = to;
    Handle<CardHand> self(this);
    Tween::Start(
        key, from, to, dur, Ease::CubicOut,
        [self](Vec2 p) {
            if (self) self->transform().SetPosition(p);
        },
        [] { HandCards::allowDraw = true; });
}

void CardHand::ScaleTo(float scale, float seconds) {
    Handle<CardHand> self(this);
    Tween::Start(std::to_string(instanceId) + "_scale", transform().localScale.x, scale, seconds,
                 Ease::CubicOut, [self](float s) {
                     if (self) self->transform().localScale = Vec3(s, s, 1);
                 });
}

void CardHand::Reposition(Vec2 to) {
    MoveTween(std::to_string(instanceId) + "_repo", transform().position(), to, REPOSITION_TIME);
}

void CardHand::Move(Vec2 from, Vec2 to, float dur) {
    MoveTween(std::to_string(instanceId) + "_move_to", from, to, dur);
}

void CardHand::Rotate(Vec3 rotTo, Vec3 repTo) {
    rotation = rotTo;
    Handle<CardHand> self(this);
    Vec3 rotFrom(0, 0, Utils::GetAngle180(transform().localRotation));
    Tween::Start(std::to_string(instanceId) + "_rot", rotFrom, rotTo, ROTATION_TIME, Ease::Linear,
                 [self](Vec3 r) {
                     if (self) self->transform().localRotation = r.z;
                 });
    // The lift moves only the height, by steps, so it rides on any slide running beside it.
    auto lifted = std::make_shared<float>(0.0f);
    Tween::Start(std::to_string(instanceId) + "_rep", 0.0f, repTo.y, ROTATION_TIME, Ease::Linear,
                 [self, lifted](float lift) {
                     if (!self) return;
                     Vec2 p = self->transform().position();
                     self->transform().SetPosition({p.x, p.y + lift - *lifted});
                     *lifted = lift;
                 });
}

} // namespace talom::game
