// The shipped content passes every rule, and each rule catches the fault it is for,
// naming the file and the entry.
#include "DataFixture.h"

#include "engine/platform/Json.h"
#include "game/data/ContentCheck.h"

#include <fstream>
#include <functional>

namespace talom::game::test {

namespace {

// Loads the shipped JSON and expects no fault, then damages one thing at a time in a temporary
// copy and expects an error with the right file, entry and message. EditedCopy writes the damaged
// set, Content::LoadAndCheck reads it back, and Names searches the errors it returns. Because
// errors are searched and not counted there, an edit may raise further faults without failing its
// case. The remaining tests compare names with the pictures and sounds that are made, check waves
// on a level built in memory, and make sure the database will not start on bad content.
const std::string SHIPPED_CONTENT = TALOM_SOURCE_ASSETS "/content";

std::string Read(const std::string& path) {
    return engine::Files::ReadAllText(path).value();
}

class ContentTest : public DataFixture {
  protected:
    // A copy of the shipped content with one file changed by `edit`.
    std::string EditedCopy(const char* file, const std::function<void(engine::Json&)>& edit) {
        // All four files are written on every call, not just the edited one. The folder is the
        // same throughout a test, so this also wipes out the damage left by the previous case.
        for (const char* f :
             {Content::CARDS_FILE, Content::LOCATIONS_FILE, Content::MAPS_FILE, Content::DIALOGUES_FILE}) {
            std::string text = Read(SHIPPED_CONTENT + "/" + f);
            // Wrapped in a std::string so that the names are compared as text and not as pointers.
            if (std::string(f) == file) {
                auto json = engine::JsonReader::Parse(text).value();
                edit(json);
                text = json.dump(2);
            }
            // The temporary stream closes at the end of this statement, so the file is complete
            // before the loader opens it.
            std::ofstream(folder.File(f)) << text;
        }
        return folder.path.string();
    }
    // Returns a reference into the document, so assigning through it edits the JSON in place. An
    // unknown id throws, since an edit that quietly changed nothing would leave its case testing
    // the shipped content. The reference must not be used after the list has grown.
    static engine::Json& Entry(engine::Json& json, const char* list, const std::string& id) {
        for (auto& e : json[list])
            if (e["id"] == id) return e;
        throw std::runtime_error("no entry " + id);
    }
    static bool Names(const std::vector<ContentError>& errors, const std::string& file,
                      const std::string& entry, const std::string& part) {
        // File, entry and message must all match on the same error; a right file on one and a
        // right message on another do not count.
        for (const auto& e : errors)
            if (e.file == file && e.entry == entry && e.message.find(part) != std::string::npos) return true;
        return false;
    }
    static std::string All(const std::vector<ContentError>& errors) {
        std::string s;
        for (const auto& e : errors)
            s += e.ToString() + "\n";
        return s;
    }
};

} // namespace

TEST_F(ContentTest, ShippedContentIsFitToShip) {
    Content content;
    auto errors = Content::LoadAndCheck(SHIPPED_CONTENT, content);
    EXPECT_TRUE(errors.empty()) << All(errors);
    const CardsList& cards = content.cardsList;
    // Lower limits, so cards can be added to the content without touching this test.
    EXPECT_GE(cards.zombies.size(), 6u);
    EXPECT_GE(cards.melees.size(), 12u);
    EXPECT_GE(cards.ranges.size(), 4u);
    EXPECT_GE(cards.explosives.size(), 3u);
    EXPECT_GE(cards.heals.size(), 9u);
    EXPECT_GE(cards.searchables.size(), 6u);
    EXPECT_TRUE(std::any_of(cards.searchables.begin(), cards.searchables.end(),
                            [](auto& s) { return s->isLockable; }));
    // Stops the test here on failure, because the lines below index the first map.
    ASSERT_EQ(content.maps.size(), 1u);
    EXPECT_GE(content.maps[0]->pins.size(), 10u);
    EXPECT_EQ(content.maps[0]->trader.levelData->name, "Trader");
    for (const auto& card : cards.melees) {
        // Each melee card has exactly one face, named after its id: WM-01 must list "cards/WM-01"
        // and nothing else.
        EXPECT_EQ(card->faces, std::vector<std::string>{"cards/" + card->id});
        EXPECT_EQ(card->icon, "cardicons/" + card->id); // the backpack's list picture
    }
}

TEST_F(ContentTest, DifficultyRisesAlongTheMap) {
    Content content;
    ASSERT_TRUE(Content::LoadAndCheck(SHIPPED_CONTENT, content).empty());
    const auto& pins = content.maps[0]->pins;
    // Starts at 1 so that each pin has a predecessor. Neighbours may be equal, so a plateau is
    // allowed but a drop in any of the four values is not.
    for (std::size_t i = 1; i < pins.size(); ++i) {
        const SOLevel& before = *pins[i - 1].levelData;
        const SOLevel& now = *pins[i].levelData;
        EXPECT_GE(now.waves, before.waves) << now.name;
        EXPECT_GE(now.zombieFrequency, before.zombieFrequency) << now.name;
        EXPECT_GE(now.zfp, before.zfp) << now.name;
        EXPECT_GE(now.moneyReward, before.moneyReward) << now.name;
    }
    // The loop alone would accept a map that never gets harder, so the last pin must have strictly
    // more waves than the first.
    EXPECT_GT(pins.back().levelData->waves, pins.front().levelData->waves);
    EXPECT_EQ(content.FindLevelByName("Tutorial")->waves, 10);
}

TEST_F(ContentTest, EachRuleNamesTheFileAndEntry) {
    using J = engine::Json;
    struct Case {
        const char* name;
        const char* file;
        std::function<void(J&)> edit;
        const char* faultFile;
        // The id the error should carry, which need not be the id that was edited. Renaming WM-10
        // to WM-16 is reported under WM-10, the card now absent, while renaming WM-15 to HL-15 is
        // reported under the new id.
        const char* entry;
        const char* message;
    };
    const Case cases[] = {
        {"a required card is missing", Content::CARDS_FILE,
         [](J& j) { Entry(j, "cards", "WM-10")["id"] = "WM-16"; }, Content::CARDS_FILE, "WM-10",
         "needs this card"},
        {"a card has no face", Content::CARDS_FILE,
         [](J& j) { Entry(j, "cards", "HL-03")["faces"] = J::array(); }, Content::CARDS_FILE, "HL-03",
         "no face"},
        {"a replaceable kind above 100", Content::CARDS_FILE,
         [](J& j) { Entry(j, "cards", "HL-03")["spawnChance"] = 101; }, Content::CARDS_FILE, "HL-03",
         "above 100"},
        {"an empty container", Content::CARDS_FILE,
         [](J& j) { Entry(j, "cards", "S-01")["cards"] = J::array(); }, Content::CARDS_FILE, "S-01",
         "holds no card"},
        {"a container naming a missing card", Content::CARDS_FILE,
         [](J& j) { Entry(j, "cards", "S-01")["cards"] = J::array({"HL-77"}); }, Content::CARDS_FILE, "S-01",
         "HL-77"},
        {"a trader list too short", Content::CARDS_FILE,
         [](J& j) {
             // Only the list is cut to two entries; the trader's maxRange stays as shipped, and
             // the fault lies between the two.
             Entry(j, "cards", "TR-01")["ranges"] = J::array({"WR-01", "WR-01"});
         },
         Content::CARDS_FILE, "TR-01", "maxRange"},
        {"a trader list of the wrong kind", Content::CARDS_FILE,
         [](J& j) {
             // WM-01 is a melee id among heals, so the expected complaint is about its kind and
             // not about a name that cannot be found.
             Entry(j, "cards", "TR-01")["heals"] = J::array({"HL-01", "WM-01"});
         },
         Content::CARDS_FILE, "TR-01", "another kind"},
        {"a wrong prefix", Content::CARDS_FILE, [](J& j) { Entry(j, "cards", "WM-15")["id"] = "HL-15"; },
         Content::CARDS_FILE, "HL-15", "prefix"},
        {"a second syringe", Content::CARDS_FILE,
         [](J& j) {
             // A copy and not a reference: push_back below may move the array's elements, which
             // would leave a reference into it dangling.
             J second = Entry(j, "cards", "SYR-01");
             second["id"] = "SYR-02";
             j["cards"].push_back(second);
         },
         Content::CARDS_FILE, "SYR-02", "exactly one"},
        {"an unknown kind", Content::CARDS_FILE, [](J& j) { Entry(j, "cards", "WE-03")["kind"] = "bomb"; },
         Content::CARDS_FILE, "WE-03", "unknown kind"},
        {"a dialogue without lines", Content::DIALOGUES_FILE,
         [](J& j) { Entry(j, "dialogues", "D-07")["dialogues"] = J::array(); }, Content::DIALOGUES_FILE,
         "D-07", "no line"},
        {"a required dialogue is missing", Content::DIALOGUES_FILE,
         [](J& j) { Entry(j, "dialogues", "D-04")["id"] = "D-40"; }, Content::DIALOGUES_FILE, "D-04",
         "needs this"},
        {"a location whose first wave cannot be dealt", Content::LOCATIONS_FILE,
         [](J& j) {
             // The zombie frequency is left alone, yet wave 1 must still fail, because zombies are
             // not dealt on the first wave and the six other kinds are now at 0.
             auto& l = Entry(j, "locations", "L-03");
             for (const char* f : {"weaponMeleeFrequency", "weaponRangeFrequency", "weaponExplosiveFrequency",
                                   "healFrequency", "syringeFrequency", "toolboxFrequency"})
                 l[f] = 0;
         },
         Content::LOCATIONS_FILE, "L-03", "wave 1 cannot be dealt"},
        {"a location whose admitted cards all have no spawn chance", Content::LOCATIONS_FILE,
         [](J& j) {
             auto& l = Entry(j, "locations", "L-02");
             for (const char* f : {"weaponRangeFrequency", "weaponExplosiveFrequency", "healFrequency",
                                   "syringeFrequency", "toolboxFrequency"})
                 l[f] = 0;
             // Melee is the one frequency besides zombies not set to 0, and its pool now holds a
             // single id, which the error has to quote.
             l["weaponMelees"] = J::array({"WM-99"});
         },
         Content::LOCATIONS_FILE, "L-02", "WM-99"},
        {"a wave dialogue that never comes", Content::LOCATIONS_FILE,
         [](J& j) { Entry(j, "locations", "L-01")["waveDialogues"][0]["wave"] = 9; }, Content::LOCATIONS_FILE,
         "L-01", "never comes"},
        {"a pool naming a card of another kind", Content::LOCATIONS_FILE,
         [](J& j) { Entry(j, "locations", "L-01")["zombies"].push_back("HL-01"); }, Content::LOCATIONS_FILE,
         "L-01", "another kind"},
        {"a tutorial of nine waves", Content::LOCATIONS_FILE,
         [](J& j) { Entry(j, "locations", "L-TUT")["waves"] = 9; }, Content::LOCATIONS_FILE, "L-TUT",
         "ten waves"},
        {"no trader location", Content::LOCATIONS_FILE,
         [](J& j) { Entry(j, "locations", "L-TR")["name"] = "Market"; }, Content::LOCATIONS_FILE, "Trader",
         "named \"Trader\""},
        {"a trader location of level 1", Content::LOCATIONS_FILE,
         [](J& j) { Entry(j, "locations", "L-TR")["level"] = 1; }, Content::LOCATIONS_FILE, "L-TR",
         "below 1"},
        {"pins out of order", Content::MAPS_FILE,
         [](J& j) { std::swap(j["maps"][0]["pins"][2], j["maps"][0]["pins"][3]); }, Content::MAPS_FILE,
         "M-01", "level 3"},
        {"a pin naming no location", Content::MAPS_FILE,
         [](J& j) { j["maps"][0]["pins"][0]["location"] = "L-77"; }, Content::MAPS_FILE, "M-01", "L-77"},
        {"a broken file", Content::MAPS_FILE, [](J& j) { j = J::array(); }, Content::MAPS_FILE, "(file)",
         "maps"},
        {"a location without its supplies cost", Content::LOCATIONS_FILE,
         [](J& j) { Entry(j, "locations", "L-04").erase("suppliesCost"); }, Content::LOCATIONS_FILE, "L-04",
         "\"suppliesCost\" is missing"},
        {"a location without waves", Content::LOCATIONS_FILE,
         [](J& j) { Entry(j, "locations", "L-02").erase("waves"); }, Content::LOCATIONS_FILE, "L-02",
         "\"waves\" is missing"},
        {"a pin place written as text", Content::MAPS_FILE,
         [](J& j) { j["maps"][0]["pins"][3]["x"] = "700"; }, Content::MAPS_FILE, "M-01",
         "pin 3: \"x\" must be a number"},
        {"a pin without its height", Content::MAPS_FILE, [](J& j) { j["maps"][0]["trader"].erase("y"); },
         Content::MAPS_FILE, "M-01", "the trader pin: \"y\" is missing"},
        {"a price written as text", Content::CARDS_FILE,
         [](J& j) { Entry(j, "cards", "WM-02")["price"] = "10"; }, Content::CARDS_FILE, "WM-02",
         "\"price\" must be a whole number"},
        {"a card without faces", Content::CARDS_FILE, [](J& j) { Entry(j, "cards", "HL-02").erase("faces"); },
         Content::CARDS_FILE, "HL-02", "\"faces\" is missing"},
        {"a zombie without its damage", Content::CARDS_FILE,
         [](J& j) { Entry(j, "cards", "Z-03").erase("maxDamage"); }, Content::CARDS_FILE, "Z-03",
         "\"maxDamage\" is missing"},
    };
    // Each case gets a new Content and a rewritten folder, so nothing carries over. The
    // expectation does not stop the loop, so one run shows every rule that fails, each labelled
    // with its case name.
    for (const auto& c : cases) {
        std::string root = EditedCopy(c.file, c.edit);
        Content content;
        auto errors = Content::LoadAndCheck(root, content);
        EXPECT_TRUE(Names(errors, c.faultFile, c.entry, c.message)) << c.name << ":\n" << All(errors);
    }
}

// The pictures and sounds the build made: content naming one it did not make is refused,
// by file, entry and field.
TEST_F(ContentTest, PicturesAndSoundsMustBeAmongWhatTheBuildMade) {
    std::vector<ContentError> listErrors;
    auto made = AssetNames::Load(TALOM_TEST_BUILD_ASSETS "/art/sprites.json",
                                 TALOM_TEST_BUILD_ASSETS "/sounds/sounds.json", listErrors);
    // Must stop the test on failure, since `made` is dereferenced from here on.
    ASSERT_TRUE(made) << All(listErrors);
    Content content;
    // The third argument brings in the build's names as a pointer into `made`, which therefore has
    // to outlive the call.
    auto errors = Content::LoadAndCheck(SHIPPED_CONTENT, content, &*made);
    EXPECT_TRUE(errors.empty()) << All(errors);

    using J = engine::Json;
    // There is no separate field for the faulty file: the file that is edited is also the one the
    // error must name.
    struct Case {
        const char* file;
        std::function<void(J&)> edit;
        const char* entry;
        const char* message;
    } cases[] = {
        {Content::CARDS_FILE, [](J& j) { Entry(j, "cards", "WM-03")["faces"] = J::array({"cards/WM-99"}); },
         "WM-03", "\"faces\" names the picture \"cards/WM-99\""},
        {Content::CARDS_FILE, [](J& j) { Entry(j, "cards", "Z-01")["sfxSpawn"].push_back("sfx/howl"); },
         "Z-01", "\"sfxSpawn\" names the sound \"sfx/howl\""},
        {Content::LOCATIONS_FILE, [](J& j) { Entry(j, "locations", "L-02")["bgm"] = "music/opera"; }, "L-02",
         "\"bgm\" names the sound \"music/opera\""},
        {Content::LOCATIONS_FILE, [](J& j) { Entry(j, "locations", "L-05")["background"] = "bg/moon"; },
         "L-05", "\"background\" names the picture \"bg/moon\""},
        {Content::MAPS_FILE, [](J& j) { j["maps"][0]["background"] = "bg/atlas"; }, "M-01", "bg/atlas"},
    };
    for (const auto& c : cases) {
        Content edited;
        auto found = Content::LoadAndCheck(EditedCopy(c.file, c.edit), edited, &*made);
        EXPECT_TRUE(Names(found, c.file, c.entry, c.message)) << c.message << ":\n" << All(found);
    }

    // Lists that cannot be read are a fault of their own, not a pass.
    EXPECT_FALSE(AssetNames::Load(folder.File("none.json"), folder.File("none.json"), listErrors));
    // The failed load has to report through the vector as well as by its empty result, so that the
    // caller has something to show.
    EXPECT_FALSE(listErrors.empty());
}

TEST_F(ContentTest, EveryWaveOfALocationIsChecked) {
    // Melee only from wave 1; once zombies are admitted from wave 2 everything else is gone:
    // the fault is found on the first wave that cannot be dealt, after the event wave.
    SOLevel level;
    // Built in memory and given straight to CheckLevel, so only the wave rules are at work, with
    // no files or catalogue involved.
    level.name = "Ramp";
    level.waves = 6; // event on wave 5
    auto zombie = std::make_shared<SOZombie>();
    zombie->id = "Z-01";
    zombie->spawnChance = 50;
    level.zombies = {zombie};
    auto knife = std::make_shared<SOWeaponMelee>();
    knife->id = "WM-01";
    knife->spawnChance = 50;
    level.weaponMelees = {knife};
    // Melee at 30 with no zombie frequency set is enough for all the waves, which gives a
    // faultless starting point for the changes below.
    level.weaponMeleeFrequency = 30;
    EXPECT_TRUE(ContentCheck::CheckLevel("L-X", level).empty());
    // With melee off, zombies at 20 carry the later waves but not the first, so exactly one error
    // is expected, for wave 1.
    level.weaponMeleeFrequency = 0;
    level.zombieFrequency = 20;
    auto errors = ContentCheck::CheckLevel("L-X", level);
    // Has to stop the test when the list is empty, because the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u) << All(errors);
    EXPECT_NE(errors[0].message.find("wave 1"), std::string::npos);
    // A falling zombie frequency runs dry on a later wave.
    level.weaponMeleeFrequency = 0;
    level.healFrequency = 0;
    level.zombieFrequency = 3;
    // A negative step lowers the zombie frequency from 3 as the waves go on. Wave 1 fails for want
    // of zombies, wave 3 can still be dealt, and by wave 6 nothing is left.
    level.zfp = -1;
    errors = ContentCheck::CheckLevel("L-X", level);
    std::string text = All(errors);
    // The space after the number keeps it whole, so a search for wave 1 could not be satisfied by
    // a wave 10.
    EXPECT_NE(text.find("wave 1 "), std::string::npos) << text;
    EXPECT_NE(text.find("wave 6 "), std::string::npos) << text;
    EXPECT_EQ(text.find("wave 3 "), std::string::npos) << text;
    EXPECT_EQ(text.find("wave 5 "), std::string::npos) << "the event wave deals nothing: " << text;
}

TEST_F(ContentTest, EverySoundTheContentNamesIsMade) {
    // Reads the list of clips in the source tree, unlike the test above, which reads the list
    // among the build's assets.
    auto clips = engine::JsonReader::Parse(Read(TALOM_SOURCE_ASSETS "/../tools/synth/clips.json")).value();
    std::set<std::string> made;
    for (const auto& clip : clips["clips"])
        made.insert(clip["name"].get<std::string>());
    Content content;
    ASSERT_TRUE(Content::LoadAndCheck(SHIPPED_CONTENT, content).empty());
    std::vector<CardPtr> cards;
    // These are single cards and not lists, and GetCard finds them by prefix alone, so the bare
    // prefix is enough.
    for (const char* id : {"SYR", "TOOL", "MNY"})
        cards.push_back(content.cardsList.GetCard(id));
    // Generic because each list holds pointers to a different card type; inserting converts them
    // to CardPtr, so one loop can check them all.
    auto add = [&](const auto& list) { cards.insert(cards.end(), list.begin(), list.end()); };
    add(content.cardsList.zombies);
    add(content.cardsList.melees);
    add(content.cardsList.ranges);
    add(content.cardsList.explosives);
    add(content.cardsList.heals);
    add(content.cardsList.searchables);
    // Traders are kept beside the cards list and not in it, so they have to be added separately.
    add(content.traders);
    for (const auto& card : cards)
        for (const auto* list : {&card->sfxUse, &card->sfxSpawn, &card->sfxDespawn})
            for (const auto& clip : *list)
                EXPECT_TRUE(made.count(clip.name)) << card->id << ": " << clip.name;
    // A location names a single music clip, not a list, so its name is checked directly.
    for (const auto& [id, level] : content.levels)
        EXPECT_TRUE(made.count(level->bgm.name)) << id << ": " << level->bgm.name;
}

TEST_F(ContentTest, DatabaseRefusesToStartOnBrokenContent) {
    // Empties the lines of the first dialogue, which is D-03, the entry the exception text below
    // has to name.
    std::string root = EditedCopy(Content::DIALOGUES_FILE, [](engine::Json& j) {
        j["dialogues"][0]["dialogues"] = engine::Json::array();
    });
    // contentRoot is static and outlives this test, so the old value is kept and put back below;
    // otherwise later tests in the same run would load the broken copy.
    const std::string saved = Database::contentRoot;
    Database::contentRoot = root;
    try {
        MakeDatabase();
        // Reached only if construction did not throw; without it a database that started normally
        // would pass unnoticed.
        ADD_FAILURE() << "the database started on broken content";
    } catch (const ContentFault& fault) {
        // The whole phrase is matched to fix the order of file, entry and message in what the
        // exception reports.
        EXPECT_NE(std::string(fault.what()).find("dialogues.json: D-03: has no line"), std::string::npos)
            << fault.what();
    }
    Database::contentRoot = saved;
    EXPECT_FALSE(engine::Files::Exists(SaveFile())) << "nothing is written before the content is sound";
    // The same verdict must be available without building a database: faults for the edited copy,
    // none for the shipped content.
    EXPECT_FALSE(Database::CheckContent(root).empty());
    EXPECT_TRUE(Database::CheckContent(SHIPPED_CONTENT).empty());
}

} // namespace talom::game::test
