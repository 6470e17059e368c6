#pragma once
// The real scene, headless, with a brand-new save file: the player comes in from the title,
// or the tutorial location is started at a chosen wave with chosen cards in the hand. The
// test plays by what the screen shows: the hand pointer's taps and drags, the dialogue's
// lines, the menu buttons that can be pressed.
#include "game/SceneFixture.h"

#include "engine/core/Math.h"
#include "engine/platform/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/SOZombie.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/HandCards.h"
#include "game/narrative/CanvasDialogue.h"
#include "game/screens/GameManager.h"
#include "game/tutorial/HandPointer.h"
#include "game/tutorial/Tutorial.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace talom::game::test {

using engine::GameObject;
using engine::Vec2;

class TutorialFixture : public SceneFixture {
  protected:
    TutorialFixture() : SceneFixture("talom-tutorial-", 90210) {}

    // From the title: the name entry, then play, then the first wave on the board.
    void EnterAsNewPlayer(const std::string& name) {
        d().Tap("CanvasTitle/Play");
        d().Advance(0.4f);
        d().Type(name);
        d().Tap("CanvasTitle/InputNamePanel/Window/Submit");
        d().Advance(0.5f);
        d().Tap("CanvasTitle/Play");
        d().Advance(2.6f);
    }

    // The tutorial location at `wave`, as the title starts it (a named player, an empty
    // backpack), with `hand` in the hand.
    void StartAtWave(int wave, const std::vector<std::string>& hand = {}) {
        Save().name = "Marta";
        Save().deck.clear();
        SceneBuilder::StartLocation(scene, SceneBuilder::FindLocation("Tutorial"));
        TheBoard().levelData->SetCurrentWave(wave);
        InRun("AreaWave")->GetComponent<engine::Text>()->text = std::to_string(wave) + "/10";
        d().Step(2);
        for (const std::string& id : hand)
            ASSERT_TRUE(HandCards::AddToHand(Database::Instance->GetCardsList().GetCard(id), {540, 1000}));
        d().Advance(1.2f);
    }

    // ---- What the screen shows ----------------------------------------------------------

    // The hand pointers on screen.
    std::vector<GameObject*> Pointers() {
        std::vector<GameObject*> out;
        for (HandPointer* p : scene.inGame->GetComponentsInChildren<HandPointer>())
            if (!p->gameObject()->IsDestroying()) out.push_back(p->gameObject());
        return out;
    }
    // Where the one hand pointer is.
    Vec2 PointerAt() {
        std::vector<GameObject*> shown = Pointers();
        EXPECT_EQ(shown.size(), 1u) << "hand pointers on screen";
        return shown.empty() ? Vec2{-1000, -1000} : shown.front()->transform().position();
    }
    // True when the one hand pointer bobs on the object (its fingertip within the rectangle).
    bool PointsAt(const GameObject* o) { return o->transform().Contains(PointerAt()); }
    bool PointsAt(const std::string& name) { return PointsAt(InRun(name)); }

    // A drag the hand shows: watched for a pass and a little more.
    struct ShownDrag {
        Vec2 from, to;
        bool shown = false;
        // The id of the hand card the drag started on, if it started on one.
        std::string card;
    };
    ShownDrag WatchDrag() {
        // The hand waits for the fan to settle before it shows the drag.
        for (int frame = 0; frame < 60 && Pointers().empty(); ++frame)
            d().Step();
        std::vector<Vec2> seen;
        for (int frame = 0; frame < 75; ++frame) {
            d().Step();
            seen.push_back(PointerAt());
        }
        // The hand jumps back to the start at the end of each pass.
        for (std::size_t i = 1; i < seen.size(); ++i)
            if (std::hypot(seen[i].x - seen[i - 1].x, seen[i].y - seen[i - 1].y) > 150)
                return {seen[i], seen[i - 1], true, ""};
        return {seen.front(), seen.back(), false, ""};
    }
    // Watches the hand's drag and plays it.
    ShownDrag FollowDrag() {
        ShownDrag drag = WatchDrag();
        EXPECT_TRUE(drag.shown) << "the hand shows no drag";
        std::vector<engine::RectTransform*> hand = Hand();
        for (std::size_t i = hand.size(); i-- > 0;)
            if (hand[i]->Contains(drag.from)) {
                drag.card = HandCardId(i);
                break;
            }
        if (drag.shown) d().Drag(drag.from, drag.to, 12);
        // The card flies back to its place (or the fan closes up) before the next move.
        d().Advance(0.5f);
        return drag;
    }
    // Taps where the hand points.
    void FollowTap() { d().Tap(PointerAt()); }

    // Reads every line the dialogue shows until it closes, as an impatient reader does: a
    // tap shows the line being written whole, the next goes on. Each line read is kept in
    // `said`, and on each the box must sit clear of what the line talks about.
    void ReadDialogues() {
        GameObject* panel = d().Require("CanvasDialogue");
        for (int guard = 0; panel->activeSelf() && guard < 30; ++guard) {
            const std::string line = d().TextOf("CanvasDialogue/Window/Line");
            said.push_back(line);
            d().Advance(0.3f);
            d().Tap(Vec2{540, 1750});
            d().Advance(0.55f);
            ExpectBoxClearOfSubjects(line);
            d().Tap(Vec2{540, 1750});
            d().Step(2);
        }
    }

