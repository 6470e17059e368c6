// The dialogue player: line by line, the half-second before a tap counts, pictures on
// their lines, and the actions before and after.
#include "CampaignFixture.h"

#include "game/narrative/CanvasDialogue.h"
#include "game/screens/GameManager.h"

namespace talom::game::test {
namespace {

using namespace engine;

class DialogueTest : public CampaignFixture {
  protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        Build();
    }
    static DialoguePtr Lines(std::vector<std::string> lines, std::vector<DialogueImage> images = {}) {
        auto d = std::make_shared<SODialogue>();
        d->id = "D-TEST";
        d->dialogues = std::move(lines);
        d->dialogueImages = std::move(images);
        return d;
    }
    void Show(const DialoguePtr& d, std::function<void()> pre = {}, std::function<void()> post = {}) {
        scene.gameManager->ShowDialogue(d, std::move(pre), std::move(post));
        driver->Step();
    }
    bool Proceed() const { return Active("CanvasDialogue/Window/Proceed"); }
    std::string Picture() const {
        GameObject* o = driver->Require("CanvasDialogue/Picture");
        return o->activeInHierarchy() ? o->GetComponent<Image>()->sprite : "";
    }
    // Waits out the half second and taps.
    void Next() {
        driver->Advance(0.55f);
        driver->Tap("CanvasDialogue");
    }
};

TEST_F(DialogueTest, TapsWithinHalfASecondOfALineAreIgnored) {
    Show(Lines({"one", "two"}));
    EXPECT_EQ(DialogueLine(), "one");
    EXPECT_FALSE(Proceed());
    driver->Tap("CanvasDialogue");
    driver->Advance(0.3f);
    driver->Tap("CanvasDialogue");
    EXPECT_EQ(DialogueLine(), "one");
    EXPECT_FALSE(Proceed());
    driver->Advance(0.2f);
    EXPECT_TRUE(Proceed());
    driver->ClearPlayed();
    driver->Tap("CanvasDialogue");
    EXPECT_EQ(DialogueLine(), "two");
    EXPECT_FALSE(Proceed());
    EXPECT_EQ(driver->PlayedCount("sfx/ui_button"), 1);
    // The timer starts again with each line.
    driver->Advance(0.3f);
    driver->Tap("CanvasDialogue");
    EXPECT_EQ(DialogueLine(), "two");
}

TEST_F(DialogueTest, AOneLineDialogueRunsItsPostActionAndClosesOnTheFirstAcceptedTap) {
    int posts = 0;
    Show(Lines({"only"}), {}, [&] {
        ++posts;
        EXPECT_TRUE(Active("CanvasDialogue")); // the action runs before the panel closes
    });
    driver->Tap("CanvasDialogue");
    EXPECT_EQ(posts, 0);
    Next();
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(Active("CanvasDialogue"));
}

TEST_F(DialogueTest, PicturesShowOnTheirOwnLinesOnlyAndEveryShowingGetsThemAgain) {
    DialoguePtr d = Lines({"a", "b", "c", "d"}, {{0, "home/radio"}, {2, "home/bed"}});
    for (int showing = 0; showing < 2; ++showing) {
        Show(d);
        EXPECT_EQ(Picture(), "home/radio");
        Next();
        EXPECT_EQ(DialogueLine(), "b");
        EXPECT_EQ(Picture(), "");
        Next();
        EXPECT_EQ(Picture(), "home/bed");
        Next();
        EXPECT_EQ(DialogueLine(), "d");
        EXPECT_EQ(Picture(), "");
        Next();
        EXPECT_FALSE(Active("CanvasDialogue"));
    }
    EXPECT_EQ(d->dialogueImages.size(), 2u); // the asset itself is never altered
}

TEST_F(DialogueTest, APreActionThatReplacesTheDialogueShowsTheNewOneFromItsFirstLine) {
    DialoguePtr replacement = Lines({"new first", "new second"});
    bool oldPost = false, newPost = false;
    auto* panel = scene.gameManager->canvasDialogue->GetComponent<CanvasDialogue>();
    Show(
        Lines({"old first", "old second", "old third"}),
        [&] { panel->SetDialogue(replacement, nullptr, [&] { newPost = true; }); }, [&] { oldPost = true; });
    EXPECT_EQ(DialogueLine(), "new first");
    Next();
    EXPECT_EQ(DialogueLine(), "new second");
    Next();
    EXPECT_FALSE(Active("CanvasDialogue"));
    EXPECT_TRUE(newPost);
    EXPECT_FALSE(oldPost);
}

TEST_F(DialogueTest, ThePreActionRunsBeforeTheFirstLineIsShown) {
    std::string seen = "unset";
    auto* line = driver->Require("CanvasDialogue/Window/Line")->GetComponent<Text>();
    line->text = "";
    Show(Lines({"first"}), [&] { seen = line->text; });
    EXPECT_EQ(seen, "");
    EXPECT_EQ(DialogueLine(), "first");
}

TEST_F(DialogueTest, ShowingOnAnOpenPanelReplacesTheDialogueAtTheNextTap) {
    Show(Lines({"a1", "a2", "a3"}));
    Show(Lines({"b1", "b2", "b3"}));
    EXPECT_EQ(DialogueLine(), "a1"); // the label keeps its text
    Next();
    EXPECT_EQ(DialogueLine(), "b2"); // the line index goes on
}

TEST_F(DialogueTest, DialogueCopiesRebindTheirBehaviour) {
    struct Behaviour : ICom {
        int pre = 0, post = 0;
        void PreDialogue() override { ++pre; }
        void PostDialogue() override { ++post; }
    };
    auto behaviour = std::make_shared<Behaviour>();
    DialoguePtr d = Lines({"x"});
    d->action = behaviour;
    d->BindAction();
    EXPECT_EQ(behaviour->dialogue.lock(), d);
    DialoguePtr copy = d->Clone();
    EXPECT_EQ(behaviour->dialogue.lock(), copy);
    copy->GetPreDialogueAction()();
    copy->GetPostDialogueAction()();
    EXPECT_EQ(behaviour->pre, 1);
    EXPECT_EQ(behaviour->post, 1);
    EXPECT_FALSE(Lines({"y"})->GetPreDialogueAction());
    EXPECT_FALSE(Lines({"y"})->GetPostDialogueAction());
}

TEST_F(DialogueTest, ADialogueWithoutLinesClosesOnTheFirstTapInsteadOfFailing) {
    int posts = 0;
    Show(Lines({}), {}, [&] { ++posts; });
    EXPECT_EQ(DialogueLine(), "");
    Next();
    EXPECT_FALSE(Active("CanvasDialogue"));
    EXPECT_EQ(posts, 1);
}

} // namespace
} // namespace talom::game::test
