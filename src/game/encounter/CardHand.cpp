#include "game/encounter/CardHand.h"

#include "game/data/SOHeal.h"
#include "game/data/SOSyringe.h"
#include "game/data/SOToolBox.h"
#include "game/data/SOWeaponExplosive.h"
#include "game/data/SOWeaponMelee.h"
#include "game/data/SOWeaponRange.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/HandInfo.h"

#include <charconv>

namespace talom::game {

namespace {
int ParseLabel(const engine::Text* label) {
    if (!label) return 0;
    int v = 0;
    auto r = std::from_chars(label->text.data(), label->text.data() + label->text.size(), v);
    return r.ec == std::errc() ? v : 0;
}
} // namespace

int CardHand::Value() const { return ParseLabel(value); }

void CardHand::SetValue(int v) {
    if (value) value->text = std::to_string(v);
}

int CardHand::UsageCount() const { return ParseLabel(usageCount); }

void CardHand::SetUsageCount(int count) {
    if (usageCount) usageCount->text = std::to_string(count);
    if (auto melee = std::dynamic_pointer_cast<SOWeaponMelee>(data); melee && data->Is<SOWeaponMelee>())
        melee->currentDurability = count;
    else if (auto ranged = std::dynamic_pointer_cast<SOWeaponRange>(data); ranged && data->Is<SOWeaponRange>())
        ranged->currentAmmo = count;
}

void CardHand::OnEnable() {
    if (cardBoard) cardBoard->SetEnabled(false);
    ShowHandData();
}

void CardHand::ShowHandData() {
    if (cardBoard) cardBoard->ShowBoardInfo(false);
    if (handInfo) handInfo->SetValueColor(data);
    if (face) face->preserveAspect = true;
    SetHandData();
    ShowNamePanel(true, "");
}

void CardHand::ShowHandInfo(bool val) {
    if (handInfo) handInfo->gameObject()->SetActive(val);
}

void CardHand::SetHandData() {
    if (!data) return;
    if (data->Is<SOToolBox>()) {
        if (toolInfo) toolInfo->SetActive(true);
        ShowHandInfo(false);
        return;
    }
    ShowHandInfo(true);
    if (auto* m = dynamic_cast<SOWeaponMelee*>(data.get()); m && data->Is<SOWeaponMelee>()) {
        SetValue(m->damage);
        SetUsageCount(m->currentDurability != 0 ? m->currentDurability : m->durability);
    } else if (auto* r = dynamic_cast<SOWeaponRange*>(data.get()); r && data->Is<SOWeaponRange>()) {
        SetValue(r->damage);
        SetUsageCount(r->currentAmmo != 0 ? r->currentAmmo : r->ammo);
    } else if (auto* e = dynamic_cast<SOWeaponExplosive*>(data.get()); e && data->Is<SOWeaponExplosive>()) {
        SetValue(e->damage);
        SetUsageCount(1);
    } else if (auto* s = dynamic_cast<SOSyringe*>(data.get()); s && data->Is<SOSyringe>()) {
        SetValue(s->amount);
        SetUsageCount(1);
    } else if (auto* h = dynamic_cast<SOHeal*>(data.get()); h && data->Is<SOHeal>()) {
        SetValue(h->amount);
        SetUsageCount(1);
    }
}

} // namespace talom::game
