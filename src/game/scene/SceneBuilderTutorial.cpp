#include "game/scene/SceneBuilderTutorial.h"

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiKit.h"
#include "game/data/Database.h"
#include "game/encounter/Board.h"
#include "game/scene/SceneWiring.h"
#include "game/tutorial/HandPointer.h"
#include "game/tutorial/Tutorial.h"

namespace talom::game {

using namespace engine;

namespace {

// Where the fingertip sits in the hand's picture (it points down and to the left), as a
// fraction of the picture from its bottom-left corner.
constexpr Vec2 FINGERTIP{0.07f, 0.27f};

DialoguePtr Line(const std::string& id) {
    return Database::Instance ? Database::Instance->GetDialogue(id) : nullptr;
}

} // namespace

GameObject* SceneBuilderTutorial::BuildHandPointer(GameObject* parent) {
    Image* picture =
        UiKit::Picture(parent, POINTER_NAME, {0, 0}, {POINTER_SIZE, POINTER_SIZE}, "ui/hand_pointer");
    picture->raycastTarget = false;
    GameObject* o = picture->gameObject();
    o->transform().pivot = FINGERTIP;
    // Near the right edge (the exit sign) the hand comes from the left.
    o->AddComponent<HandPointer>()->mirrorBeyondX = 1080 - POINTER_SIZE;
    return o;
}

void SceneBuilderTutorial::Build(const SceneBuilder::Scene& scene) {
    if (!scene.board || !scene.inGame || !scene.wiring)
        throw SceneWiring::Missing("the tutorial is built after the board and the in-run screen");
    auto* tutorial = scene.board->gameObject()->AddComponent<Tutorial>();
    tutorial->goHandPointer = [](GameObject* parent) { return BuildHandPointer(parent); };
    tutorial->canvasInGame = scene.inGame;
    // What it points at on the in-run screen, once every screen exists.
    scene.wiring->Later([tutorial, inGame = scene.inGame] {
        GameObject& menuBar = SceneWiring::Deep(inGame, "MenuBar");
        // The exit is shown on its sign, which turns green when the way is open.
        tutorial->btnExit = &SceneWiring::Child(&menuBar, "ExitSign");
        tutorial->btnBackpack = &SceneWiring::Child(&menuBar, "Backpack");
        // The hand lands on the first slot's picture (the slot takes the tap), so the card's
        // name beside it stays readable; a slot drawn without a picture takes it itself.
        GameObject& firstSlot = SceneWiring::Deep(inGame, "BackpackSlot0");
        GameObject* slotIcon = firstSlot.Find("Icon");
        tutorial->backpackFirstSlot = slotIcon ? slotIcon : &firstSlot;
        tutorial->statusBars = &SceneWiring::Deep(inGame, "Status");
    });

    const std::vector<std::string>& ids = Tutorial::DialogueIds();
    DialoguePtr* fields[] = {
        &tutorial->dlgFlipCard,     &tutorial->dlgToNextArea,   &tutorial->dlgZombieAndWeapon,
        &tutorial->dlgZombieKilled, &tutorial->dlgAV,           &tutorial->dlgDamaged,
        &tutorial->dlgFood,         &tutorial->dlgUseCard,      &tutorial->dlgGun,
        &tutorial->dlgUseGun,       &tutorial->dlgUseGunEffect, &tutorial->dlgOpenBackpack,
        &tutorial->dlgUseZombject,  &tutorial->dlgStoreCards,   &tutorial->dlgDragCards,
        &tutorial->dlgStoreInfo,    &tutorial->dlgGoodluck};
    static_assert(std::size(fields) == 17);
    for (std::size_t i = 0; i < ids.size() && i < std::size(fields); ++i)
        *fields[i] = Line(ids[i]);
}

} // namespace talom::game
