#pragma once
// The card definition every card in the game is made from, on the board, in the hand,
// in the backpack, in storage or at the trader.
#include "engine/audio/Audio.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace talom::game {

// A card definition. The catalogue's definitions are shared and never change in play;
// every card put into play is a Clone() and keeps its own state (face, wear, ammunition).
class SOCard {
  public:
    virtual ~SOCard() = default;

    // Identifier such as "WM-08"; the part before the first "-" is the kind prefix.
    std::string id;
    // Shown on the card's name panel and in the information popup.
    std::string name;
    // Value in money: the trader sells at this price, the sell area pays half.
    int price = 0;
    // Text of the information popup.
    std::string description;
    // Weight of the card in the wave draw and the replacement pick; for a container also
    // the base chance that searching it finds anything.
    int spawnChance = 0;
    // Tint of the card's background image.
    engine::Colour bgColor = engine::Colour::White();
    // Small picture for lists such as the backpack slots (a sprite name).
    std::string icon;
    // Face pictures; one is chosen per card object. Never empty in shipped content.
    std::vector<std::string> faces;
    // Background pictures; may be empty.
    std::vector<std::string> bg;
    // Optional material names for the face and the background.
    std::string faceMaterial;
    std::string bgMaterial;
    // Sounds: used on a target; shown face up (and a zombie's strike); a zombie being hit.
    std::vector<engine::AudioClip> sfxUse;
    std::vector<engine::AudioClip> sfxSpawn;
    std::vector<engine::AudioClip> sfxDespawn;

    // The face of this card object: picked once, then kept for the card's life.
    const std::string& Face();
    // A background picture, picked anew on every request; empty when there is none.
    std::string BG() const;

    // One of the card's sounds at random; an invalid clip when the list is empty.
    engine::AudioClip GetUseSFX() const;
    engine::AudioClip GetSpawnSFX() const;
    engine::AudioClip GetDespawnSfx() const;

    // True when this card's exact kind is T (kinds form one level under SOCard).
    template <class T> bool Is() const { return typeid(*this) == typeid(T); }

    // A copy of this card with its own state, of the same exact kind.
    virtual std::shared_ptr<SOCard> Clone() const = 0;

  protected:
    SOCard() = default;
    SOCard(const SOCard&) = default;
    SOCard& operator=(const SOCard&) = default;

  private:
    // The chosen face; empty until first asked for.
    std::string face;
};

// Shared definitions and card copies are held by shared pointers.
using CardPtr = std::shared_ptr<SOCard>;
using CardList = std::vector<CardPtr>;

// Implements Clone() for a concrete kind.
template <class Derived> class SOCardKind : public SOCard {
  public:
    std::shared_ptr<SOCard> Clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
    // A typed copy, for callers that change the copy's fields.
    std::shared_ptr<Derived> CloneAs() const {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace talom::game
