#include "game/presentation/CardInfo.h"

#include "game/data/SOHeal.h"
#include "game/data/SOSyringe.h"
#include "game/data/SOWeaponExplosive.h"
#include "game/data/SOWeaponMelee.h"
#include "game/data/SOWeaponRange.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CanvasInfo.h"

namespace talom::game {

namespace {

std::string KindLines(const SOCard& card) {
    if (card.Is<SOWeaponMelee>()) {
        const auto& w = static_cast<const SOWeaponMelee&>(card);
        return "Damage: " + std::to_string(w.damage) + "\n" + "Durability: (" +
               std::to_string(w.currentDurability) + "/" + std::to_string(w.durability) + ")\n";
    }
    if (card.Is<SOWeaponRange>()) {
        const auto& w = static_cast<const SOWeaponRange&>(card);
        return "Damage: " + std::to_string(w.damage) + "\n" + "Ammo: (" + std::to_string(w.currentAmmo) +
               "/" + std::to_string(w.ammo) + ")\n";
    }
    if (card.Is<SOHeal>()) return "+" + std::to_string(static_cast<const SOHeal&>(card).amount) + "HP\n";
    if (card.Is<SOSyringe>())
        return "+" + std::to_string(static_cast<const SOSyringe&>(card).amount) + "AV\n";
    return "";
}

} // namespace

std::string CardInfo::Description(const SOCard& card) {
    return KindLines(card) + "Sell Price: $" + std::to_string(card.price / 2) + "\n\n" + card.description;
}

void CardInfo::SetInfo(const CardPtr& card) {
    if (!card) return;
    if (cardImage) cardImage->sprite = card->Face();
    if (textUIName) textUIName->text = card->name;
    if (textUIDesc) textUIDesc->text = Description(*card);
    SetPlates(*card);
}

void CardInfo::SetPlates(const SOCard& card) {
    std::string left;
    std::string right;
    engine::Colour leftColour = engine::Colour::FromHex(0xF2C94C); // damage
    if (card.Is<SOWeaponMelee>()) {
        const auto& w = static_cast<const SOWeaponMelee&>(card);
        left = std::to_string(w.damage);
        right = std::to_string(w.currentDurability);
    } else if (card.Is<SOWeaponRange>()) {
        const auto& w = static_cast<const SOWeaponRange&>(card);
        left = std::to_string(w.damage);
        right = std::to_string(w.currentAmmo);
    } else if (card.Is<SOWeaponExplosive>()) {
        left = std::to_string(static_cast<const SOWeaponExplosive&>(card).damage);
    } else if (card.Is<SOHeal>()) {
        left = std::to_string(static_cast<const SOHeal&>(card).amount);
        leftColour = engine::Colour::FromHex(0xD94848);
    } else if (card.Is<SOSyringe>()) {
        left = std::to_string(static_cast<const SOSyringe&>(card).amount);
        leftColour = engine::Colour::FromHex(0x19A8DB);
    }
    if (textUIPlateLeft) {
        textUIPlateLeft->text = left;
        textUIPlateLeft->color = leftColour;
    }
    if (textUIPlateRight) textUIPlateRight->text = right;
}

void CardInfo::OnPointerClick(const engine::PointerEventData&) {
    if (CanvasInfo::ToggleCardInfo) CanvasInfo::ToggleCardInfo(nullptr);
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

} // namespace talom::game
