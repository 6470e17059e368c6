#pragma once
// The use area's target: heals and syringes work on the player, explosives go off.
#include "game/data/SOCard.h"
#include "game/encounter/TargetArea.h"

#include <string>
#include <vector>

namespace talom::game {

class CardBoard;
class UseCardPanel;

class TargetCardUse : public TargetArea {
  public:
    UseCardPanel* useCardArea = nullptr;

    // What a card dropped here would do now: a heal's or a syringe's real gain, an
    // explosive's blast over the face-up zombies; or why it would do nothing.
    struct Outcome {
        bool works = false;
        // HP or AV gained; for an explosive, the zombies hit and those it kills.
        int gain = 0;
        int hit = 0;
        int kills = 0;
        std::string words;
    };
    static Outcome Predict(const CardPtr& card);

    void Update() override;
    void UseCard();

  protected:
    DropPanel* Panel() const override;

  private:
    // The explosive's blast: its damage to every face-up zombie, the dead counted.
    static void Explode(int damage);
    static std::vector<CardBoard*> FaceUpZombies();
};

} // namespace talom::game
