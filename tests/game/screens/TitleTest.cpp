// The title screen: where play leads, the name entry, the quit panel.
#include "CampaignFixture.h"

#include "engine/platform/Files.h"
#include "game/data/Globals.h"
#include "game/encounter/Board.h"
#include "game/scene/SceneBuilderCampaign.h"
#include "game/screens/Application.h"
#include "game/screens/ReleaseNotes.h"

#include <fstream>

namespace talom::game::test {
namespace {

using engine::Key;

// Build starts the game over a given save record and BuildOverTheFile over whatever the file
// already holds, so a second launch in a test goes through the second one.
class TitleTest : public CampaignFixture {
  protected:
    // Opens the name entry and submits `name` typed on the keyboard.
    void SubmitName(const std::string& name) {
        // Play leads to the name entry only while the record has no name, so a test has to build
        // an unnamed player before calling this.
        driver->Tap("CanvasTitle/Play");
        ASSERT_TRUE(Active("InputNamePanel"));
        // Gives the panel time to open before keys and taps are sent to it.
        driver->Advance(0.4f);
        driver->Type(name);
        driver->Tap("CanvasTitle/InputNamePanel/Window/Submit");
    }
};

TEST_F(TitleTest, ShowsTheReleaseNotesAfterTheFirstFrame) {
    Build(NamedPlayer());
    EXPECT_TRUE(Active("ReleaseNotes"));
    EXPECT_TRUE(Active("CanvasTitle/ReleaseNotes/Window/Title"));
    EXPECT_EQ(driver->PlayedCount("music/title"), 1);
    driver->Tap("ReleaseNotes");
    EXPECT_FALSE(Active("ReleaseNotes"));
}

TEST_F(TitleTest, BeforeANameIsEnteredNoUserLineShows) {
    Build();
    EXPECT_FALSE(Active("CanvasTitle/UserName"));
    // The label's text is checked although the label is hidden: the placeholder name must not be
    // in it, or it could flash up when the label is shown.
    EXPECT_EQ(TextOf("CanvasTitle/UserName").find("_TEMP_"), std::string::npos);
}

TEST_F(TitleTest, ANewPlayerMeetsTheReleaseNotesOnlyOnTheLaunchAfterTheName) {
    Build();
    EXPECT_FALSE(Active("ReleaseNotes"));
    SubmitName("Wren");
    // The first game is torn down before the next one is built over the same file. The name is the
    // one thing that changed between the two launches.
    driver.reset();
    BuildOverTheFile();
    EXPECT_TRUE(Active("ReleaseNotes"));
}

TEST_F(TitleTest, TheReleaseNotesShowOncePerVersionAndTheButtonOpensThemAgain) {
    Build(NamedPlayer());
    ASSERT_TRUE(Active("ReleaseNotes"));
    driver->Tap("ReleaseNotes");
    driver.reset();
    BuildOverTheFile();
    EXPECT_FALSE(Active("ReleaseNotes"));
    // The button opens the notes whether or not this version has been seen.
    driver->Tap("CanvasTitle/WhatsNew");
    EXPECT_TRUE(Active("ReleaseNotes"));
    driver->Step(); // the heading shows from the end of the frame
    EXPECT_TRUE(Active("CanvasTitle/ReleaseNotes/Window/Title"));
    driver->Tap("ReleaseNotes");
    EXPECT_FALSE(Active("ReleaseNotes"));
}

// The name entry covers the whole title: its backdrop is over the notes button, which must
// neither show through it nor open the notes over the half-typed name.
TEST_F(TitleTest, TheNotesButtonStaysUnderTheNameEntryAndTakesNoTapThroughIt) {
    Build();
    driver->Tap("CanvasTitle/Play");
    ASSERT_TRUE(Active("InputNamePanel"));
    driver->Advance(0.4f);
    driver->Type("Wren");
    // The tap goes to a point on the screen instead of to the button itself, so the backdrop lying
    // above it can catch it.
    driver->Tap(talom::test::Driver::CentreOf(driver->Require("CanvasTitle/WhatsNew")));
    EXPECT_FALSE(Active("ReleaseNotes"));
    EXPECT_TRUE(Active("InputNamePanel"));
    driver->Tap("CanvasTitle/InputNamePanel/Window/Submit");
    // The whole name arrives, so the stray tap neither closed the entry nor cleared what was
    // typed.
    EXPECT_EQ(Save().name, "Wren");
}

TEST_F(TitleTest, NotesSeenForAnOlderVersionShowAgain) {
    ASSERT_TRUE(Persistence::Save(NamedPlayer()));
    std::ofstream(ReleaseNotes::SeenFilePath()) << "0.0.1";
    BuildOverTheFile();
    EXPECT_TRUE(Active("ReleaseNotes"));
    // Nothing has been tapped yet, so the version is recorded when the notes appear, not when they
    // are closed.
    EXPECT_EQ(engine::Files::ReadAllText(ReleaseNotes::SeenFilePath()), SceneBuilderCampaign::VERSION);
}

TEST_F(TitleTest, ANamedPlayerSeesTheirNameAfterTheFirstFrame) {
    Build(NamedPlayer());
    EXPECT_TRUE(Active("CanvasTitle/UserName"));
    EXPECT_EQ(TextOf("CanvasTitle/UserName"), "User: " + NamedPlayer().name);
}

// The text in `what` becomes the end of the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct PlayCase {
    const char* what;
    bool named;
    bool tutorialDone;
};

class PlayDestination : public TitleTest, public ::testing::WithParamInterface<PlayCase> {};

// The name is asked for before the tutorial flag matters: without a name Play stays on the title,
// with a name it goes to the tutorial, and with both done it goes to the map.
TEST_P(PlayDestination, LeadsToNameEntryTutorialOrMap) {
    const PlayCase& c = GetParam();
    SaveData record = Globals::FreshSaveData();
    if (c.named) record.name = "Rook";
    record.isTutorialDone = c.tutorialDone;
    Build(record);
    // The notes lie over the title for a named player and would take the tap meant for Play. An
    // unnamed player does not get them.
    if (c.named) driver->Tap("ReleaseNotes");
    driver->Tap("CanvasTitle/Play");
    EXPECT_EQ(driver->PlayedCount("sfx/ui_button"), 1);
    driver->Advance(2.2f); // a whole fade out and in
    // The name entry opens on the title itself, so the title must still be active. The checks
    // further down are about having left it.
    if (!c.named) {
        EXPECT_TRUE(Active("InputNamePanel"));
        EXPECT_TRUE(Active("CanvasTitle"));
        EXPECT_FALSE(Active("CanvasMap"));
        return;
    }
    EXPECT_FALSE(Active("CanvasTitle"));
    EXPECT_FALSE(Active("InputNamePanel"));
    if (!c.tutorialDone) {
        EXPECT_TRUE(Active("CanvasInGame"));
        EXPECT_FALSE(Active("CanvasMap"));
        ASSERT_TRUE(scene.board->levelData);
        EXPECT_TRUE(scene.board->levelData->IsTutorial());
        // A copy of the tutorial, and the backpack emptied in memory only.
        EXPECT_NE(scene.board->levelData, Database::Instance->GetContent().FindLevelByName("Tutorial"));
        EXPECT_TRUE(Save().deck.empty());
        EXPECT_FALSE(FileRecord().deck.empty());
    } else {
        EXPECT_TRUE(Active("CanvasMap"));
        EXPECT_FALSE(Active("CanvasInGame"));
    }
}

INSTANTIATE_TEST_SUITE_P(Records, PlayDestination,
                         ::testing::Values(PlayCase{"NoName", false, false},
                                           PlayCase{"TutorialNotDone", true, false},
                                           PlayCase{"BothDone", true, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TitleTest, ThePlayButtonGoesToTheMapOnlyAfterTheFadeIsBlack) {
    Build(NamedPlayer());
    driver->Tap("ReleaseNotes");
    driver->Tap("CanvasTitle/Play");
    // A whole fade is given 2.2 seconds in these tests, so black falls at about half of that. At
    // 0.8 seconds the title must still be there, and at 0.8 + 0.4 = 1.2 the map has taken its
    // place.
    driver->Advance(0.8f);
    EXPECT_TRUE(Active("CanvasTitle"));
    EXPECT_FALSE(Active("CanvasMap"));
    driver->Advance(0.4f);
    EXPECT_TRUE(Active("CanvasMap"));
}

// Three characters is just under the limit; the four of "Anna" are accepted further down.
TEST_F(TitleTest, AThreeCharacterNameIsRefusedAndNothingIsSaved) {
    Build();
    SaveData before = FileRecord();
    SubmitName("Ann");
    EXPECT_TRUE(Active("CanvasTitle/InputNamePanel/Window/Error"));
    EXPECT_TRUE(Active("InputNamePanel"));
    // An accepted name closes the panel within 0.4 seconds, so a full second shows that it is not
    // closing late.
    driver->Advance(1);
    EXPECT_TRUE(Active("InputNamePanel"));
    EXPECT_EQ(FileRecord().name, "_TEMP_");
    // An accepted name is also put in front of the id, so an unchanged id shows that this half of
    // the change was held back too.
    EXPECT_EQ(FileRecord().id, before.id);
    EXPECT_EQ(Save().name, "_TEMP_");
}

class AcceptedName : public TitleTest, public ::testing::WithParamInterface<std::string> {};

// The name must reach the file, the record in memory and the label, and the id must keep its old
// key behind the name.
TEST_P(AcceptedName, BecomesTheNameAndTheFrontOfTheIdAndIsWritten) {
    Build();
    const std::string oldKey = FileRecord().id;
    // A fresh id is a key of 64 characters. "Anna" then gives 4 + 1 + 64 = 69, with the underscore
    // between.
    ASSERT_EQ(oldKey.size(), 64u);
    SubmitName(GetParam());
    SaveData file = FileRecord();
    EXPECT_EQ(file.name, GetParam());
    EXPECT_EQ(file.id, GetParam() + "_" + oldKey);
    EXPECT_EQ(Save().id, file.id);
    EXPECT_FALSE(Active("CanvasTitle/InputNamePanel/Window/Error"));
    driver->Step(); // the label refreshes at the end of a frame
    EXPECT_EQ(TextOf("CanvasTitle/UserName"), "User: " + GetParam());
    driver->Advance(0.4f); // "SlideOut" ends by closing the panel
    EXPECT_FALSE(Active("InputNamePanel"));
    // The next play starts the tutorial.
    driver->Tap("CanvasTitle/Play");
    driver->Advance(2.2f);
    EXPECT_TRUE(Active("CanvasInGame"));
    ASSERT_TRUE(scene.board->levelData);
    EXPECT_TRUE(scene.board->levelData->IsTutorial());
}

// Four characters is the shortest name accepted.
INSTANTIATE_TEST_SUITE_P(Lengths, AcceptedName, ::testing::Values("Anna", "Marta"));

TEST_F(TitleTest, ANameThatCannotBeWrittenKeepsThePanelOpenAndTheRecordUnnamed) {
    Build();
    // The save file's folder turns into a file: no write can succeed.
    std::filesystem::remove_all(folder);
    { std::ofstream(folder.string()) << "in the way"; }
    // The name itself is long enough, so the error can only come from the failed write. The record
    // in memory must then stay unnamed, or it would disagree with what is on disk.
    SubmitName("Marta");
    EXPECT_TRUE(Active("InputNamePanel"));
    EXPECT_TRUE(Active("CanvasTitle/InputNamePanel/Window/Error"));
    EXPECT_EQ(Save().name, "_TEMP_");
    // The path is a plain file by now; removing it leaves the place free for a folder again.
    std::filesystem::remove(folder);
}

TEST_F(TitleTest, EscapeTogglesTheQuitPanelAndNoClosesIt) {
    Build();
    EXPECT_FALSE(Active("CanvasQuit"));
    driver->Press(Key::Escape);
    EXPECT_TRUE(Active("CanvasQuit"));
    driver->Press(Key::Escape);
    EXPECT_FALSE(Active("CanvasQuit"));
    // The second press closed the panel, so a third is needed to give No something to close.
    driver->Press(Key::Escape);
    driver->Tap("CanvasQuit/Window/No");
    EXPECT_FALSE(Active("CanvasQuit"));
    EXPECT_FALSE(Application::quitRequested);
}

TEST_F(TitleTest, TheQuitButtonAsksFirstAndYesQuits) {
    Build();
    driver->Tap("CanvasTitle/Quit");
    EXPECT_TRUE(Active("CanvasQuit"));
    // Quitting is a static flag that the test can read, so the process does not have to end. The
    // button alone must leave it unset.
    EXPECT_FALSE(Application::quitRequested);
    driver->Tap("CanvasQuit/Window/Yes");
    EXPECT_TRUE(Application::quitRequested);
}

} // namespace
} // namespace talom::game::test
