// The player's settings: their file (round trip, damaged or missing), the panel on the title
// screen and the map, and what each one changes in play: volumes, screen shake, speed.
#include "game/screens/InRunFixture.h"

#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/ui/Image.h"
#include "game/data/SOSearchable.h"
#include "game/presentation/Shaker.h"
#include "game/settings/SettingsManager.h"

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace talom::game::test {

namespace {
// The arguments follow the order music, sound, mute, shake, speed, full screen. The defaults they
// are compared with below are 100, 100, false, true, 1 and false.
Settings Make(int music, int sound, bool mute, bool shake, float speed, bool full) {
    Settings s;
    s.musicVolume = music;
    s.soundVolume = sound;
    s.muteAll = mute;
    s.screenShake = shake;
    s.animationSpeed = speed;
    s.fullscreen = full;
    return s;
}
} // namespace

// The samples take both volumes to 0 and 100, both values of each switch and the speeds 1, 1.5 and
// 2.
TEST(SettingsFileTest, EverySettingComesBackAsItWasWritten) {
    for (const Settings& s : {Settings{}, Make(0, 100, true, false, 1.5f, true),
                              Make(30, 0, false, true, 2, false), Make(100, 70, true, true, 1, false)})
        EXPECT_EQ(Settings::FromJson(s.ToJson()), s) << s.ToJson();
}

TEST(SettingsFileTest, ADamagedFileGivesTheDefaultsForWhatItCannotSay) {
    engine::Log::toStderr = false;
    struct Case {
        const char* text;
        Settings expected;
    } cases[] = {
        {"", Settings{}},
        {"{\"musicVolume\": 40", Settings{}}, // cut short
        {"[40, 50]", Settings{}},
        {"null", Settings{}},
        {"{\"musicVolume\": 250, \"soundVolume\": 40}", Make(100, 40, false, true, 1, false)},
        {"{\"musicVolume\": -5, \"soundVolume\": 33.5}", Settings{}},
        {"{\"muteAll\": \"yes\", \"screenShake\": false}", Make(100, 100, false, false, 1, false)},
        {"{\"animationSpeed\": 3, \"fullscreen\": true}", Make(100, 100, false, true, 1, true)},
        {"{\"animationSpeed\": 1.5, \"extra\": [1]}", Make(100, 100, false, true, 1.5f, false)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Settings::FromJson(c.text), c.expected) << c.text;
    // The flag is static and would otherwise stay off for the tests that run after this one.
    engine::Log::toStderr = true;
}

class SettingsTest : public InRunFixture {
  protected:
    // Asked for anew on each call, so that no test keeps hold of a mixer across a Restart.
    engine::HeadlessMixer& Mixer() { return *engine::Audio::Recorder(); }
    std::string SettingsFile() { return (folder / SettingsManager::FILE_NAME).string(); }
    // Replaces the whole file. The tests call Restart afterwards so that the new text is loaded.
    void WriteSettingsFile(const std::string& text) { std::ofstream(SettingsFile()) << text; }
    // A fresh scene over the same folder, as when the game is started again.
    void Restart() {
        // Without this reset the new driver would be constructed while the old one was still
        // alive, since the assignment destroys the old one last.
        driver.reset();
        driver = std::make_unique<talom::test::Driver>();
        scene = SceneBuilder::Build({});
    }
    void OpenTitlePanel() {
        // The release notes can lie over the title after a start and would take the tap meant for
        // the settings button.
        if (d().IsShown("CanvasTitle/ReleaseNotes")) d().Tap("CanvasTitle/ReleaseNotes");
        d().Tap("CanvasTitle/SettingsButton");
        d().Advance(0.4f);
    }
    void TapPanel(const std::string& control) { d().Tap("CanvasTitle/SettingsPanel/Window/" + control); }
    std::string Shown(const std::string& control) {
        return d().TextOf("CanvasTitle/SettingsPanel/Window/" + control);
    }
};

TEST_F(SettingsTest, WithoutAFileTheDefaultsApplyAndNothingIsWrittenUntilAChange) {
    EXPECT_EQ(SettingsManager::Instance->Current(), Settings{});
    EXPECT_FLOAT_EQ(Mixer().musicVolume, 1);
    EXPECT_FLOAT_EQ(Mixer().soundVolume, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    // Starting the game must not create the file.
    EXPECT_FALSE(engine::Files::Exists(SettingsFile()));
}

TEST_F(SettingsTest, ADamagedFileStartsTheGameOnTheDefaults) {
    // The closing brace is missing, so even the readable 20 is dropped. The next test has the same
    // text with its brace, and there the 20 is kept.
    WriteSettingsFile("{\"musicVolume\": 20, \"animationSpeed\": \"fast\", ");
    Restart();
    EXPECT_EQ(SettingsManager::Instance->Current(), Settings{});
    EXPECT_TRUE(scene.title->activeSelf());
}

// A file with values the game cannot use is kept as it was before the next change writes
// over it; one that is no file to read (a pipe, a device) is moved aside at once; what a
// killed write left beside it is cleared away.
TEST_F(SettingsTest, ADamagedOrOddFileIsKeptAsideBeforeItIsWrittenOver) {
    // Valid JSON with one unusable value: the music volume is taken and the speed falls back to
    // its default.
    const std::string damaged = "{\"musicVolume\": 20, \"animationSpeed\": \"fast\"}";
    WriteSettingsFile(damaged);
    std::ofstream(SettingsFile() + ".tmp-Zz09Qq") << "{\"musicVol";
    Restart();
    EXPECT_EQ(SettingsManager::Instance->Current().musicVolume, 20) << "what could be read is kept";
    // The copy is there right after the start, before any setting has changed.
    EXPECT_EQ(engine::Files::ReadAllText(SettingsFile() + ".bad-1"), damaged);
    EXPECT_FALSE(engine::Files::Exists(SettingsFile() + ".tmp-Zz09Qq"));
    Settings changed = SettingsManager::Instance->Current();
    changed.soundVolume = 40;
    SettingsManager::Instance->Change(changed);
    EXPECT_EQ(engine::Files::ReadAllText(SettingsFile() + ".bad-1"), damaged)
        << "the copy outlives the change";

    std::filesystem::remove(SettingsFile());
    // Opening a pipe for reading normally blocks until something writes to it, so a start that
    // simply read this path would hang.
    ASSERT_EQ(::mkfifo(SettingsFile().c_str(), 0600), 0);
    Restart();
    EXPECT_EQ(SettingsManager::Instance->Current(), Settings{});
    // The name ending in 1 is taken by the earlier copy, so the next number is used. The type is
    // still a pipe, which shows that it was moved and not copied.
    EXPECT_EQ(std::filesystem::status(SettingsFile() + ".bad-2").type(), std::filesystem::file_type::fifo);
    SettingsManager::Instance->Change(changed);
    EXPECT_TRUE(std::filesystem::is_regular_file(SettingsFile()));
}

TEST_F(SettingsTest, ThePanelAppliesEachChangeAtOnceAndTheNextStartKeepsIt) {
    OpenTitlePanel();
    ASSERT_TRUE(d().IsShown("CanvasTitle/SettingsPanel"));
    EXPECT_EQ(Shown("MusicValue"), "100 %");
    TapPanel("MusicDown");
    TapPanel("MusicDown");
    TapPanel("SoundDown");
    // Each tap is a step of 10: two down from 100 give 80, and the mixer gets the same value as a
    // fraction, 0.8.
    EXPECT_EQ(Shown("MusicValue"), "80 %");
    EXPECT_EQ(Shown("SoundValue"), "90 %");
    EXPECT_FLOAT_EQ(Mixer().musicVolume, 0.8f);
    EXPECT_FLOAT_EQ(Mixer().soundVolume, 0.9f);
    TapPanel("SoundUp");
    TapPanel("SoundUp"); // no higher than 100
    EXPECT_EQ(Shown("SoundValue"), "100 %");

    TapPanel("Mute");
    EXPECT_EQ(Shown("Mute"), "ON");
    // Mute silences the mixer but leaves the chosen volumes alone; the file checked below still
    // says 80 and 100.
    EXPECT_FLOAT_EQ(Mixer().musicVolume, 0);
    EXPECT_FLOAT_EQ(Mixer().soundVolume, 0);
    TapPanel("Shake");
    EXPECT_EQ(Shown("Shake"), "OFF");
    TapPanel("Speed2");
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 2);
    EXPECT_EQ(d().Require("CanvasTitle/SettingsPanel/Window/Speed2")->GetComponent<engine::Image>()->sprite,
              "ui/button_primary");
    // A local flag stands in for the window, so the test can see what the panel asks for and can
    // change the window's state behind its back.
    bool fullscreen = false;
    SettingsManager::SetFullscreen = [&fullscreen](bool on) { fullscreen = on; };
    SettingsManager::IsFullscreen = [&fullscreen] { return fullscreen; };
    TapPanel("Fullscreen");
    EXPECT_TRUE(fullscreen);

    Settings chosen = Make(80, 100, true, false, 2, true);
    // Loaded before Close is tapped, so the changes are saved as they are made and not when the
    // panel closes.
    EXPECT_EQ(SettingsManager::Load(), chosen);
    TapPanel("Close");
    d().Advance(0.4f);
    EXPECT_FALSE(d().IsShown("CanvasTitle/SettingsPanel"));

    // F11 left full screen behind the panel's back: the panel shows the window as it is.
    fullscreen = false;
    d().Tap("CanvasTitle/SettingsButton");
    d().Advance(0.4f);
    EXPECT_EQ(Shown("Fullscreen"), "OFF");
    // Opening the panel also brings the stored setting into line with the window.
    EXPECT_FALSE(SettingsManager::Load().fullscreen);
    // Puts full screen back on, so that the stored settings equal `chosen` again for the
    // comparison after the restart.
    TapPanel("Fullscreen");
    EXPECT_TRUE(fullscreen);

    Restart();
    EXPECT_EQ(SettingsManager::Instance->Current(), chosen);
    // Mute survives the restart too: the mixer stays at 0 while the panel still shows the 80 %
    // behind it.
    EXPECT_FLOAT_EQ(Mixer().musicVolume, 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 2);
    OpenTitlePanel();
    EXPECT_EQ(Shown("MusicValue"), "80 %");
    EXPECT_EQ(Shown("Fullscreen"), "ON");
}

TEST_F(SettingsTest, TheMapHasItsOwnGearForTheSamePanel) {
    // The record is made to look like that of a player who may be on the map. The map is then
    // shown directly, without going through Play and its fade.
    Save().name = "Ruth";
    Save().isTutorialDone = true;
    scene.title->SetActive(false);
    Gm().ShowCanvasMap(true);
    d().Advance(0.5f);
    d().Tap("CanvasMap/SettingsButton");
    d().Advance(0.4f);
    ASSERT_TRUE(d().IsShown("CanvasMap/SettingsPanel"));
    d().Tap("CanvasMap/SettingsPanel/Window/Speed1");
    // The number in the button's name is not the speed: Speed1 sets 1.5 and Speed2 sets 2.
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.5f);
    EXPECT_FLOAT_EQ(SettingsManager::Load().animationSpeed, 1.5f);
}

// Screen shake on and off, by a real melee hit that lets a second zombie strike.
class ScreenShakeTest : public SettingsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScreenShakeTest, OffKeepsTheBoardAndTheClawMarksStillWhileTheCardsStillShake) {
    bool shakeOn = GetParam();
    Settings s;
    s.screenShake = shakeOn;
    // Set before the hit, because the shakes start with the strike.
    SettingsManager::Instance->Change(s);
    Start(TestLevel(2), {}, 20, 10);
    CardBoard* target = Deal(0, Zombie("Z-01", 5, 3), true);
    Deal(1, Zombie("Z-01", 9, 2), true);
    Settle();
    AddToHand("WM-01");
    DragToSlot(0, 0);
    // Both face-up zombies strike, for 3 and 2: 20 - 3 - 2 = 15.
    EXPECT_EQ(TheStatus().hp, 15); // the hit and the strikes happen either way
    // A Shaker on an object is the sign that it is shaking, so this is read right after the drop,
    // without letting more time pass.
    EXPECT_EQ(TheBoard().gameObject()->GetComponent<Shaker>() != nullptr, shakeOn);
    EXPECT_EQ(InRun("Clawed")->GetComponent<Shaker>() != nullptr, shakeOn);
    // The card's own shake does not depend on the setting.
    EXPECT_NE(target->gameObject()->GetComponent<Shaker>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, ScreenShakeTest, ::testing::Bool());

TEST_F(SettingsTest, DoubleSpeedEndsTheTwoSecondSearchInOneSecond) {
    Start(TestLevel(2), {}, 20, 5);
    // A clone, so that the changes below do not reach the card the other tests get by the same id.
    auto container = std::static_pointer_cast<SOSearchable>(Card("S-02")->Clone());
    container->cards = {Card("WM-08")};
    container->spawnChance = 100;
    container->isLockable = false;
    Deal(6, container, true);
    Settle();
    Settings fast;
    fast.animationSpeed = 2;
    SettingsManager::Instance->Change(fast);
    d().Tap("Target6");
    // At double speed 0.9 seconds count as 1.8 of the search's two, so it is still running. The
    // next 0.15 bring it to 2.1, just past the end.
    d().Advance(0.9f);
    EXPECT_TRUE(Showing("SearchPanel"));
    d().Advance(0.15f);
    EXPECT_FALSE(Showing("SearchPanel"));
    ASSERT_NE(TheBoard().cardSlots[6]->GetCard(), nullptr);
    EXPECT_EQ(TheBoard().cardSlots[6]->GetCard()->GetData()->id, "WM-08");
}

} // namespace talom::game::test
