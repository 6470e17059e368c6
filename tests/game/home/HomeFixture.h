#pragma once
// The real scene at home: the in-run screen in home mode with a save record chosen by the
// test, and the dialogues followed line by line.
#include "engine/ui/Button.h"
#include "game/ads/AdManager.h"
#include "game/home/HomeManager.h"
#include "game/inventory/Package.h"
#include "game/inventory/Storage.h"
#include "game/narrative/CanvasDialogue.h"
#include "game/scene/SceneBuilderHome.h"
#include "game/screens/InRunFixture.h"

#include <concepts>
#include <functional>
#include <string>
#include <vector>

namespace talom::game::test {

// The dialogue player is a port to bind (until the real panel is in the scene).
template <class P>
concept DialoguePort =
    requires(std::function<void(DialoguePtr, std::function<void()>, std::function<void()>)> f) {
    P::SetDialogue = f;
};

class HomeFixture : public InRunFixture {
  protected:
    void SetUp() override {
        InRunFixture::SetUp();
        HookDialogues();
    }

    // Shows home as the map's home button does, with this backpack and storage (home draws
    // no cards), then puts these cards into the hand.
    void GoHome(const std::vector<std::string>& deck = {}, const std::vector<std::string>& storage = {},
                const std::vector<std::string>& hand = {}) {
        Save().deck = deck;
        Save().storage = storage;
        SceneBuilderHome::StartHome(scene);
        d().Step(2);
        Settle();
        for (const std::string& id : hand)
            AddToHand(id);
    }
    HomeManager& Manager() { return *HomeManager::Instance; }
    Package& ThePackage() { return *Manager().package; }
    Storage& TheStorage() { return *Manager().storage; }
    void Tap(const std::string& name) { TapObject(d().Require(name)); }
    // Opens the bed panel and presses rest; true when the rest button could be pressed.
    bool RestAtBed() {
        Tap("BedButton");
        d().Advance(0.4f);
        bool usable = RestButton().interactable();
        Tap("Rest");
        return usable;
    }
    engine::Button& RestButton() { return *d().Require("Rest")->GetComponent<engine::Button>(); }
    // The whole night: the fade, the old day, the new day, the fade away.
    void SleepThroughTheNight() {
        d().Advance(1.1f); // fade to black, the overlay comes up
        d().Advance(1.0f); // fade back in
        d().Advance(3.0f); // the old day, then the new one
        d().Advance(2.1f); // the new day, then the fade
        d().Advance(2.2f); // black, the overlay closes, fade in
    }
    // The radio list's entry texts, top to bottom.
    std::vector<std::string> RadioEntries() {
        std::vector<std::string> out;
        engine::GameObject* list = d().Require("Requests");
        for (int i = 0; i < list->childCount(); ++i)
            if (engine::GameObject* name = list->GetChild(i)->Find("Name"))
                out.push_back(name->GetComponent<engine::Text>()->text);
        return out;
    }
    std::string ComName(const std::string& id) { return Manager().GetCom(id)->name; }
    void OpenRadio() {
        Tap("RadioButton");
        d().Advance(0.4f);
    }
    // Taps the radio entry showing this request.
    void Answer(const std::string& id) {
        engine::GameObject* list = d().Require("Requests");
        for (int i = 0; i < list->childCount(); ++i) {
            engine::GameObject* entry = list->GetChild(i);
            if (entry->Find("Name")->GetComponent<engine::Text>()->text == ComName(id)) {
                TapObject(entry);
                d().Step(1);
                return;
            }
        }
        ADD_FAILURE() << "no radio entry for " << id;
    }
    std::vector<std::string> Ids(const CardList& cards) {
        std::vector<std::string> out;
        for (const CardPtr& c : cards)
            out.push_back(c->id);
        return out;
    }
    std::vector<std::string> HandIds() {
        std::vector<std::string> out;
        for (CardHand* c : Hand())
            out.push_back(c->data->id);
        return out;
    }
    CardList Cards(const std::vector<std::string>& ids) {
        CardList out;
        for (const auto& id : ids)
            out.push_back(Card(id)->Clone());
        return out;
    }

    // --- The dialogue player, the stand-in port or the real panel.
    template <class P = CanvasDialogue> void HookDialogues() {
        if constexpr (DialoguePort<P>) {
            P::SetDialogue = [this](DialoguePtr dialogue, std::function<void()> pre,
                                    std::function<void()> post) {
                current = dialogue;
                pendingPost = std::move(post);
                if (pre) pre();
            };
        }
    }
    // The dialogue showing now, or none.
    template <class P = CanvasDialogue> DialoguePtr ShownDialogue() {
        if constexpr (DialoguePort<P>) {
            return current;
        } else {
            engine::GameObject* o = Gm().canvasDialogue;
            auto* panel = o && o->activeInHierarchy() ? o->GetComponent<P>() : nullptr;
            return panel ? panel->data : nullptr;
        }
    }
    // Reads the dialogue to its end (its post action runs).
    template <class P = CanvasDialogue> void FinishDialogue() {
        if constexpr (DialoguePort<P>) {
            auto post = std::move(pendingPost);
            pendingPost = {};
            current = nullptr;
            if (post) post();
        } else {
            for (int i = 0; i < 30 && ShownDialogue<P>(); ++i) {
                d().Advance(0.6f);
                TapObject(Gm().canvasDialogue);
            }
        }
        d().Step(2);
    }

    DialoguePtr current;
    std::function<void()> pendingPost;
};

} // namespace talom::game::test
