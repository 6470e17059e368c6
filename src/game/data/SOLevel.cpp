/*
 * Deals the cards of a location wave by wave. GetWaveCards drives the rest: it plays the wave's
 * dialogue, hands a tutorial over to its script, and otherwise sizes the wave, may give it up to
 * an event, rebuilds the pool, sets the frequencies, draws and balances. The pool and the
 * frequencies in force are shared state, so BuildPool and ApplyWaveFrequencies must come before
 * Draw. The zombie frequency builds on the previous call, so the order of waves matters too.
 */
#include "game/data/SOLevel.h"

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/ads/AdManager.h"
#include "game/data/Globals.h"
#include "game/data/Lessons.h"
#include "game/data/Utils.h"
#include "game/narrative/EventManager.h"
#include "game/screens/GameManager.h"

#include <cmath>

namespace talom::game {

using engine::Random;

SOLevel::SOLevel(const SOLevel& other) {
    *this = other;
}

// Copies the content field by field and leaves out the run state, which ResetRun starts again; the
// unique_ptr tutorialCards could not be copied anyway. A new content field must be added here or
// clones lose it. Card pointers are shared with the source, but the dialogue list is the copy's
// own, so erasing played entries leaves the source's list whole.
SOLevel& SOLevel::operator=(const SOLevel& other) {
    // Without this, assigning a location to itself would reset its running visit.
    if (this == &other) return *this;
    level = other.level;
    name = other.name;
    background = other.background;
    thumbnail = other.thumbnail;
    syringe = other.syringe;
    toolbox = other.toolbox;
    money = other.money;
    trader = other.trader;
    bgm = other.bgm;
    zombies = other.zombies;
    weaponMelees = other.weaponMelees;
    weaponRanges = other.weaponRanges;
    weaponExplosives = other.weaponExplosives;
    heals = other.heals;
    searchables = other.searchables;
    waveDialogues = other.waveDialogues;
    suppliesCost = other.suppliesCost;
    suppliesReward = other.suppliesReward;
    moneyReward = other.moneyReward;
    zfp = other.zfp;
    zombieFrequency = other.zombieFrequency;
    weaponMeleeFrequency = other.weaponMeleeFrequency;
    weaponRangeFrequency = other.weaponRangeFrequency;
    weaponExplosiveFrequency = other.weaponExplosiveFrequency;
    syringeFrequency = other.syringeFrequency;
    toolboxFrequency = other.toolboxFrequency;
    healFrequency = other.healFrequency;
    searchableFrequency = other.searchableFrequency;
    moneyFrequency = other.moneyFrequency;
    waves = other.waves;
    ResetRun();
    return *this;
}

void SOLevel::ResetRun() {
    currentWave = 1;
    currentZombieFreq = 0;
    currentSearchableFreq = 0;
    currentMoneyFreq = 0;
    cleared = false;
    allCardsInLevel.clear();
    tutorialCards.reset();
}

void SOLevel::NextWave() {
    ++currentWave;
    if (currentWave > waves) cleared = true;
}

int SOLevel::GetEventWave() const {
    // For 10 waves, 7.69 rounds up to wave 8.
    return static_cast<int>(std::ceil(static_cast<float>(waves) / 1.3f));
}

int SOLevel::GetCardsCount() const {
    auto between = [](int low, int high) { return Random::Range(low, high + 1); };
    if (currentWave <= 0) return 0;
    if (currentWave == 1) return between(3, 3);
    if (currentWave <= 3) return between(3, 4);
    if (currentWave <= 5) return between(3, 6);
    if (currentWave <= 7) return between(4, 7);
    if (currentWave <= 9) return between(5, 8);
    return between(7, 9);
}

// Zombies, containers and money follow the ramp and stand at 0 in wave 1, which therefore draws
// from the other kinds alone.
int SOLevel::FrequencyOf(const SOCard& card) const {
    if (card.Is<SOWeaponMelee>()) return weaponMeleeFrequency;
    if (card.Is<SOWeaponRange>()) return weaponRangeFrequency;
    if (card.Is<SOWeaponExplosive>()) return weaponExplosiveFrequency;
    if (card.Is<SOHeal>()) return healFrequency;
    if (card.Is<SOZombie>()) return currentZombieFreq;
    if (card.Is<SOSearchable>()) return currentSearchableFreq;
    if (card.Is<SOSyringe>()) return syringeFrequency;
    if (card.Is<SOToolBox>()) return toolboxFrequency;
    if (card.Is<SOMoney>()) return currentMoneyFreq;
    return 0;
}

// The lowest roll is 1, so a card with both values at 1 or more can pass it.
bool SOLevel::CanCompleteDraw() const {
    for (const auto& card : allCardsInLevel)
        if (card && FrequencyOf(*card) >= 1 && card->spawnChance >= 1) return true;
    return false;
}

void SOLevel::PlayWaveDialogue() {
    for (auto it = waveDialogues.begin(); it != waveDialogues.end(); ++it) {
        if (it->wave != currentWave) continue;
        if (it->dialogue && GameManager::Instance) {
            auto copy = it->dialogue->Clone();
            GameManager::Instance->ShowDialogue(copy, copy->GetPreDialogueAction(),
                                                copy->GetPostDialogueAction());
        }
        // The entry goes even when nothing could be shown. Erasing invalidates the iterator, hence
        // the immediate return; a second dialogue for the same wave stays in the list.
        waveDialogues.erase(it);
        return;
    }
}

void SOLevel::BuildPool() {
    allCardsInLevel.clear();
    if (syringe) allCardsInLevel.push_back(syringe);
    if (toolbox) allCardsInLevel.push_back(toolbox);
    if (money) allCardsInLevel.push_back(money);
    auto append = [this](const auto& list) {
        for (const auto& card : list)
            if (card) allCardsInLevel.push_back(card);
    };
    append(zombies);
    append(weaponMelees);
    append(weaponRanges);
    append(weaponExplosives);
    append(heals);
    append(searchables);
}

void SOLevel::ApplyWaveFrequencies(int wave) {
    if (wave <= 1) {
        currentZombieFreq = currentSearchableFreq = currentMoneyFreq = 0;
    } else if (wave == 2) {
        currentZombieFreq = zombieFrequency;
        currentSearchableFreq = searchableFrequency;
        currentMoneyFreq = moneyFrequency;
    } else {
        // Adds to what the last call left: zombieFrequency 30 and zfp 5 give 30, 35 and 40 on
        // waves 2, 3 and 4.
        currentZombieFreq += zfp;
    }
}

CardList SOLevel::GetWaveCards() {
    if (!waveDialogues.empty()) PlayWaveDialogue();

    if (IsTutorial()) {
        if (!tutorialCards) tutorialCards = std::make_unique<TutorialCards>();
        Lessons::Wave(currentWave);
        return tutorialCards->GetWaveCards(currentWave);
    }

    CardList result;
    const int count = GetCardsCount();

    const int eventRoll = Random::Range(0, 100);
    // An event takes the place of the whole wave: the list goes back empty before the frequencies
    // are touched, so this wave adds no zombie rise.
    if (eventRoll < Globals::ShowEventChance && currentWave == GetEventWave() && currentWave >= 2) {
        if (EventManager::Instance) EventManager::Instance->ShowEventPanel();
        return result;
    }

    if (currentWave == waves && AdManager::Instance)
        AdManager::Instance->RequestInterstitialAd(InterstitialId::LevelFinish);

    BuildPool();

    if (currentWave == 1 && IsTrader()) {
        if (trader) result.push_back(trader);
        return result;
    }
    ApplyWaveFrequencies(currentWave);
    Draw(result, static_cast<std::size_t>(count));
    // Balancing could force zombies into the wave, so it is skipped while their frequency is 0.
    if (currentWave == 1 || currentZombieFreq <= 0) return result;
    return BalanceCards(result);
}

void SOLevel::Draw(CardList& result, std::size_t count) {
    if (result.size() >= count) return;
    if (!CanCompleteDraw()) {
        // Shipped content never gets here (the content check refuses such a location);
        // a deal with what there is beats a draw that never ends.
        engine::Log::Error("location \"" + name + "\" wave " + std::to_string(currentWave) +
                           ": no card of its pool can be drawn; the wave is dealt short");
        return;
    }
    while (result.size() < count) {
        Utils::Shuffle(allCardsInLevel);
        // One roll serves the whole pass and both values must reach it: frequency 40 with spawn
        // chance 25 passes on 1 to 25. A pass may add several cards or none, and a later pass can
        // add the same definition again.
        const int roll = Random::Range(1, 101);
        for (const auto& card : allCardsInLevel) {
            if (FrequencyOf(*card) >= roll && card->spawnChance >= roll) result.push_back(card);
            if (result.size() == count) break;
        }
    }
}

CardList& SOLevel::BalanceCards(CardList& list) {
    if (list.empty()) return list;
    const std::size_t count = list.size();
    std::size_t zombieCount = 0;
    for (const auto& card : list)
        if (card && card->Is<SOZombie>()) ++zombieCount;

    if (zombieCount == 0 && !zombies.empty()) ReplaceWith<SOZombie>(list);

    // zombieCount dates from before the replacement above, but as the list is not empty, both
    // cases cannot apply to one wave. Rolls 0 to 50 out of 0 to 100 pass; if the chosen kind has
    // no cards here, the wave stays all zombies.
    if (zombieCount == count && Random::Range(0, 101) <= 50) {
        switch (Random::Range(0, 4)) {
        case 0:
            if (!weaponMelees.empty()) ReplaceWith<SOWeaponMelee>(list);
            break;
        case 1:
            if (!weaponRanges.empty()) ReplaceWith<SOWeaponRange>(list);
            break;
        case 2:
            if (!heals.empty()) ReplaceWith<SOHeal>(list);
            break;
        default:
            if (!searchables.empty()) ReplaceWith<SOSearchable>(list);
            break;
        }
    }
    return list;
}

template <class T> void SOLevel::ReplaceWith(CardList& list) {
    // The pick must be able to succeed: some card of kind T with a spawn chance of at
    // most 100 qualifies on a draw of 100.
    bool pickable = false;
    for (const auto& card : allCardsInLevel)
        if (card && card->Is<T>() && card->spawnChance <= 100) pickable = true;
    if (!pickable) {
        engine::Log::Error("location \"" + name + "\": no card of the kind to bring in can be picked");
        return;
    }
    const int count = static_cast<int>(list.size());
    const int m = count < 5 ? 3 : static_cast<int>(std::ceil(count * 0.5)) + 1;
    // With 3 cards m is 3, so 1 or 2 are replaced; with 7 cards m is 5, so 1 to 4. Shuffling first
    // makes the overwritten front a random choice.
    const int n = std::min(Random::Range(1, m), count);
    Utils::Shuffle(list);
    for (int i = 0; i < n; ++i) {
        CardPtr pick;
        while (!pick)
            pick = PickCard<T>();
        list[i] = pick;
    }
}

template <class T> CardPtr SOLevel::PickCard() const {
    for (const auto& card : allCardsInLevel) {
        const int roll = Random::Range(1, 101);
        // The comparison runs opposite to the one in Draw, with a new roll per card: spawn chance
        // 20 passes on 20 to 100, spawn chance 90 only on 90 to 100. A pass can miss, so the
        // caller repeats it.
        if (card->Is<T>() && card->spawnChance <= roll) return card;
    }
    return nullptr;
}

} // namespace talom::game
