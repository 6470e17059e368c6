#pragma once
// The guided first run. It hears the player's actions through `Lessons` and, wave by wave,
// says what to do next, leaves only the menu button that is needed, and points at where to
// tap or drag. It listens only while its lessons run: on the tutorial location, until the
// tutorial is done.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/data/Lessons.h"
#include "game/narrative/SODialogue.h"
#include "game/screens/MenuButton.h"

#include <functional>
#include <string>
#include <vector>

namespace talom::game {

class Board;
class HandPointer;

class Tutorial : public engine::Component, public Lessons {
  public:
    using Prefab = std::function<engine::GameObject*(engine::GameObject*)>;

    // Seconds the hand takes to show one drag.
    static constexpr float DRAG_SECONDS = 1.f;
    // Frames the hand waits at most for its target to come to rest.
    static constexpr int SETTLE_FRAMES = 60;

    // The hand pointer's template (it carries a HandPointer) and where pointers are made.
    Prefab goHandPointer;
    engine::GameObject* canvasInGame = nullptr;
    // What the hand points at.
    engine::GameObject* btnExit = nullptr;
    engine::GameObject* btnBackpack = nullptr;
    engine::GameObject* backpackFirstSlot = nullptr;
    // The header's HP and AV bars, which some lines talk about.
    engine::GameObject* statusBars = nullptr;

    // The lines of the lessons.
    DialoguePtr dlgFlipCard, dlgToNextArea, dlgZombieAndWeapon, dlgZombieKilled, dlgAV, dlgDamaged, dlgFood,
        dlgUseCard, dlgGun, dlgUseGun, dlgUseGunEffect, dlgOpenBackpack, dlgUseZombject, dlgStoreCards,
        dlgDragCards, dlgStoreInfo, dlgGoodluck;

    // The board on the same object.
    Board* board = nullptr;
    // The wave being played.
    int wave = 0;
    // The latest hand pointer, if any.
    engine::Handle<engine::GameObject> handPointer;
    // One-time lines already said.
    bool isDlgAVDone = false;
    bool isDlgDamagedDone = false;
    bool isDlgGunEffectDone = false;
    // The backpack was opened once in the current lesson.
    bool isBackpackOpened = false;
    // Cards taken from the board in the current lesson.
    int cardAcquired = 0;
    // Cards stored into the backpack in the storing lesson.
    int cardInSlot = 0;
    // The rewards of the finished location were closed: leaving now ends the tutorial.
    bool levelDone = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnWave(int wave) override;
    void OnMoment(LessonMoment moment) override;

  private:
    // What each moment does to the lesson under way.
    void _OnCardFlip();
    void _OnCardAcquire();
    void _OnTargetResolve();
    void _OnCardUse();
    void _ToggleBackpack();
    void _OnBackpackSlotTap();
    void _OnBackpackAddToSlot();
    void _OnExit();
    void _OnLevelFinish();
    void _OnLevelFinishTap();

    // The steps the lessons are made of.
    static void Only(MenuButton button);
    // Says a line; its box keeps clear of what it talks about.
    void Say(const DialoguePtr& dialogue, std::vector<engine::GameObject*> about = {});
    void DropPointer();
    void TapItem(engine::GameObject* target);
    void TapAt(engine::Vec2 position);
    void DragCard(bool toBoard);
    HandPointer* MakePointer();
    // Runs `step` after `seconds` on the tutorial's own clock, unless the wave is over by then.
    void After(float seconds, std::function<void()> step);

    engine::Routine GuideRoutine(int wave);
    engine::Routine AfterRoutine(float seconds, int scheduledWave, std::function<void()> step);
    engine::Routine DragRoutine(bool toBoard, int epoch);
    engine::Routine TapRoutine(engine::Handle<engine::GameObject> target, int epoch);
    engine::Routine SayWhenFree(DialoguePtr dialogue, std::vector<engine::Handle<engine::GameObject>> about);
    void ShowNow(const DialoguePtr& dialogue, const std::vector<engine::GameObject*>& about);
    // What the lines talk about: the cards on the board, its zombies, the card the lesson is
    // about in the hand, the backpack panel.
    std::vector<engine::GameObject*> BoardCards(bool zombiesOnly) const;
    static engine::GameObject* LessonCardObject();
    static engine::GameObject* BackpackPanel();
    static std::vector<engine::GameObject*> Join(std::vector<engine::GameObject*> a,
                                                 const std::vector<engine::GameObject*>& b);
    engine::Routine OnlyAtEndOfFrame(MenuButton button);

    // The parts of the lessons that are more than one step.
    void StartStoringLesson();
    void FinishTutorial();
    bool ZombieOnBoard() const;

    // Every pointer still on screen; dropping takes them all away.
    std::vector<engine::Handle<engine::GameObject>> pointers;
    // Counts the drops, so a drag guide still waiting for the hand shows nothing once its
    // step has been replaced.
    int pointerEpoch = 0;
    // This component listens: the lessons are under way.
    bool running = false;
    // The storing lesson was started (by the fourth card, or by a full hand).
    bool isStoringLessonStarted = false;
};

} // namespace talom::game
