/*
 * Plays the game from a save file through its own screens, for tests that follow a campaign. Each
 * test gets a temporary folder, a save is written there and the scene is built over it; from then
 * on the helpers tap objects by path and advance time. What happened is read back from the widgets
 * on screen or from the save on disk. The driver exists only once a build has run, so a build must
 * come before any tap or look at the screen.
 */
#include "CampaignFixture.h"

#include "engine/core/GameObject.h"
#include "game/data/Globals.h"
#include "game/presentation/TextSlideOut.h"

#include <random>

namespace talom::game::test {

using namespace engine;

void CampaignFixture::SetUp() {
    std::random_device rd;
    folder = std::filesystem::temp_directory_path() /
             ("talom-campaign-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(folder);
    Log::toStderr = false;
    Persistence::SetSaveFile((folder / "talom_sav.json").string());
    Persistence::TakeLoadNotice();
}

void CampaignFixture::TearDown() {
    // The driver goes first, so the engine is gone before its save folder is deleted. The error
    // code keeps a failed delete from throwing.
    driver.reset();
    Log::toStderr = true;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// Without a record a fresh save is written. A failed write returns before the scene is built, but
// the calling test carries on unless it checks for the failure.
void CampaignFixture::Build(std::optional<SaveData> record) {
    ASSERT_TRUE(Persistence::Save(record ? *record : Globals::FreshSaveData()));
    BuildOverTheFile();
}

void CampaignFixture::BuildOverTheFile() {
    driver = std::make_unique<talom::test::Driver>();
    // Seeding comes before the scene is built, so random draws made during the build repeat as
    // well.
    Random::InitState(20261223);
    scene = SceneBuilder::Build({});
    ads = GameObject::Create("Ads")->AddComponent<RecordingAds>();
    driver->Step();
}

SaveData CampaignFixture::NamedPlayer(int mapLevel) {
    SaveData s = Globals::FreshSaveData();
    s.name = "Rook";
    s.id = "Rook_" + s.id;
    s.isTutorialDone = true;
    s.mapLevel = mapLevel;
    return s;
}

void CampaignFixture::PlayToMap() {
    if (driver->IsShown("ReleaseNotes")) driver->Tap("ReleaseNotes");
    driver->Tap("CanvasTitle/Play");
    driver->Advance(2.2f);
}

// An unreadable file and one that does not parse both give a default record, so a test should
// check a field that differs from the default.
SaveData CampaignFixture::FileRecord() const {
    auto text = Files::ReadAllText(Persistence::SaveFile());
    if (!text) return {};
    return Persistence::Deserialise(*text).value_or(SaveData{});
}

std::string CampaignFixture::TextOf(const std::string& path) const {
    auto* t = driver->Require(path)->GetComponent<Text>();
    return t ? t->text : "";
}

std::string CampaignFixture::DialogueLine() const {
    GameObject* panel = driver->Require("CanvasDialogue");
    if (!panel->activeInHierarchy()) return "";
    return TextOf("CanvasDialogue/Window/Line");
}

// Gives "" when there is no database, no such dialogue or no lines in it, which is also what
// DialogueLine gives for a hidden panel.
std::string CampaignFixture::FirstLine(const std::string& id) {
    DialoguePtr d = Database::Instance ? Database::Instance->GetDialogue(id) : nullptr;
    return d && !d->dialogues.empty() ? d->dialogues[0] : "";
}

bool CampaignFixture::SlidingTextShown(const std::string& text) const {
    for (TextSlideOut* t : driver->root()->GetComponentsInChildren<TextSlideOut>())
        if (t->textUI && t->textUI->text == text) return true;
    return false;
}

std::string CampaignFixture::ExitSprite() const {
    return driver->Require("CanvasInGame/MenuBar/ExitSign")->GetComponent<Image>()->sprite;
}

void CampaignFixture::ReadDialogue() {
    // Two taps a line at most: one shows a line still being written whole, one goes on.
    for (int i = 0; i < 40 && Active("CanvasDialogue"); ++i) {
        driver->Advance(0.55f);
        driver->Tap("CanvasDialogue");
    }
}

void CampaignFixture::ClearBoard() {
    // The sign is checked only between rounds, so all nine targets are tapped even if the board
    // clears early. Dialogue is read first so that it is closed before the tapping starts. After
    // four rounds this gives up quietly, and the caller has to check the sign.
    for (int round = 0; round < 4 && ExitSprite() != "exit/clear"; ++round) {
        ReadDialogue();
        for (int i = 0; i < 9; ++i) {
            driver->Tap("CanvasInGame/BoardTargets/Target" + std::to_string(i));
            driver->Advance(0.35f);
        }
    }
}

// The sign is tapped twice with different effects: at "exit/clear" it brings up the level-clear
// panel, and once that is dismissed and the sign shows "exit/exit" it leaves for the map. The
// waits let each change finish before the next check.
void CampaignFixture::ClearAndLeave() {
    ClearBoard();
    ASSERT_EQ(ExitSprite(), "exit/clear");
    driver->Tap("CanvasInGame/MenuBar/ExitSign"); // the last wave is done
    driver->Advance(1.5f);
    ASSERT_TRUE(Active("LevelClearInfo"));
    driver->Tap("LevelClearInfo");
    driver->Advance(0.5f);
    ASSERT_EQ(ExitSprite(), "exit/exit");
    driver->Tap("CanvasInGame/MenuBar/ExitSign"); // home to the map with the loot
    driver->Advance(2.2f);
}

} // namespace talom::game::test
