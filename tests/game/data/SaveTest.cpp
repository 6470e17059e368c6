// The save record and its file: the fresh campaign, round trips, card count strings,
// and damaged or unwritable files.
#include "DataFixture.h"

#include "engine/platform/Files.h"
#include "game/data/Globals.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <regex>

#include <sys/stat.h>

namespace talom::game::test {

namespace {

// Follows the save record from memory to disk and back: it is serialised to one line of JSON,
// written to a file, read by Persistence::GetSaveData, and turned into cards by Database and
// Content. A test puts a file in place either through Persistence::Save or as raw bytes with
// WriteSave, then compares the loaded record, the bytes on disk, the log and the player's notice.
// Loading can itself write, because a missing or unusable file is replaced by a fresh campaign.
// The save path and the pending notice belong to Persistence rather than to a record, so tests
// that move the path or load several damaged files must restore or take them as they go.
class SaveTest : public DataFixture {
  protected:
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // next line can already load the file. Binary mode keeps the bytes exactly as given.
    void WriteSave(const std::string& text) { std::ofstream(SaveFile(), std::ios::binary) << text; }
    // A missing file reads as "(none)", which is not valid JSON and so cannot be mistaken for a
    // record or for an empty file.
    std::string ReadSave() { return engine::Files::ReadAllText(SaveFile()).value_or("(none)"); }
    // Each call makes another Database, so a test should call this once and hold on to the
    // reference.
    const CardsList& Catalogue() { return MakeDatabase().GetCardsList(); }
};

} // namespace

// Pins the exact bytes of a new campaign's file, so a change to a starting value, the key order or
// the number format shows up here.
TEST_F(SaveTest, FirstStartWritesTheFreshRecordInKeyOrder) {
    ASSERT_FALSE(Persistence::HasSaveFile());
    SaveData data = Persistence::GetSaveData();
    ASSERT_TRUE(Persistence::HasSaveFile());
    const std::string text = ReadSave();
    EXPECT_EQ(data.id.size(), 64u);
    // The id differs from one record to the next, so it is spliced in from the loaded record; the
    // rest is literal text. Supplies must read 1.0, not 1, and no spaces are allowed between
    // tokens.
    const std::string expected =
        "{\"id\":\"" + data.id +
        "\",\"name\":\"_TEMP_\",\"hp\":20,\"av\":20,\"mapIdx\":0,\"mapLevel\":1,\"money\":100,"
        "\"supplies\":1.0,\"day\":1,\"showMapTrader\":false,\"allowRest\":false,\"zombiesKilled\":0,"
        "\"isTutorialDone\":false,\"deck\":[\"WM-08:2\",\"WM-01:3\",\"WM-12:5\",\"WM-06:4\",\"SYR-01:1\","
        "\"HL-01:1\"],\"storage\":[],\"coms\":[\"COM-01\",\"COM-02\",\"COM-03\",\"COM-04\"]}";
    EXPECT_EQ(text, expected);
    // A second start reads the same record back.
    EXPECT_EQ(Persistence::GetSaveData().id, data.id);
    // Starting without a file is normal, not damage, so the player has nothing to be told.
    EXPECT_FALSE(Persistence::LoadNotice());
}

// Every call draws a new id, so a test that needs two equal records must copy one rather than
// build two.
TEST_F(SaveTest, FreshKeysDiffer) {
    EXPECT_NE(Globals::FreshSaveData().id, Globals::FreshSaveData().id);
}

// Clears a list and changes a string and a float, since neither an empty value nor a changed one
// may drop or move its key.
TEST_F(SaveTest, KeysKeepTheirOrderWhateverTheValues) {
    SaveData data = Globals::FreshSaveData();
    data.coms.clear();
    data.name = "Zed";
    // 0.75 has an exact binary form, so its text is short and can be searched for as it stands.
    data.supplies = 0.75f;
    std::string text = Persistence::Serialise(data);
    const char* keys[] = {"id",
                          "name",
                          "hp",
                          "av",
                          "mapIdx",
                          "mapLevel",
                          "money",
                          "supplies",
                          "day",
                          "showMapTrader",
                          "allowRest",
                          "zombiesKilled",
                          "isTutorialDone",
                          "deck",
                          "storage",
                          "coms"};
    std::size_t at = 0;
    for (const char* key : keys) {
        // The search starts where the previous key was found, so a key that comes too early is
        // missed and gives npos. The quotes and the colon keep a key's name from matching inside a
        // longer one.
        std::size_t found = text.find(std::string("\"") + key + "\":", at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
    EXPECT_NE(text.find("\"supplies\":0.75"), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

// Uses values unlike the fresh ones, so a field that was dropped on the way and refilled with its
// default would be noticed. The name carries quotes that need escaping and a two-byte UTF-8
// letter. The numbers stay within the allowed ranges, otherwise loading would mend them and the
// records would differ.
TEST_F(SaveTest, RoundTripKeepsEveryField) {
    SaveData data = Globals::FreshSaveData();
    data.name = "Ada \"the axe\" Lovelace \xc3\xa9";
    data.hp = 7;
    data.av = 0;
    data.mapIdx = 0;
    data.mapLevel = 6;
    data.money = 12345;
    data.supplies = 3.25f;
    data.day = 42;
    data.showMapTrader = true;
    data.allowRest = true;
    data.zombiesKilled = 999;
    data.isTutorialDone = true;
    data.deck = {"WM-10:1"};
    data.storage = {"HL-09:1", "WR-03:2"};
    // An empty list that is present must stay empty; only a missing key brings back the four
    // default entries.
    data.coms = {};
    ASSERT_TRUE(Persistence::Save(data));
    SaveData back = Persistence::GetSaveData();
    // Comparing the serialised texts covers all the fields at once, but a loss inside Serialise
    // would hit both sides alike and cancel out. The direct checks below guard against that.
    EXPECT_EQ(Persistence::Serialise(back), Persistence::Serialise(data));
    EXPECT_EQ(back.name, data.name);
    EXPECT_FLOAT_EQ(back.supplies, 3.25f);
    EXPECT_TRUE(back.coms.empty());
}

TEST_F(SaveTest, FreshBackpackLoadsSixCardsWithTheirUses) {
    Database& db = MakeDatabase();
    CardList cards = db.LoadDeck(CardsSource::Backpack);
    ASSERT_EQ(cards.size(), 6u);
    // The number after the colon in each fresh deck string becomes the weapon's remaining uses:
    // "WM-08:2" loads as WM-08 with a durability of 2.
    const std::pair<const char*, int> melee[] = {{"WM-08", 2}, {"WM-01", 3}, {"WM-12", 5}, {"WM-06", 4}};
    for (int i = 0; i < 4; ++i) {
        auto weapon = std::dynamic_pointer_cast<SOWeaponMelee>(cards[i]);
        ASSERT_TRUE(weapon) << i;
        EXPECT_EQ(weapon->id, melee[i].first);
        EXPECT_EQ(weapon->currentDurability, melee[i].second);
    }
    EXPECT_TRUE(cards[4]->Is<SOSyringe>());
    EXPECT_TRUE(cards[5]->Is<SOHeal>());
    EXPECT_EQ(cards[5]->id, "HL-01");
    // Every loaded card is its own copy.
    EXPECT_NE(cards[0].get(), db.GetCardsList().GetCard("WM-08").get());
    auto again = db.LoadDeck(CardsSource::Backpack);
    // Wearing down the second load's card to 1 must leave the first load's at 2, so two loads
    // share no state. The static cast is sound because the loop above proved slot 0 to be a melee
    // weapon.
    std::static_pointer_cast<SOWeaponMelee>(again[0])->currentDurability = 1;
    EXPECT_EQ(std::static_pointer_cast<SOWeaponMelee>(cards[0])->currentDurability, 2);
}

// Covers both forms of SaveData::Save: one takes backpack and storage together, the other takes
// one list, the place it belongs to and the map level. The second form must replace only its own
// list.
TEST_F(SaveTest, BackpackAndStorageSavesLeaveEachOtherAlone) {
    Database& db = MakeDatabase();
    SaveData& data = db.GetSaveData();
    const auto& cat = db.GetCardsList();
    CardList backpack = {cat.GetCard("WM-02")->Clone(), cat.GetCard("HL-05")->Clone()};
    CardList storage = {cat.GetCard("WE-02")->Clone()};
    ASSERT_TRUE(data.Save(backpack, storage));
    // A copy, not a reference, so it still holds the old strings after the next save changes the
    // record.
    const auto storageBefore = data.storage;
    ASSERT_TRUE(data.Save({cat.GetCard("SYR-01")->Clone()}, CardsSource::Backpack, 4));
    EXPECT_EQ(data.deck, (std::vector<std::string>{"SYR-01:1"}));
    EXPECT_EQ(data.storage, storageBefore);
    EXPECT_EQ(data.mapLevel, 4);
    // The same list is saved twice because a save must replace the stored strings; appending would
    // give WE-02:1 twice.
    ASSERT_TRUE(data.Save(storage, CardsSource::Storage, 4));
    ASSERT_TRUE(data.Save(storage, CardsSource::Storage, 4));
    EXPECT_EQ(data.storage, (std::vector<std::string>{"WE-02:1"})) << "saving twice never duplicates";
    EXPECT_EQ(data.deck, (std::vector<std::string>{"SYR-01:1"}));
    // Reads the file again, so the checks cover what was written as well as the live record.
    SaveData onDisk = Persistence::GetSaveData();
    EXPECT_EQ(onDisk.deck, data.deck);
    EXPECT_EQ(onDisk.storage, data.storage);
    EXPECT_EQ(onDisk.mapLevel, 4);
}

// A card is stored as its id, a colon and a count: uses left for a melee weapon, rounds left for a
// gun, and 1 for the healing and money cards here.
TEST_F(SaveTest, CardCountsAreUsesRoundsOrOne) {
    Database& db = MakeDatabase();
    const auto& cat = db.GetCardsList();
    // Works on clones so the catalogue's cards keep their authored numbers, which the check on the
    // gun below compares with.
    auto axe = std::static_pointer_cast<SOWeaponMelee>(cat.GetCard("WM-08")->Clone());
    axe->currentDurability = 1;
    auto gun = std::static_pointer_cast<SOWeaponRange>(cat.GetCard("WR-01")->Clone());
    gun->currentAmmo = 0;
    CardList cards = {axe, gun, cat.GetCard("HL-09")->Clone(), cat.GetCard("MNY-01")->Clone()};
    ASSERT_TRUE(db.GetSaveData().Save(cards, CardsSource::Backpack, 1));
    EXPECT_EQ(db.GetSaveData().deck, (std::vector<std::string>{"WM-08:1", "WR-01:0", "HL-09:1", "MNY-01:1"}));
    CardList back = db.LoadDeck(CardsSource::Backpack);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(std::static_pointer_cast<SOWeaponMelee>(back[0])->currentDurability, 1);
    auto authored = std::static_pointer_cast<SOWeaponRange>(cat.GetCard("WR-01"));
    // The trip is not symmetric for zero: the file holds "WR-01:0", yet loading does not restore 0
    // rounds.
    EXPECT_EQ(std::static_pointer_cast<SOWeaponRange>(back[1])->currentAmmo, authored->currentAmmo)
        << "a gun saved empty comes back with its authored rounds";
}

// Of the fourteen strings only "HL-01:1", "WM-08:3" and "WM-08:-4" give a card. The count must be
// a whole number with nothing around it, so "2x", " 2", an empty count and one too large to hold
// all lose the card. A bad string never stops those after it from loading.
TEST_F(SaveTest, UnresolvableCardStringsAreSkippedAndLogged) {
    const CardsList& cat = Catalogue();
    const std::vector<std::string> strings = {"WM-08",    "WM-08:",    "WM-08:x",
                                              "WM-08:2x", "Q-01:1",    ":3",
                                              "",         "WM-99:1",   "WM-08:99999999999999999999",
                                              "WM-08: 2", "HL-01:1",   "WM-08:3",
                                              "WM-08:-4", "SYR-01:abc"};
    CardList cards = Content::LoadDeck(cat, strings);
    // The surviving cards keep the order of their strings and close up the gaps, so a card's index
    // is not the index of its string.
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]->id, "HL-01");
    EXPECT_EQ(std::static_pointer_cast<SOWeaponMelee>(cards[1])->currentDurability, 3);
    auto authored = std::static_pointer_cast<SOWeaponMelee>(cat.GetCard("WM-08"));
    EXPECT_EQ(std::static_pointer_cast<SOWeaponMelee>(cards[2])->currentDurability,
              authored->currentDurability)
        << "a negative count is no count: the weapon keeps its authored uses";
    EXPECT_TRUE(Logged("\"WM-08\" has no count"));
    EXPECT_TRUE(Logged("\"WM-08:x\" has a count that is not a number"));
    EXPECT_TRUE(Logged("\"WM-99:1\" is not in the catalogue"));
}

TEST_F(SaveTest, DamagedFilesAreKeptAsideAndANewCampaignBegins) {
    // Covers JSON cut off half-way, valid JSON whose top level is not an object, an empty file,
    // and a string that is not valid UTF-8.
    const std::string damaged[] = {
        "{\"id\":\"abc\",\"hp\":", "[1,2,3]", "",
        "\"just a string\"",       "null",    std::string("{\"name\":\"\xff\xfe\"}")};
    int n = 0;
    for (const auto& text : damaged) {
        ++n;
        WriteSave(text);
        SaveData data = Persistence::GetSaveData();
        // Earlier copies stay in the folder, so the number climbs with each round: the third
        // damaged file becomes .bad-3 and overwrites neither .bad-1 nor .bad-2.
        const std::string aside = SaveFile() + ".bad-" + std::to_string(n);
        // The "(missing)" fallback matters for the empty case, where an absent copy would
        // otherwise look the same as a correctly kept empty one.
        EXPECT_EQ(engine::Files::ReadAllText(aside).value_or("(missing)"), text) << "case " << n;
        EXPECT_EQ(data.name, "_TEMP_");
        EXPECT_EQ(data.deck.size(), 6u);
        // The new campaign is on disk at once.
        EXPECT_EQ(Persistence::GetSaveData().id, data.id);
        // Taking the notice also clears it, so the next round can only see a notice of its own.
        auto notice = Persistence::TakeLoadNotice();
        ASSERT_TRUE(notice) << "case " << n;
        EXPECT_NE(notice->find("talom_sav.json.bad-" + std::to_string(n)), std::string::npos);
        EXPECT_FALSE(Persistence::TakeLoadNotice()) << "the player is told once";
    }
}

// One bad key costs only that key. A missing or ill-typed one falls back to its fresh value, while
// its neighbours and the unknown key do no harm.
TEST_F(SaveTest, MissingAndIllTypedKeysTakeTheirFreshValues) {
    WriteSave("{\"id\":\"old-player\",\"name\":\"Vera\",\"hp\":\"lots\",\"money\":55,\"supplies\":2.5,"
              "\"day\":99999999999,\"allowRest\":1,\"deck\":[\"WM-02:4\",7,\"HL-01:1\"],\"storage\":\"none\","
              "\"unknown\":true}");
    SaveData data = Persistence::GetSaveData();
    EXPECT_EQ(data.id, "old-player");
    EXPECT_EQ(data.name, "Vera");
    EXPECT_EQ(data.hp, 20);
    EXPECT_EQ(data.av, 20);
    EXPECT_EQ(data.money, 55);
    EXPECT_FLOAT_EQ(data.supplies, 2.5f);
    // 99999999999 does not fit an int, so it counts as unusable and gives the fresh day 1; it is
    // not cut down to the largest int.
    EXPECT_EQ(data.day, 1);
    // The number 1 is not taken for true: a flag must be a JSON boolean.
    EXPECT_FALSE(data.allowRest);
    EXPECT_EQ(data.mapLevel, 1);
    // A list is mended entry by entry: the number 7 is dropped and the strings on either side stay
    // in order.
    EXPECT_EQ(data.deck, (std::vector<std::string>{"WM-02:4", "HL-01:1"}));
    EXPECT_TRUE(data.storage.empty());
    EXPECT_EQ(data.coms, (std::vector<std::string>{"COM-01", "COM-02", "COM-03", "COM-04"}));
    EXPECT_TRUE(Logged("\"hp\" has the wrong kind"));
}

// A file whose fields had to be mended is first kept as it was, beside the save, and the
// player is told once where; the save file itself stays until the next save point.
TEST_F(SaveTest, AMendedFileIsKeptAsItWasAndThePlayerIsToldWhere) {
    const std::string text =
        "{\"id\":12345,\"name\":\"Vera\",\"hp\":7,\"deck\":[\"WM-02:4\",7],\"isTutorialDone\":true}";
    WriteSave(text);
    SaveData data = Persistence::GetSaveData();
    EXPECT_EQ(data.name, "Vera");
    EXPECT_EQ(data.hp, 7);
    EXPECT_EQ(data.id.size(), 64u) << "an identity of the wrong kind starts afresh";
    EXPECT_EQ(engine::Files::ReadAllText(SaveFile() + ".bad-1"), text);
    EXPECT_EQ(ReadSave(), text) << "nothing is written before the next save point";
    auto notice = Persistence::TakeLoadNotice();
    ASSERT_TRUE(notice);
    // The notice names the mended fields in the player's words, not by their JSON keys: "id"
    // appears as player identity and "deck" as backpack.
    EXPECT_NE(notice->find("player identity, backpack"), std::string::npos) << *notice;
    EXPECT_NE(notice->find("talom_sav.json.bad-1, in the folder " + folder.path.string() + "."),
              std::string::npos)
        << *notice;
    // Read again (the name entry reloads the record): no second copy, no second word.
    Persistence::GetSaveData();
    EXPECT_FALSE(engine::Files::Exists(SaveFile() + ".bad-2"));
    EXPECT_FALSE(Persistence::TakeLoadNotice());

    // An older file that merely lacks keys is not a damaged one.
    WriteSave("{\"name\":\"Old\",\"money\":5}");
    EXPECT_EQ(Persistence::GetSaveData().money, 5);
    EXPECT_FALSE(Persistence::TakeLoadNotice());
    EXPECT_FALSE(engine::Files::Exists(SaveFile() + ".bad-2"));
}

// Values out of range are brought to the nearest sound one; the rest is kept.
TEST_F(SaveTest, ValuesOutOfRangeAreBroughtIntoRange) {
    struct Case {
        const char* json;
        // Reads the field under test as an int. Supplies are multiplied by ten first, because -0.5
        // cast directly would truncate to 0 and pass even if it had not been mended.
        std::function<int(const SaveData&)> field;
        // Health runs from 1 to 20, so a loaded player is never dead, while av may fall to 0.
        // Money has a floor of 0 and is left alone at 2000000.
        int expected;
        bool mended;
    } cases[] = {
        {"\"hp\":-4", [](const SaveData& d) { return d.hp; }, 1, true},
        {"\"hp\":0", [](const SaveData& d) { return d.hp; }, 1, true},
        {"\"hp\":250", [](const SaveData& d) { return d.hp; }, 20, true},
        {"\"av\":-1", [](const SaveData& d) { return d.av; }, 0, true},
        {"\"av\":21", [](const SaveData& d) { return d.av; }, 20, true},
        {"\"money\":-30", [](const SaveData& d) { return d.money; }, 0, true},
        {"\"supplies\":-0.5", [](const SaveData& d) { return static_cast<int>(d.supplies * 10); }, 0, true},
        {"\"day\":0", [](const SaveData& d) { return d.day; }, 1, true},
        {"\"zombiesKilled\":-2", [](const SaveData& d) { return d.zombiesKilled; }, 0, true},
        {"\"mapIdx\":-1", [](const SaveData& d) { return d.mapIdx; }, 0, true},
        {"\"mapLevel\":0", [](const SaveData& d) { return d.mapLevel; }, 1, true},
        {"\"hp\":12", [](const SaveData& d) { return d.hp; }, 12, false},
        {"\"av\":0", [](const SaveData& d) { return d.av; }, 0, false},
        {"\"money\":2000000", [](const SaveData& d) { return d.money; }, 2000000, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> mended;
        // Deserialise leaves out-of-range values as they are; BringIntoRange then corrects the
        // record in place and returns what it changed. The keys left out here take fresh values,
        // which are in range, so a non-empty result can only come from the field under test.
        auto data = Persistence::Deserialise(std::string("{\"name\":\"Kit\",") + c.json + "}");
        ASSERT_TRUE(data) << c.json;
        mended = Persistence::BringIntoRange(*data);
        EXPECT_EQ(c.field(*data), c.expected) << c.json;
        EXPECT_EQ(data->name, "Kit");
        EXPECT_EQ(!mended.empty(), c.mended) << c.json;
    }
}

// A map or a level the content does not have is brought onto the campaign: the nearest map,
// a level from the first pin to "every pin cleared".
TEST_F(SaveTest, MapAndLevelAreFittedToTheContent) {
    struct Case {
        // The content has one map with ten pins, so the index always ends at 0 and the level lies
        // between 1 and 11, where 11 means all ten are cleared. Thus 99 becomes 11, and -7 becomes
        // 1.
        int mapIdx, mapLevel, expectedIdx, expectedLevel;
    } cases[] = {{99, 3, 0, 3}, {0, 0, 0, 1}, {0, 99, 0, 11}, {0, 11, 0, 11}, {-7, -7, 0, 1}};
    for (const auto& c : cases) {
        SaveData record = Globals::FreshSaveData();
        record.mapIdx = c.mapIdx;
        record.mapLevel = c.mapLevel;
        ASSERT_TRUE(Persistence::Save(record));
        // The old engine must be gone before the next is built; assigning directly would construct
        // the new one while the old was still alive.
        scene.reset();
        scene = std::make_unique<engine::Engine>();
        Database& db = MakeDatabase();
        EXPECT_EQ(db.GetSaveData().mapIdx, c.expectedIdx) << c.mapIdx;
        EXPECT_EQ(db.GetSaveData().mapLevel, c.expectedLevel) << c.mapLevel;
        ASSERT_TRUE(db.GetCurrentMap());
        EXPECT_EQ(db.GetCurrentMap()->pins.size(), 10u);
        // A notice is due exactly when something was changed, so {0, 11} loads silently. Taking it
        // here also keeps it from leaking into the next case.
        EXPECT_EQ(Persistence::TakeLoadNotice().has_value(),
                  c.mapIdx != c.expectedIdx || c.mapLevel != c.expectedLevel);
    }
}

// A save that is not a regular file (a pipe with no writer, a link to an endless device) or
// is far too large is set aside at once, never waited on, and a new campaign begins.
TEST_F(SaveTest, ASaveThatIsNoRegularFileIsSetAsideAtOnce) {
    const std::string aside = SaveFile() + ".bad-1";
    using Make = std::function<void(const std::string&)>;
    // An ASSERT inside one of these lambdas leaves only the lambda, so the test goes on and fails
    // at the checks below.
    const Make makers[] = {
        [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
        [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
        [](const std::string& p) { std::filesystem::create_directory(p); },
        [](const std::string& p) {
            // The filler alone is as long as the read limit, so the JSON around it pushes the file
            // over.
            std::ofstream(p) << "{\"name\":\"" << std::string(engine::Files::MAX_READ_BYTES, 'x') << "\"}";
        },
    };
    for (const auto& make : makers) {
        // remove_all copes with a directory as well as a file, and removes a link without touching
        // its target. The path must be free, or the next maker would fail.
        std::filesystem::remove_all(SaveFile());
        // Frees the first number, so every round expects .bad-1.
        std::filesystem::remove_all(aside);
        make(SaveFile());
        SaveData data = Persistence::GetSaveData();
        EXPECT_EQ(data.name, "_TEMP_");
        std::error_code ec;
        // symlink_status looks at the link itself, so this shows that the link was moved aside,
        // whatever it points to.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) << "kept aside";
        // This check follows links, so it would fail if the new campaign had been written through
        // the old link to the device.
        EXPECT_TRUE(std::filesystem::is_regular_file(SaveFile())) << "a new save file of its own";
        auto notice = Persistence::TakeLoadNotice();
        ASSERT_TRUE(notice);
        EXPECT_NE(notice->find("kept as talom_sav.json.bad-1, in the folder " + folder.path.string()),
                  std::string::npos)
            << *notice;
    }
}

// Lacking an id is no reason to discard a record: the name survives and only the id is made anew.
TEST_F(SaveTest, OlderFileWithoutAnIdGetsANewKey) {
    WriteSave("{\"name\":\"Old\"}");
    SaveData data = Persistence::GetSaveData();
    EXPECT_EQ(data.name, "Old");
    EXPECT_EQ(data.id.size(), 64u);
}

TEST_F(SaveTest, FailedWriteIsReportedAndTheOldFileStaysWhole) {
    SaveData data = Persistence::GetSaveData();
    const std::string before = ReadSave();
    // A save file whose folder is a plain file cannot be written.
    std::ofstream(folder.File("blocker")) << "x";
    // A path that runs through a plain file fails for every user, even root, whom permission bits
    // would not stop.
    Persistence::SetSaveFile(folder.File("blocker") + "/talom_sav.json");
    data.money = 1;
    auto result = Persistence::Save(data);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(Logged("save: could not write"));
    EXPECT_EQ(data.money, 1) << "the live record is left as it was";
    // The leaving-home save reports the same failure to its caller.
    EXPECT_FALSE(data.Save({}, {}));
    Persistence::SetSaveFile(SaveFile());
    EXPECT_EQ(ReadSave(), before);
}

TEST_F(SaveTest, DatabaseReadsTheRecordOnCreation) {
    SaveData stored = Globals::FreshSaveData();
    stored.name = "Mo";
    stored.day = 9;
    // The record has to be on disk before the database is made, since it is read at creation.
    ASSERT_TRUE(Persistence::Save(stored));
    Database& db = MakeDatabase();
    EXPECT_EQ(Database::Instance.get(), &db);
    EXPECT_EQ(db.GetSaveData().name, "Mo");
    EXPECT_EQ(db.GetSaveData().day, 9);
    // A second database never replaces the first, but it reads the record too.
    Database& second = MakeDatabase();
    EXPECT_EQ(Database::Instance.get(), &db);
    EXPECT_EQ(second.GetSaveData().day, 9);
}

// The map is looked up from the live record at each call, so a changed index takes effect at once.
// Fitting happens on loading, not here: an index outside the list gives null, which callers must
// be ready for.
TEST_F(SaveTest, CurrentMapFollowsMapIdx) {
    Database& db = MakeDatabase();
    ASSERT_TRUE(db.GetCurrentMap());
    EXPECT_EQ(db.GetCurrentMap(), db.maps[0]);
    db.GetSaveData().mapIdx = 7;
    EXPECT_EQ(db.GetCurrentMap(), nullptr);
    db.GetSaveData().mapIdx = -1;
    EXPECT_EQ(db.GetCurrentMap(), nullptr);
}

} // namespace talom::game::test
