// The autoplay bot over small stand-in screens built from the engine's own widgets: it
// plays them only through taps and drags at what it can reach, stops on the first broken
// rule and names it, and tells each campaign's end in one line.
#include "app/Autoplay.h"
#include "SaveFolderTest.h"
#include "app/CommandLine.h"
#include "app/Invariants.h"
#include "engine/core/Tween.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "game/data/Database.h"
#include "game/data/Globals.h"
#include "game/data/Persistence.h"
#include "game/encounter/HandCards.h"
#include "game/inventory/Backpack.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayVerifier.h"
#include "game/replay/Replays.h"
#include "game/scene/SceneBuilder.h"
#include "game/screens/GameManager.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

namespace talom::test {

using namespace talom::engine;
using app::Autoplay;
using app::AutoplaySettings;
using app::CampaignView;
using app::Invariants;
using game::Persistence;
using game::SaveData;

namespace {

// Counts the drags it is given (a card a player can pick up).
class Draggable : public Component, public IDragHandler {
  public:
    int drags = 0;
    Vec2 last{};
    void OnDrag(const PointerEventData& e) override {
        ++drags;
        last = e.position;
    }
};

// Counts the taps that reach it (a panel's backdrop that puts the panel down).
class Tappable : public Component, public IPointerClickHandler {
  public:
    int taps = 0;
    void OnPointerClick(const PointerEventData&) override { ++taps; }
};

// The rules of a stand-in screen: what its buttons do to the saved record.
struct ShopRules {
    bool buyChecksMoney = true; // a sound shop refuses a sale the player cannot pay for
    int hurt = 0;               // hp each "Fight" costs
    bool breakSaveOnBuy = false;
};

class AutoplayTest : public SaveFolderTest {
  protected:
    AutoplayTest() : SaveFolderTest("talom-autoplay-") {}
    SaveData Record() const { return *Persistence::Deserialise(*Files::ReadAllText(SaveFile())); }

    GameObject* ButtonAt(const std::string& name, GameObject* parent, Vec2 at,
                         std::function<void()> onClick) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform().localPosition = Vec3(at);
        o->transform().sizeDelta = {300, 160};
        o->AddComponent<Image>();
        o->AddComponent<Button>()->onClick.AddListener(std::move(onClick));
        return o;
    }

    // A shop: "Buy" (30 money for a card), "Work" (10 money, a day passes), "Fight" (loses
    // hp), a card to drag, and a button hidden under a panel that a finger cannot reach.
    void BuildShop(const ShopRules& rules) {
        SaveData start = game::Globals::FreshSaveData();
        start.deck.clear();
        start.storage.clear();
        ASSERT_TRUE(Persistence::Save(start));
        GameObject* root = GameObject::Create("Shop");
        root->AddComponent<Canvas>();
        ButtonAt("Buy", root, {250, 400}, [rules] {
            SaveData r = *Persistence::Deserialise(*Files::ReadAllText(Persistence::SaveFile()));
            if (rules.buyChecksMoney && (r.money < 30 || r.deck.size() >= 10)) return;
            r.money -= 30;
            if (r.deck.size() < 10) r.deck.push_back("WM-08:1");
            Persistence::Save(r);
            if (rules.breakSaveOnBuy) Files::WriteAllTextAtomic(Persistence::SaveFile(), "{\"hp\": 20,");
        });
        ButtonAt("Work", root, {750, 400}, [] {
            SaveData r = *Persistence::Deserialise(*Files::ReadAllText(Persistence::SaveFile()));
            r.money += 10;
            r.day += 1;
            Persistence::Save(r);
        });
        if (rules.hurt > 0)
            ButtonAt("Fight", root, {250, 900}, [rules] {
                SaveData r = *Persistence::Deserialise(*Files::ReadAllText(Persistence::SaveFile()));
                r.hp = std::max(0, r.hp - rules.hurt);
                r.zombiesKilled += 1;
                Persistence::Save(r);
            });
        GameObject* card = GameObject::Create("Card", root);
        card->transform().localPosition = Vec3(Vec2{750, 1400});
        card->transform().sizeDelta = {200, 280};
        card->AddComponent<Image>();
        drag = card->AddComponent<Draggable>();
        // Covered by a panel drawn over it: never tapped.
        ButtonAt("Hidden", root, {540, 1700}, [this] { ++hiddenTaps; });
        GameObject* cover = GameObject::Create("Cover", root);
        cover->transform().localPosition = Vec3(Vec2{540, 1700});
        cover->transform().sizeDelta = {500, 300};
        cover->AddComponent<Image>();
    }

