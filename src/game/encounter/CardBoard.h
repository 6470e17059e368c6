#pragma once
// A card on the board: flipping, a zombie's hit points and damage, hits and markers.
#include "game/encounter/Card.h"

#include <string>

namespace talom::game {

class Impact;
class SearchInfo;

// The board behaviour of a card view. A zombie's hit points and damage live in its labels.
class CardBoard : public Card {
  public:
    bool isFlipping = false;
    SearchInfo* searchInfo = nullptr;
    // The hit-point and damage labels, shown for zombies only.
    engine::GameObject* boardInfoPanel = nullptr;
    engine::Text* hp = nullptr;
    engine::Text* damage = nullptr;
    // A money card's amount, on its left plate.
    engine::Text* amount = nullptr;
    // The blobber's fuse marker.
    engine::Image* squib = nullptr;
    Impact* impact = nullptr;
    // The plate that says what the held card would do here, and its kill mark.
    engine::GameObject* preview = nullptr;
    engine::Text* previewText = nullptr;
    engine::GameObject* previewKill = nullptr;

    CardAudio* GetCardAudio() const { return cardAudio; }
    int HP() const;
    void SetHP(int value);
    // The digits of the damage label ("??" reads 0).
    int Damage() const;
    void SetDamage(int value);

    void OnEnable() override;

    // Turns a face-down card face up over two 0.1 s halves.
    void Flip();
    // Takes hit points off (never below 0, at most 99) with a flash and a floating number.
    void InflictDamage(int amount);
    // Opens a locked container.
    void Unlock();
    void ShowBoardInfo(bool val);
    void SetDamageText(const std::string& text);
    void SetSquibColor(engine::Colour color);
    void ToggleSquib();
    void ShowImpactMelee();
    void ShowImpactRanged();

    // Shows what a held card would do dropped here; none hides it.
    void ShowPreview(const struct DropOutcome* outcome);

    // What the card shows once face up: numbers, container label, markers, zombie variants.
    void ShowData(bool faceUp);

  private:
    // The card whose numbers were rolled: a zombie rolls its hit points and damage once,
    // the moment it counts as face up, and keeps them (a hit mid-flip is not undone).
    const SOCard* rolledFor = nullptr;
    void FlipSecondHalf();
    void FlipDone();
    void SetFlipScale(float x);
};

} // namespace talom::game
