#pragma once
// A location: its pool of cards, the frequencies that ramp up wave by wave, and the
// wave generator. Every visit plays a fresh copy.
#include "engine/audio/Audio.h"
#include "game/data/DialogueWave.h"
#include "game/data/SOMoney.h"
#include "game/data/SOSearchable.h"
#include "game/data/SOSyringe.h"
#include "game/data/SOToolBox.h"
#include "game/data/SOTrader.h"
#include "game/data/SOWeaponExplosive.h"
#include "game/data/SOZombie.h"
#include "game/data/TutorialCards.h"

#include <memory>

namespace talom::game {

class SOLevel {
  public:
    SOLevel() = default;
    // A copy starts its visit afresh: wave 1, no frequencies, every wave dialogue unplayed
    // as the source still holds them.
    SOLevel(const SOLevel& other);
    SOLevel& operator=(const SOLevel& other);
    // A fresh copy for one visit (what the map pin and the tutorial start hand out).
    std::shared_ptr<SOLevel> Clone() const { return std::make_shared<SOLevel>(*this); }

    // Place in the campaign order of its map (pin index + 1; below 1 for the trader).
    int level = 0;
    // Shown in the header; "Trader" and "Tutorial" mark those two locations.
    std::string name;
    // Board background and preview picture (sprite names).
    std::string background;
    std::string thumbnail;
    // The location's own syringe, toolbox and money cards, or none.
    std::shared_ptr<SOSyringe> syringe;
    std::shared_ptr<SOToolBox> toolbox;
    std::shared_ptr<SOMoney> money;
    // The trader card of a trader location.
    std::shared_ptr<SOTrader> trader;
    // Music while the location is on the board.
    engine::AudioClip bgm;
    // The pool.
    std::vector<std::shared_ptr<SOZombie>> zombies;
    std::vector<std::shared_ptr<SOWeaponMelee>> weaponMelees;
    std::vector<std::shared_ptr<SOWeaponRange>> weaponRanges;
    std::vector<std::shared_ptr<SOWeaponExplosive>> weaponExplosives;
    std::vector<std::shared_ptr<SOHeal>> heals;
    std::vector<std::shared_ptr<SOSearchable>> searchables;
    // Dialogues to play at given waves; each plays once per visit.
    std::vector<DialogueWave> waveDialogues;
    // Entry cost and rewards.
    float suppliesCost = 0.25f;
    float suppliesReward = 2;
    int moneyReward = 50;
    // Rise of the zombie frequency per wave from wave 3 on.
    int zfp = 1;
    // Frequencies (percent thresholds of the draw).
    int zombieFrequency = 0;
    int weaponMeleeFrequency = 0;
    int weaponRangeFrequency = 0;
    int weaponExplosiveFrequency = 0;
    int syringeFrequency = 0;
    int toolboxFrequency = 0;
    int healFrequency = 0;
    int searchableFrequency = 0;
    int moneyFrequency = 0;
    // Number of waves.
    int waves = 1;

    // The cards of the current wave (shared definitions; the board copies them).
    // Plays the wave's dialogue, shows the event on the event wave, and asks the tutorial
    // for its scripted waves.
    CardList GetWaveCards();
    // The player left the wave.
    void NextWave();
    int GetCurrentWave() const { return currentWave; }
    bool IsLevelFinished() const { return currentWave > waves; }
    bool IsCleared() const { return cleared; }
    bool IsTrader() const { return name == "Trader"; }
    bool IsTutorial() const { return name == "Tutorial"; }

    // The wave that shows the random event: ceil(waves / 1.3) in single precision
    // (1, which is no event wave, for one wave).
    int GetEventWave() const;
    // The number of cards of the current wave (draws once, even for wave 1).
    int GetCardsCount() const;
    // The frequency in force for a card of this exact kind; 0 for kinds never drawn.
    int FrequencyOf(const SOCard& card) const;
    // Whether some card of the pool can pass the draw at the frequencies in force, that
    // is, whether a draw is sure to end.
    bool CanCompleteDraw() const;
    // The pool of the last generated wave, in the order of its last shuffle.
    const CardList& GetPool() const { return allCardsInLevel; }

    // The generator's steps, open to tests and benchmarks.
    void BuildPool();
    void Draw(CardList& result, std::size_t count);
    CardList& BalanceCards(CardList& list);
    // Sets the frequencies in force as wave `wave` would (1, 2 or later).
    void ApplyWaveFrequencies(int wave);
    // Jumps to a wave without playing the ones before (tests and tools).
    void SetCurrentWave(int wave) { currentWave = wave; }

  private:
    // Plays the first wave dialogue of the current wave, once.
    void PlayWaveDialogue();
    // Puts 1 to m-1 cards of kind T at the front of the (shuffled) list.
    template <class T> void ReplaceWith(CardList& list);
    // A card of kind T from the pool, preferring low spawn chances and early positions.
    template <class T> CardPtr PickCard() const;
    // Starts the run state of a visit afresh.
    void ResetRun();

    int currentWave = 1;
    int currentZombieFreq = 0;
    int currentSearchableFreq = 0;
    int currentMoneyFreq = 0;
    bool cleared = false;
    CardList allCardsInLevel;
    std::unique_ptr<TutorialCards> tutorialCards;
};

using LevelPtr = std::shared_ptr<SOLevel>;

} // namespace talom::game