    AutoplaySettings Settings(uint64_t seed, long actions, int days = 0) const {
        AutoplaySettings s;
        s.seed = seed;
        s.actions = actions;
        s.days = days;
        s.saveFile = SaveFile();
        return s;
    }
    static long Count(const std::vector<std::string>& log, const std::string& prefix) {
        return std::count_if(log.begin(), log.end(),
                             [&prefix](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    // How many actions a run plays: the default suite plays a short game, the soak run a long one.
    static long Actions() {
        const char* wanted = std::getenv("TALOM_AUTOPLAY_ACTIONS");
        return wanted ? std::max(1L, std::atol(wanted)) : 300;
    }

    Draggable* drag = nullptr;
    int hiddenTaps = 0;
};

} // namespace

// A sound shop: every rule holds for the whole game; the bot used every control it could
// reach (the record counts the taps that landed) and never the covered one.
TEST_F(AutoplayTest, PlaysASoundScreenThroughRealInputWithEveryRuleHeld) {
    Driver d;
    BuildShop({});
    d.Step();
    Autoplay bot(d.engine(), Settings(7, Actions()), Invariants{});
    std::ostringstream out;
    EXPECT_EQ(bot.Run(out), 0) << out.str();
    EXPECT_TRUE(bot.broken().empty());
    ASSERT_EQ(bot.actionsDone(), Actions());
    const auto& log = bot.actionLog();
    const SaveData r = Record();
    EXPECT_EQ(r.day, 1 + Count(log, "tap Work")) << "every tap on Work landed";
    EXPECT_GT(Count(log, "tap Buy"), 0);
    EXPECT_GT(Count(log, "drag Card"), 0);
    EXPECT_GT(drag->drags, 0) << "the drags reached the card's handler";
    EXPECT_EQ(Count(log, "tap Hidden"), 0);
    EXPECT_EQ(hiddenTaps, 0);
    EXPECT_EQ(out.str(), "campaign 1: days " + std::to_string(r.day) +
                             ", kills 0, locations cleared 0, cause of death: alive after " +
                             std::to_string(Actions()) + " actions (the action budget), " +
                             std::to_string(Actions()) + " actions\n");
}

TEST_F(AutoplayTest, TheSeedDecidesThePlay) {
    auto play = [this](uint64_t seed) {
        Driver d;
        BuildShop({});
        d.Step();
        Autoplay bot(d.engine(), Settings(seed, 40), Invariants{});
        std::ostringstream out;
        bot.Run(out);
        return bot.actionLog();
    };
    const auto first = play(3);
    EXPECT_EQ(play(3), first);
    EXPECT_NE(play(4), first);
}

// A broken rule stops the bot at the action that broke it, named with what was seen.
TEST_F(AutoplayTest, ABrokenRuleStopsThePlayAndIsNamed) {
    struct Case {
        const char* what;
        ShopRules rules;
        const char* named;
    } cases[] = {
        {"a shop that sells on credit", {false, 0, false}, "money -"},
        {"a shop that breaks the save file", {true, 0, true}, "the save file does not parse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Driver d;
        BuildShop(c.rules);
        d.Step();
        Autoplay bot(d.engine(), Settings(11, 2000), Invariants{});
        std::ostringstream out;
        EXPECT_EQ(bot.Run(out), 3);
        ASSERT_EQ(bot.broken().size(), 1u) << out.str();
        EXPECT_NE(bot.broken()[0].find(c.named), std::string::npos) << bot.broken()[0];
        EXPECT_NE(bot.broken()[0].find("(tap Buy at "), std::string::npos) << "the action it followed";
        EXPECT_EQ(bot.actionLog().back().rfind("tap Buy", 0), 0u);
        EXPECT_NE(out.str().find("broken: after action " + std::to_string(bot.actionsDone())),
                  std::string::npos)
            << out.str();
        EXPECT_LT(bot.actionsDone(), 2000);
    }
}

TEST_F(AutoplayTest, ACampaignEndsAtDeathOrOnItsLastDay) {
    {
        Driver d;
        BuildShop({true, 5, false});
        d.Step();
        Autoplay bot(d.engine(), Settings(5, 0), Invariants{});
        std::ostringstream out;
        EXPECT_EQ(bot.Run(out), 0) << out.str();
        EXPECT_EQ(Record().hp, 0);
        EXPECT_EQ(Count(bot.actionLog(), "tap Fight"), 4) << "four fights of 5 hp each";
        EXPECT_NE(out.str().find("kills 4, locations cleared 0, cause of death: killed (hp 0)"),
                  std::string::npos)
            << out.str();
        const std::string lines = out.str();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    }
    {
        Driver d;
        BuildShop({});
        d.Step();
        Autoplay bot(d.engine(), Settings(5, 0, 4), Invariants{});
        std::ostringstream out;
        EXPECT_EQ(bot.Run(out), 0) << out.str();
        EXPECT_EQ(Record().day, 4);
        EXPECT_NE(out.str().find("campaign 1: days 4,"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("alive on day 4 (the day limit)"), std::string::npos) << out.str();
    }
}

// A name box and its Submit button: the bot taps the box, types a name on the keyboard and
// submits it, as the first screen of a campaign asks.
TEST_F(AutoplayTest, TypesANameIntoATextBox) {
    Driver d;
    ASSERT_TRUE(Persistence::Save(game::Globals::FreshSaveData()));
    GameObject* root = GameObject::Create("Name");
    root->AddComponent<Canvas>();
    GameObject* box = GameObject::Create("NameBox", root);
    box->transform().localPosition = Vec3(Vec2{540, 600});
    box->transform().sizeDelta = {800, 140};
    box->AddComponent<Image>();
    auto* field = box->AddComponent<InputField>();
    ButtonAt("Submit", root, {540, 900}, [field] {
        if (field->text().size() < 4) return;
        SaveData r = *Persistence::Deserialise(*Files::ReadAllText(Persistence::SaveFile()));
        r.name = field->text();
        Persistence::Save(r);
    });
    d.Step();
    Autoplay bot(d.engine(), Settings(2, 30), Invariants{});
    std::ostringstream out;
    EXPECT_EQ(bot.Run(out), 0) << out.str();
    EXPECT_GT(Count(bot.actionLog(), "tap NameBox"), 0);
    EXPECT_EQ(Record().name.rfind("Scout", 0), 0u) << Record().name;
}

TEST_F(AutoplayTest, AScreenWithNothingToTouchIsCalledStuck) {
    Driver d;
    GameObject::Create("Empty")->AddComponent<Canvas>();
    d.Step();
    Autoplay bot(d.engine(), Settings(1, 1000), Invariants{});
    std::ostringstream out;
    EXPECT_EQ(bot.Run(out), 3);
    EXPECT_EQ(bot.actionsDone(), Autoplay::STUCK_TURNS);
    ASSERT_FALSE(bot.broken().empty());
    EXPECT_NE(bot.broken()[0].find("stuck"), std::string::npos);
}

// A panel whose backdrop answers taps and whose middle holds a button of its own: a tap
// the bot means for the backdrop lands on the backdrop, never on the button in its middle.
TEST_F(AutoplayTest, ATapMeantForAPanelNeverPressesWhatLiesInsideIt) {
    Driver d;
    GameObject* root = GameObject::Create("Home");
    root->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", root);
    panel->transform().localPosition = Vec3(Vec2{540, 960});
    panel->transform().sizeDelta = {1080, 1920};
    panel->AddComponent<Image>();
    auto* backdrop = panel->AddComponent<Tappable>();
    int requests = 0;
    GameObject* request = ButtonAt("Request", panel, {0, 0}, [&requests] { ++requests; });
    request->transform().sizeDelta = {900, 1100};
    d.Step();
    Autoplay bot(d.engine(), Settings(5, 60), Invariants{});
    std::ostringstream out;
    bot.Run(out);
    const auto& log = bot.actionLog();
    ASSERT_GT(Count(log, "tap Panel"), 0);
    EXPECT_EQ(backdrop->taps, Count(log, "tap Panel"));
    EXPECT_EQ(requests, Count(log, "tap Request"));
}

// The real game, from the title: the bot names the player, picks locations on the map,
// fights, loots, leaves and goes home, and every rule holds for the whole game (the default
// suite plays about 300 actions; the soak run sets TALOM_AUTOPLAY_ACTIONS far higher).
TEST_F(AutoplayTest, PlaysTheRealGameWithEveryRuleHeld) {
    SaveData start = game::Globals::FreshSaveData();
    start.isTutorialDone = true; // the guided first run is played by a test of its own
    ASSERT_TRUE(Persistence::Save(start));
    std::string replay;
    {
        Driver d;
        game::Replays::SeedSession(20261223);
        game::SceneBuilder::Build({});
        // Recorded as a player's session is, at a display's uneven frames.
        game::ReplayRecorder recording(d.engine(), game::Replays::BeginSessionFile(), 20261223);
        replay = recording.path();
        AutoplaySettings settings = Settings(1, Actions());
        settings.frameSeconds = {0.016f, 0.007f, 0.033f, 0.016f};
        Autoplay bot(d.engine(), settings, Invariants::ForTheGame());
        std::ostringstream out;
        EXPECT_EQ(bot.Run(out), 0) << out.str();
        EXPECT_EQ(bot.actionsDone(), Actions());
        const auto& log = bot.actionLog();
        EXPECT_GT(Count(log, "tap Submit"), 0) << "a name was entered";
        EXPECT_GT(Count(log, "tap Begin"), 0) << "a location was begun from the map";
        EXPECT_GT(Count(log, "drag Card"), 0) << "hand cards were played";
        // Sensible play gets somewhere: zombies killed and a location cleared in the first campaign.
        const std::string first = out.str().substr(0, out.str().find('\n'));
        EXPECT_EQ(first.find("kills 0,"), std::string::npos) << first;
        EXPECT_EQ(first.find("locations cleared 0,"), std::string::npos) << first;
    }
    // Played again step by step, every save of the campaigns comes out as it was written.
    std::string why;
    auto file = game::ReplayFile::Load(replay, &why);
    ASSERT_TRUE(file) << why;
    const game::ReplayReport report = game::ReplayVerifier::Verify(
        *file, [](Engine&, const game::ReplaySegment&) { game::SceneBuilder::Build({}); });
    ASSERT_EQ(report.sessions.size(), 1u);
    EXPECT_TRUE(report.ok) << report.sessions[0].Line();
    EXPECT_GT(report.sessions[0].saves, 0u);
}

// Chaos play: the bot acts at the worst moments (mid-flip, mid-deal, over fades, double
// taps, the exit mid-search and mid-delivery, the back key) on several seeds, every other
// one on a map cut to its first two locations and begun at the second, so that clearing a
// map's last location comes up too; no rule, panel rule or card census breaks (the default
// suite plays 300 actions a seed on two seeds; the soak run 10,000 on ten).
TEST_F(AutoplayTest, ChaosPlayBreaksNoRule) {
    const char* seedsWanted = std::getenv("TALOM_CHAOS_SEEDS");
    const int seeds = seedsWanted ? std::max(1, std::atoi(seedsWanted)) : 2;
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SaveData start = game::Globals::FreshSaveData();
        start.isTutorialDone = true;
        const bool shortMap = seed % 2 == 0;
        // And every third goes home first, where the radio's deliveries come in a package.
        if (seed % 3 == 0) {
            start.allowRest = true;
            start.money = 400;
        }
        if (shortMap) {
            start.mapLevel = 2;
            start.supplies = 20;
        }
        ASSERT_TRUE(Persistence::Save(start));
        Driver d;
        Random::InitState(20261225 + static_cast<uint64_t>(seed));
        game::SceneBuilder::Build({});
        if (shortMap) {
            auto map = std::make_shared<game::MapData>(*game::Database::Instance->maps[0]);
            map->pins.resize(2);
            game::Database::Instance->maps[0] = map;
        }
        d.Step();
        AutoplaySettings settings = Settings(static_cast<uint64_t>(seed), Actions());
        settings.chaos = true;
        Autoplay bot(d.engine(), settings, Invariants::ForTheGame());
        std::ostringstream out;
        EXPECT_EQ(bot.Run(out), 0) << out.str();
        EXPECT_EQ(bot.actionsDone(), Actions());
        const auto& log = bot.actionLog();
        EXPECT_GT(
            std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.find("press Escape") != std::string::npos; }),
            0);
    }
}

// The tutorial's hand pointer, as it moves: bobbing 10 units over a point (a tap), or
// sliding from one point to another over a second and jumping back (a drag).
void Bob(GameObject* pointer, Vec2 at, bool up) {
    Tween::Start(
        "pointer", at, at + Vec2{0, up ? 0.f : -10.f}, 0.3f, Ease::SineInOut,
        [pointer](Vec2 p) { pointer->transform().SetPosition(p); },
        [pointer, at, up] { Bob(pointer, at, !up); });
}
void Slide(GameObject* pointer, Vec2 from, Vec2 to) {
    Tween::Start(
        "pointer_move", from, to, 1.f, Ease::CubicInOut,
        [pointer](Vec2 p) { pointer->transform().SetPosition(p); },
        [pointer, from, to] {
            pointer->transform().SetPosition(from);
            Slide(pointer, from, to);
        });
}

// With the hand pointer shown the bot does what it shows, not what it would pick itself:
// it taps where the pointer bobs and drags along the pointer's slide, start to end.
TEST_F(AutoplayTest, FollowsTheTutorialsHandPointer) {
    Driver d;
    ASSERT_TRUE(Persistence::Save(game::Globals::FreshSaveData()));
    GameObject* root = GameObject::Create("Tutorial");
    root->AddComponent<Canvas>();
    std::vector<std::string> tapped;
    for (int i = 0; i < 6; ++i)
        ButtonAt("Button" + std::to_string(i), root, {200.f + 340 * (i % 3), 400.f + 300 * (i / 3)},
                 [&tapped, i] { tapped.push_back("Button" + std::to_string(i)); });
    GameObject* card = GameObject::Create("Card", root);
    card->transform().localPosition = Vec3(Vec2{300, 1500});
    card->transform().sizeDelta = {200, 280};
    card->AddComponent<Image>();
    drag = card->AddComponent<Draggable>();
    GameObject* pointer = GameObject::Create("HandPointer", root);
    pointer->transform().sizeDelta = {80, 80};
    pointer->transform().SetPosition({880, 700});
    Bob(pointer, {880, 700}, false); // over Button5
    d.Step();
    Autoplay bot(d.engine(), Settings(9, 3), Invariants{});
    std::ostringstream out;
    bot.Run(out);
    EXPECT_EQ(tapped, (std::vector<std::string>{"Button5", "Button5", "Button5"})) << out.str();
    EXPECT_EQ(Count(bot.actionLog(), "tap the hand pointer at 880,"), 3);

    Tween::Stop("pointer");
    Slide(pointer, {300, 1500}, {800, 1000}); // the card onto a spot of the board
    d.Step();
    Autoplay follower(d.engine(), Settings(9, 1), Invariants{});
    follower.Run(out);
    ASSERT_EQ(follower.actionLog().size(), 1u);
    EXPECT_EQ(follower.actionLog()[0].rfind("drag along the hand pointer from 3", 0), 0u)
        << follower.actionLog()[0];
    EXPECT_GT(drag->drags, 0);
    EXPECT_NEAR(drag->last.x, 800, 30);
    EXPECT_NEAR(drag->last.y, 1000, 30);
    EXPECT_EQ(tapped.size(), 3u) << "nothing else was tapped";
}

// A new player: the bot names them and plays the guided first run by its hand pointer
// until the tutorial is done and the map is reached, every rule held on the way; also at
// the bot's high speeds, where one frame spans most of the pointer's slide.
TEST_F(AutoplayTest, PlaysTheTutorialByItsHandPointer) {
    for (float speed : {1.f, 50.f}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        ASSERT_TRUE(Persistence::Save(game::Globals::FreshSaveData()));
        Driver d;
        Random::InitState(20261223);
        game::SceneBuilder::Build({});
        d.Step();
        AutoplaySettings settings = Settings(1, 150);
        settings.speed = speed;
        Autoplay bot(d.engine(), settings, Invariants::ForTheGame());
        std::ostringstream out;
        EXPECT_EQ(bot.Run(out), 0) << out.str();
        EXPECT_GT(Count(bot.actionLog(), "tap the hand pointer"), 0);
        EXPECT_GT(Count(bot.actionLog(), "drag along the hand pointer"), 0);
        EXPECT_TRUE(Record().isTutorialDone) << out.str();
        EXPECT_GT(Count(bot.actionLog(), "tap Begin"), 0) << "a location of the map was begun after it";
    }
}

// The census on the real run screen: a card taken out of the backpack that reaches no
// other place (a faulty rule) is named as lost, with what each place holds; the same card
// drawn into the hand is only moved.
TEST_F(AutoplayTest, TheCensusOfTheRunScreenCatchesALostCard) {
    SaveData start = game::Globals::FreshSaveData();
    start.isTutorialDone = true;
    ASSERT_TRUE(Persistence::Save(start));
    Driver d;
    Random::InitState(20261223);
    auto scene = game::SceneBuilder::Build({});
    game::SceneBuilder::StartLocation(scene, game::SceneBuilder::FindLocation(""), false);
    d.Advance(3);
    const Invariants rules = Invariants::ForTheGame();
    const CampaignView before = rules.Look(SaveFile(), d.engine().root());
    ASSERT_EQ(before.CardsHeld(), static_cast<int>(start.deck.size())) << before.Census();
    ASSERT_NE(before.Census().find("hand 4, backpack 2"), std::string::npos) << before.Census();

    auto* pack = scene.gameManager->backpack->GetComponent<game::Backpack>();
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(game::HandCards::AddToHand(pack->GetCard(), {540, 1000})); // drawn: moved, not lost
    d.Advance(1);
    const CampaignView drawn = rules.Look(SaveFile(), d.engine().root());
    EXPECT_TRUE(rules.Check(drawn, &before, "wait").empty()) << drawn.Census();

    ASSERT_TRUE(pack->GetCard()); // taken out and put nowhere
    d.Step();
    const auto broken = rules.Check(rules.Look(SaveFile(), d.engine().root()), &drawn, "wait");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_NE(broken[0].find("1 card(s) lost (held 6, now 5; the rules allow 0; before "), std::string::npos)
        << broken[0];
    EXPECT_NE(broken[0].find("hand 5, backpack 0"), std::string::npos) << broken[0];
}

// Each rule on a record or a screen count that breaks it, and one that holds.
TEST(Invariants, NameEachBrokenRule) {
    Invariants rules;
    int board = 0, hand = 0;
    rules.AddPlace("board", Invariants::BOARD_MOST,
                   [&board](GameObject*) { return std::optional<int>(board); });
    rules.AddPlace("hand", Invariants::HAND_MOST, [&hand](GameObject*) { return std::optional<int>(hand); });
    auto view = [&](std::function<void(SaveData&)> change) {
        CampaignView v;
        v.saveExists = true;
        v.record = game::Globals::FreshSaveData();
        v.record->deck = {"WM-08:1", "WM-08:1", "WM-08:1"};
        change(*v.record);
        v.shown = {{"board", board, app::Holds::Nothing}, {"hand", hand, app::Holds::Extra}};
        return v;
    };
    struct Case {
        std::function<void(SaveData&)> change;
        int board, hand;
        const char* named; // "" when every rule holds
    } cases[] = {
        {[](SaveData&) {}, 9, 7, ""},
        {[](SaveData& r) {
             r.hp = 0;
             r.av = -1;
             r.money = 0;
         },
         0, 0, ""},
        {[](SaveData& r) { r.hp = 21; }, 0, 0, "hp 21 is outside 0..20"},
        {[](SaveData& r) { r.hp = -1; }, 0, 0, "hp -1 is outside 0..20"},
        {[](SaveData& r) { r.av = -2; }, 0, 0, "av -2 is outside -1..20"},
        {[](SaveData& r) { r.av = 21; }, 0, 0, "av 21 is outside -1..20"},
        {[](SaveData& r) { r.money = -1; }, 0, 0, "money -1 is negative"},
        {[](SaveData& r) { r.deck.resize(11, "WM-08:1"); }, 0, 0, "backpack cards 11 is outside 0..10"},
        {[](SaveData& r) { r.storage.resize(11, "WM-08:1"); }, 0, 0, "storage cards 11 is outside 0..10"},
        {[](SaveData&) {}, 10, 0, "board cards 10 is outside 0..9"},
        {[](SaveData&) {}, 0, 8, "hand cards 8 is outside 0..7"},
    };
    for (const Case& c : cases) {
        board = c.board;
        hand = c.hand;
        const auto broken = rules.Check(view(c.change), nullptr);
        if (std::string(c.named).empty()) {
            EXPECT_TRUE(broken.empty()) << broken[0];
        } else {
            ASSERT_EQ(broken.size(), 1u) << c.named;
            EXPECT_EQ(broken[0], c.named);
        }
    }

    // Cards: none may vanish unless a rule of the game takes them, and a new campaign
    // after a death starts with cards of its own.
    board = hand = 0;
    const CampaignView three = view([](SaveData&) {});
    const CampaignView two = view([](SaveData& r) { r.deck.pop_back(); });
    const CampaignView moved = view([](SaveData& r) {
        r.storage.push_back(r.deck.back());
        r.deck.pop_back();
    });
    ASSERT_EQ(rules.Check(two, &three).size(), 1u);
    EXPECT_NE(rules.Check(two, &three)[0].find("1 card(s) lost (held 3, now 2"), std::string::npos);
    EXPECT_TRUE(rules.Check(moved, &three).empty()) << "moved to storage, not lost";
    // A card may come from a radio request's word by way of the package within one action
    // (the word sends it there and a tap on the package hands it over at once); without the
    // word, a package tap brings nothing new.
    const auto played = [](SaveData& r) { r.isTutorialDone = true; };
    const CampaignView emptyHanded = view(played);
    hand = 1;
    const CampaignView gained = view(played);
    hand = 0;
    EXPECT_TRUE(
        rules.Check(gained, &emptyHanded, "tap CanvasDialogue at 540,960, tap Package at 790,720").empty());
    const auto fromNowhere = rules.Check(gained, &emptyHanded, "tap Package at 790,720");
    ASSERT_EQ(fromNowhere.size(), 1u);
    EXPECT_NE(fromNowhere[0].find("1 card(s) more than before"), std::string::npos) << fromNowhere[0];

    const CampaignView dead = view([](SaveData& r) { r.hp = 0; });
    EXPECT_TRUE(rules.Check(view([](SaveData& r) { r.deck.clear(); }), &dead).empty());
    rules.SetLossRule([](const CampaignView&, const CampaignView&, const std::string&) { return 1; });
    EXPECT_TRUE(rules.Check(two, &three).empty()) << "a card used up by a rule";

    CampaignView damaged;
    damaged.saveExists = true;
    EXPECT_EQ(rules.Check(damaged, &three), std::vector<std::string>{"the save file does not parse"});
    EXPECT_EQ(rules.Check(CampaignView{}, &three), std::vector<std::string>{"the save file is gone"});
}

TEST(CommandLine, ReadsTheBotsOptionsAndRefusesBadOnes) {
    auto r = app::CommandLine::Parse({"--autoplay", "--seed", "9", "--days", "30", "--speed", "4.5",
                                      "--headless", "--actions", "10000", "--shots", "out"});
    ASSERT_EQ(r.action, app::CommandLine::Action::Run) << r.error;
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(*r.options.seed, 9u);
    EXPECT_EQ(r.options.days, 30);
    EXPECT_FLOAT_EQ(r.options.speed, 4.5f);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.actions, 10000);
    EXPECT_EQ(r.options.shots, "out");
    auto uneven = app::CommandLine::Parse({"--autoplay", "--frame-ms", "7,16,33"});
    ASSERT_EQ(uneven.action, app::CommandLine::Action::Run) << uneven.error;
    EXPECT_EQ(uneven.options.frameSeconds, (std::vector<float>{0.007f, 0.016f, 0.033f}));
    auto verify = app::CommandLine::Parse({"--replay", "run.replay", "--verify", "--headless"});
    ASSERT_EQ(verify.action, app::CommandLine::Action::Run) << verify.error;
    EXPECT_EQ(verify.options.replay, "run.replay");
    EXPECT_TRUE(verify.options.verify);
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--autoplay", "--speed", "0"},
                                               {"--autoplay", "--speed", "fast"},
                                               {"--autoplay", "--speed", "2x"},
                                               {"--autoplay", "--days", "0"},
                                               {"--autoplay", "--actions", "-5"},
                                               {"--autoplay", "--shots"},
                                               {"--headless"},
                                               {"--days", "3"},
                                               {"--autoplay", "--frame-ms", "7,,33"},
                                               {"--autoplay", "--frame-ms", "0"},
                                               {"--frame-ms", "16"},
                                               {"--verify"},
                                               {"--replay"},
                                               {"--replay", "run.replay", "--headless"}}) {
        auto refused = app::CommandLine::Parse(bad);
        EXPECT_EQ(refused.action, app::CommandLine::Action::Error) << bad.back();
        EXPECT_FALSE(refused.error.empty());
    }
}

} // namespace talom::test
