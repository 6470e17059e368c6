// The dialogue player: line by line, each written out, a tap that finishes the line being
// written, the half-second before a tap goes on, pictures on their lines, the actions before
// and after, and where the box sits beside what a line talks about.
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
    // Waits until the line is written out and has been up whole for half a second, and taps.
    void Next() {
        for (int frame = 0; frame < 600 && !Proceed(); ++frame)
            driver->Step();
        driver->Tap("CanvasDialogue");
    }
    Text* LineLabel() const { return driver->Require("CanvasDialogue/Window/Line")->GetComponent<Text>(); }
    // How much of the line the player sees written.
    int Written() const {
        Text* t = LineLabel();
        return t->visibleCharacters < 0 ? t->CharacterCount() : t->visibleCharacters;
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

TEST_F(DialogueTest, ALineIsWrittenOutAndATapWhileItIsWrittenShowsItWholeWithoutGoingOn) {
    const std::string first =
        "The number on the left of a zombie is its health, the one on the right is how hard it hits.";
    Show(Lines({first, "two"}));
    EXPECT_EQ(DialogueLine(), first);
    driver->Advance(0.3f);
    EXPECT_GT(Written(), 5);
    EXPECT_LT(Written(), 40) << "written out a little at a time";
    EXPECT_FALSE(Proceed());
    // A fast double tap: the first shows the whole line, the second does not skip it unread.
    driver->ClearPlayed();
    driver->Tap("CanvasDialogue");
    EXPECT_EQ(Written(), LineLabel()->CharacterCount());
    EXPECT_EQ(LineLabel()->visibleCharacters, -1);
    driver->Tap("CanvasDialogue");
    EXPECT_EQ(DialogueLine(), first);
    EXPECT_EQ(driver->PlayedCount("sfx/ui_button"), 0);
    EXPECT_FALSE(Proceed());
    // Half a second after it showed whole, the next tap goes on, and the next line is written
    // from its start.
    driver->Advance(0.55f);
    EXPECT_TRUE(Proceed());
    driver->Tap("CanvasDialogue");
    EXPECT_EQ(DialogueLine(), "two");
    EXPECT_LT(Written(), 3);
}

TEST_F(DialogueTest, ALineLeftAloneIsWrittenToItsEndAndThenInvitesTheTap) {
    const std::string line(110, 'x');
    Show(Lines({line, "next"}));
    const float seconds = line.size() / CanvasDialogue::CHARACTERS_PER_SECOND;
    driver->Advance(seconds - 0.2f);
    EXPECT_LT(Written(), 110);
    EXPECT_FALSE(Proceed());
    driver->Advance(0.3f);
    EXPECT_EQ(Written(), 110);
    EXPECT_FALSE(Proceed()) << "the half second counts from the whole line";
    driver->Advance(0.55f);
    EXPECT_TRUE(Proceed());
    Next();
    EXPECT_EQ(DialogueLine(), "next");
}

TEST_F(DialogueTest, TheBoxSitsClearOfWhatTheLineTalksAbout) {
    auto* panel = scene.gameManager->canvasDialogue->GetComponent<CanvasDialogue>();
    auto subject = [](const std::string& name, Vec2 centre, Vec2 size) {
        GameObject* o = GameObject::Create(name);
        o->transform().localPosition = {centre.x, centre.y, 0};
        o->transform().sizeDelta = size;
        return o;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<Vec2, Vec2>> subjects; // centre, size
        float expectBottomAbove;                     // the box's lower edge is at least this high
        float expectTopBelow;                        // and its upper edge at most this high
    };
    const Vec2 card{280, 392};
    const std::vector<Case> cases = {
        {"nothing: its usual place above the hand", {}, 290, 850},
        {"a card in the board's middle row", {{{540, 1050}, card}}, 290, 850},
        {"a card in the bottom row", {{{240, 626}, card}}, 850, 1680},
        {"a card in the hand and one in the top row", {{{540, 100}, card}, {{840, 1474}, card}}, 290, 850},
        {"the exit sign in the menu bar", {{{960, 375}, {120, 120}}}, 850, 1680},
        {"the open backpack over the board", {{{540, 1050}, {1000, 1180}}}, 1640, 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GameObject*> objects;
        for (const auto& [centre, size] : c.subjects)
            objects.push_back(subject("Subject", centre, size));
        panel->SetSubjects(objects);
        Show(Lines({"A line about it.", "And a second one."}));
        for (int line = 0; line < 2; ++line) {
            const auto [lo, hi] = panel->BoxRect();
            EXPECT_GE(lo.y, c.expectBottomAbove);
            EXPECT_LE(hi.y, c.expectTopBelow);
            for (GameObject* o : objects) {
                const auto [a, b] = CanvasDialogue::CanvasRect(o);
                EXPECT_TRUE(hi.y <= a.y || lo.y >= b.y || hi.x <= a.x || lo.x >= b.x) << "the box covers it";
            }
            // The line and its marker sit inside the box wherever it is.
            const auto [la, lb] = CanvasDialogue::CanvasRect(LineLabel()->gameObject());
            EXPECT_TRUE(la.y >= lo.y && lb.y <= hi.y);
            Next();
        }
        EXPECT_FALSE(Active("CanvasDialogue"));
        for (GameObject* o : objects)
            GameObject::Destroy(o);
    }
    // Closing forgets the subjects: the next dialogue sits in the usual place.
    Show(Lines({"Another dialogue."}));
    EXPECT_GE(panel->BoxRect().first.y, 290);
    EXPECT_LE(panel->BoxRect().second.y, 850);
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