    // What each line of the tutorial talks about, as the player sees it.
    std::vector<GameObject*> SubjectsOf(const std::string& line) {
        std::string id;
        for (const std::string& candidate : Tutorial::DialogueIds())
            if (DialoguePtr dlg = Database::Instance->GetDialogue(candidate))
                if (std::find(dlg->dialogues.begin(), dlg->dialogues.end(), line) != dlg->dialogues.end())
                    id = candidate;
        std::vector<GameObject*> out;
        auto cards = [&](bool zombiesOnly) {
            for (CardSlot* slot : TheBoard().cardSlots)
                if (CardBoard* card = slot->GetCard())
                    if (!zombiesOnly || card->GetData()->Is<SOZombie>()) out.push_back(slot->gameObject());
        };
        auto newestInHand = [&] {
            if (!Hand().empty()) out.push_back(Hand().back()->gameObject());
        };
        GameObject* exitSign = InRun("MenuBar")->Find("ExitSign");
        GameObject* backpackButton = InRun("MenuBar")->Find("Backpack");
        GameObject* bars = InRun("Status");
        if (id == "D-T01" || id == "D-T07" || id == "D-T09") cards(false);
        if (id == "D-T02" || id == "D-T16" || id == "D-T04") out.push_back(exitSign);
        if (id == "D-T03" || id == "D-T10" || id == "D-T06" || id == "D-T11") cards(true);
        if (id == "D-T03" || id == "D-T10" || id == "D-T04" || id == "D-T08" || id == "D-T13" ||
            id == "D-T14")
            newestInHand();
        if (id == "D-T05" || id == "D-T06" || id == "D-T11") out.push_back(bars);
        if (id == "D-T12" || id == "D-T14") out.push_back(backpackButton);
        if (id == "D-T15") out.push_back(scene.gameManager->backpack);
        return out;
    }
    // Neither the box nor the line's picture covers what the line talks about.
    void ExpectBoxClearOfSubjects(const std::string& line) {
        auto* panel = d().Require("CanvasDialogue")->GetComponent<CanvasDialogue>();
        std::vector<std::pair<Vec2, Vec2>> drawn = {panel->BoxRect()};
        if (GameObject* picture = d().Require("CanvasDialogue/Picture"); picture->activeInHierarchy())
            drawn.push_back(CanvasDialogue::CanvasRect(picture));
        for (const auto& [lo, hi] : drawn)
            for (GameObject* o : SubjectsOf(line)) {
                if (!o->activeInHierarchy()) continue;
                const auto [a, b] = CanvasDialogue::CanvasRect(o);
                EXPECT_TRUE(hi.y <= a.y || lo.y >= b.y || hi.x <= a.x || lo.x >= b.x)
                    << "the dialogue (" << lo.y << " to " << hi.y << ") covers " << o->name << " (" << a.y
                    << " to " << b.y << ") while it says: " << line;
            }
    }
    bool DialogueShowing() { return d().Require("CanvasDialogue")->activeSelf(); }
    // How often the dialogue `id` was begun.
    int TimesSaid(const std::string& id) {
        return static_cast<int>(std::count(said.begin(), said.end(), FirstLine(id)));
    }
    static std::string FirstLine(const std::string& id) {
        DialoguePtr dialogue = Database::Instance->GetDialogue(id);
        return dialogue && !dialogue->dialogues.empty() ? dialogue->dialogues.front() : "";
    }

    // The menu buttons that can be pressed, in bar order.
    std::vector<std::string> Pressable() {
        std::vector<std::string> out;
        for (const char* name : {"Exit", "Discard", "Journal", "Backpack"})
            if (InRun("MenuBar")->Find(name)->GetComponent<engine::Button>()->interactable())
                out.push_back(name);
        return out;
    }
    std::string WaveLabel() { return InRun("AreaWave")->GetComponent<engine::Text>()->text; }

    // The board's slots that hold a card, in slot order.
    std::vector<int> SlotsWithCards() {
        std::vector<int> out;
        for (int i = 0; i < 9; ++i)
            if (TheBoard().cardSlots[i]->GetCard()) out.push_back(i);
        return out;
    }
    GameObject* SlotTarget(int i) { return InRun("Target" + std::to_string(i)); }
    void TapSlot(int i) {
        d().Tap(talom::test::Driver::CentreOf(SlotTarget(i)));
        d().Advance(0.3f);
    }
    // Turns over and takes every card on the board, reading what is said on the way.
    void TakeEverything() {
        for (int i : SlotsWithCards()) {
            TapSlot(i);
            ReadDialogues();
            TapSlot(i);
            ReadDialogues();
        }
    }
    // The hand's card views, left to right.
    std::vector<engine::RectTransform*> Hand() { return HandCards::Cards(); }
    std::string HandCardId(std::size_t i) {
        return Hand()[i]->gameObject()->GetComponent<CardHand>()->data->id;
    }
    // Drags hand card `i` onto board slot `slot`.
    void HitWith(std::size_t i, int slot) {
        d().Drag(talom::test::Driver::CentreOf(Hand()[i]->gameObject()),
                 talom::test::Driver::CentreOf(SlotTarget(slot)), 12);
        d().Step(2);
    }
    void TapMenu(const std::string& name) {
        d().Tap(talom::test::Driver::CentreOf(InRun("MenuBar")->Find(name)));
    }

    GameObject* InRun(const std::string& name) {
        GameObject* o =
            name.find('/') == std::string::npos ? scene.inGame->FindDeep(name) : scene.inGame->Find(name);
        if (o) return o;
        return d().Require(name);
    }

    // The record as the file holds it now.
    SaveData FileRecord() {
        auto text = engine::Files::ReadAllText(Persistence::SaveFile());
        if (!text) return {};
        return Persistence::Deserialise(*text).value_or(SaveData{});
    }

    // Every line read so far.
    std::vector<std::string> said;
};

} // namespace talom::game::test
