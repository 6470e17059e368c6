/*
 * Fills the popup's texts, plates and layout from one card, choosing what to show by the card's
 * type. SetInfo runs the whole fill; for a zombie on the board SetLiveZombie must follow it, since
 * it rewrites the description and fills the plates that SetInfo leaves blank. The layout and the
 * spine name depend on whether the card is of a kind that can be held. Every label is optional,
 * and a missing one is skipped.
 */
#include "game/presentation/CardInfo.h"

#include "engine/ui/Theme.h"
#include "game/data/SOHeal.h"
#include "game/data/SOSyringe.h"
#include "game/data/SOToolBox.h"
#include "game/data/SOWeaponExplosive.h"
#include "game/data/SOWeaponMelee.h"
#include "game/data/SOWeaponRange.h"
#include "game/data/SOZombie.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CanvasInfo.h"

namespace talom::game {

namespace {

// A fresh weapon keeps 0 in its count until first used: it has its full count.
int UsesLeft(int current, int full) {
    // A count of 0 with a full count of 5 reads as 5, while 3 of 5 reads as 3.
    return current != 0 ? current : full;
}

// Each kind's text ends with a line break because Description puts the sell price straight after
// it; a kind without numbers gives an empty string, so its description starts with the price.
std::string KindLines(const SOCard& card) {
    if (card.Is<SOWeaponMelee>()) {
        const auto& w = static_cast<const SOWeaponMelee&>(card);
        return "Damage: " + std::to_string(w.damage) + "\n" + "Durability: (" +
               std::to_string(UsesLeft(w.currentDurability, w.durability)) + "/" +
               std::to_string(w.durability) + ")\n";
    }
    if (card.Is<SOWeaponRange>()) {
        const auto& w = static_cast<const SOWeaponRange&>(card);
        return "Damage: " + std::to_string(w.damage) + "\n" + "Ammo: (" +
               std::to_string(UsesLeft(w.currentAmmo, w.ammo)) + "/" + std::to_string(w.ammo) + ")\n";
    }
    if (card.Is<SOHeal>()) return "+" + std::to_string(static_cast<const SOHeal&>(card).amount) + "HP\n";
    if (card.Is<SOSyringe>())
        return "+" + std::to_string(static_cast<const SOSyringe&>(card).amount) + "AV\n";
    // The blast hits every zombie showing its face (see TargetCardUse).
    if (card.Is<SOWeaponExplosive>())
        return "Damage to every zombie: " +
               std::to_string(static_cast<const SOWeaponExplosive&>(card).damage) + "\n";
    if (card.Is<SOZombie>()) {
        const auto& z = static_cast<const SOZombie&>(card);
        // Equal bounds read as one number: 3 and 3 give "3", while 2 and 4 give "2 to 4".
        auto range = [](int lo, int hi) {
            return lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
        };
        return "Hit points: " + range(z.minHP, z.maxHP) + "\nDamage: " + range(z.minDamage, z.maxDamage) +
               "\n";
    }
    return "";
}

} // namespace

std::string CardInfo::Description(const SOCard& card) {
    // The words "Sell Price:" are also the mark SetLiveZombie searches for, so the two must change
    // together.
    return KindLines(card) + "Sell Price: $" + std::to_string(card.price / 2) + "\n\n" + card.description;
}

void CardInfo::SetInfo(const CardPtr& card) {
    // With no card the popup keeps what it last showed.
    if (!card) return;
    if (cardImage) cardImage->sprite = card->Face();
    if (textUIName) textUIName->text = card->name;
    if (textUIDesc) textUIDesc->text = Description(*card);
    SetPlates(*card);
    ApplyLayout(*card);
}

void CardInfo::ApplyLayout(const SOCard& card) {
    // A tool box counts as held although it has no plate numbers, so it gets the spine name and
    // the hand layout.
    bool held = card.Is<SOWeaponMelee>() || card.Is<SOWeaponRange>() || card.Is<SOWeaponExplosive>() ||
                card.Is<SOHeal>() || card.Is<SOSyringe>() || card.Is<SOToolBox>();
    // The name panel is hidden only when there is a spine to carry the name instead; without a
    // spine label its visibility is left alone.
    if (textUISpine) {
        textUISpine->text = card.name;
        textUISpine->gameObject()->SetActive(held);
        if (textUIName) textUIName->gameObject()->SetActive(!held);
    }
    // Until layouts are given, the labels stay where they were placed.
    if (!hasLayouts) return;
    const PlateLayout& at = held ? handLayout : boardLayout;
    auto place = [](engine::Text* label, engine::Vec2 p) {
        if (label) label->transform().localPosition = engine::Vec3(p);
    };
    place(textUIPlateLeft, at.left);
    place(textUIPlateRight, at.right);
    place(textUIPlateLeftCaption, at.leftCaption);
    place(textUIPlateRightCaption, at.rightCaption);
    for (engine::Text* caption : {textUIPlateLeftCaption, textUIPlateRightCaption})
        if (caption) {
            caption->transform().sizeDelta = at.captionSize;
            caption->alignment = at.captionAlign;
        }
}

// A zombie matches no branch, so both plates and captions are cleared here; this also wipes the
// numbers of the card shown before.
void CardInfo::SetPlates(const SOCard& card) {
    std::string left;
    std::string right;
    engine::Colour leftColour = engine::Theme::REWARD; // damage
    if (card.Is<SOWeaponMelee>()) {
        const auto& w = static_cast<const SOWeaponMelee&>(card);
        left = std::to_string(w.damage);
        right = std::to_string(UsesLeft(w.currentDurability, w.durability));
    } else if (card.Is<SOWeaponRange>()) {
        const auto& w = static_cast<const SOWeaponRange&>(card);
        left = std::to_string(w.damage);
        right = std::to_string(UsesLeft(w.currentAmmo, w.ammo));
    } else if (card.Is<SOWeaponExplosive>()) {
        left = std::to_string(static_cast<const SOWeaponExplosive&>(card).damage);
    } else if (card.Is<SOHeal>()) {
        left = std::to_string(static_cast<const SOHeal&>(card).amount);
        leftColour = engine::Theme::RED;
    } else if (card.Is<SOSyringe>()) {
        left = std::to_string(static_cast<const SOSyringe&>(card).amount);
        leftColour = engine::Theme::AV;
    }
    if (textUIPlateLeft) {
        textUIPlateLeft->text = left;
        textUIPlateLeft->color = leftColour;
    }
    if (textUIPlateRight) {
        textUIPlateRight->text = right;
        textUIPlateRight->color = engine::Theme::BODY;
    }
    auto [leftWord, rightWord] = PlateCaptions(card);
    // A word is shown only beside a number. PlateCaptions names two numbers for a zombie, but with
    // both still empty here the words stay hidden until SetLiveZombie.
    SetCaptions(left.empty() ? "" : leftWord, right.empty() ? "" : rightWord);
}

std::pair<std::string, std::string> CardInfo::PlateCaptions(const SOCard& card) {
    if (card.Is<SOWeaponMelee>()) return {"DAMAGE", "USES LEFT"};
    if (card.Is<SOWeaponRange>()) return {"DAMAGE", "ROUNDS"};
    if (card.Is<SOWeaponExplosive>()) return {"BLAST", ""};
    if (card.Is<SOHeal>()) return {"HEALS HP", ""};
    if (card.Is<SOSyringe>()) return {"GIVES AV", ""};
    if (card.Is<SOZombie>()) return {"HIT POINTS", "DAMAGE"};
    return {"", ""};
}

void CardInfo::SetCaptions(const std::string& left, const std::string& right) {
    if (textUIPlateLeftCaption) textUIPlateLeftCaption->text = left;
    if (textUIPlateRightCaption) textUIPlateRightCaption->text = right;
}

void CardInfo::SetLiveZombie(const std::string& hp, const std::string& damage) {
    if (textUIPlateLeft) {
        textUIPlateLeft->text = hp;
        textUIPlateLeft->color = engine::Theme::RED;
    }
    if (textUIPlateRight) {
        textUIPlateRight->text = damage;
        textUIPlateRight->color = engine::Theme::REWARD;
    }
    SetCaptions("HIT POINTS", "DAMAGE");
    if (!textUIDesc) return;
    // The rolled numbers take the place of the kind's ranges.
    std::string desc = textUIDesc->text;
    // Everything before the price is replaced and the rest kept, so a second call swaps the
    // numbers rather than stacking them. If the mark is missing, the whole text is kept below the
    // new lines.
    std::size_t cut = desc.find("Sell Price:");
    std::string rest = cut == std::string::npos ? desc : desc.substr(cut);
    std::string blow = damage == "??" ? "?? (it is gathering itself)" : damage;
    textUIDesc->text = "Hit points: " + hp + "\nDamage: " + blow + "\n" + rest;
}

void CardInfo::OnPointerClick(const engine::PointerEventData&) {
    if (CanvasInfo::ToggleCardInfo) CanvasInfo::ToggleCardInfo(nullptr);
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

} // namespace talom::game
