/*
 * Turns the campaign record into JSON text and back, and keeps it in one save file. GetSaveData
 * reads the text, lays it over a fresh record, clamps the numbers, lets the content hook fit the
 * map and level, and reports what was mended. A file that cannot be used at all is put aside and a
 * new campaign is written. The static members carry the state of the last read between these
 * steps, and the message for the player waits in loadNotice until TakeLoadNotice fetches it.
 */
#include "game/data/Persistence.h"

#include "engine/platform/Log.h"
#include "game/data/Globals.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <sys/stat.h>

namespace talom::game {

using engine::Files;
using engine::Json;
using engine::Log;

namespace {

// Reads the record's keys one by one; a missing or ill-typed key keeps the fresh value.
class RecordReader {
  public:
    // Both arguments are held by reference, so the parsed object and the list must outlive the
    // reader.
    RecordReader(const Json& object, std::vector<std::string>& wrongKeys) : json(object), wrong(wrongKeys) {}

    void Text(const char* key, std::string& field) {
        if (const Json* v = Find(key)) {
            if (v->is_string())
                field = v->get<std::string>();
            else
                Wrong(key);
        }
    }
    // A number written 3.0 counts as floating point and is refused; a whole one outside int is
    // refused rather than cut by the cast.
    void Int(const char* key, int& field) {
        if (const Json* v = Find(key)) {
            if (v->is_number_integer() && FitsInt(*v))
                field = static_cast<int>(v->get<long long>());
            else
                Wrong(key);
        }
    }
    void Float(const char* key, float& field) {
        if (const Json* v = Find(key)) {
            // NAN stands for "not a number at all", so the one test below rejects it together with
            // values such as 1e300, which fit a double but not a float.
            double d = v->is_number() ? v->get<double>() : NAN;
            if (std::isfinite(d) && std::abs(d) <= std::numeric_limits<float>::max())
                field = static_cast<float>(d);
            else
                Wrong(key);
        }
    }
    void Bool(const char* key, bool& field) {
        if (const Json* v = Find(key)) {
            if (v->is_boolean())
                field = v->get<bool>();
            else
                Wrong(key);
        }
    }
    void List(const char* key, std::vector<std::string>& field) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) return Wrong(key);
        // Cleared only once the value is known to be an array: a wrong kind keeps the fresh
        // entries, while an empty array really gives an empty list.
        field.clear();
        for (const auto& item : *v) {
            if (item.is_string())
                field.push_back(item.get<std::string>());
            else
                Log::Warning(std::string("save: an entry of \"") + key + "\" is not a string; skipped");
        }
        // Skipped entries leave the list shorter than the array, and the key is reported once
        // however many there were: ["a", 5, 6] keeps one entry and adds one report.
        if (field.size() != v->size()) wrong.push_back(key);
    }

  private:
    // A missing key is logged but not added to `wrong`, so on its own it leads to no notice for
    // the player.
    const Json* Find(const char* key) {
        auto it = json.find(key);
        if (it == json.end()) {
            Log::Info(std::string("save: no \"") + key + "\" in the file; it starts at its fresh value");
            return nullptr;
        }
        return &*it;
    }
    static bool FitsInt(const Json& v) {
        // Unsigned values are compared as unsigned: read as long long, 18446744073709551615 would
        // turn into -1 and pass the test below.
        if (v.is_number_unsigned()) return v.get<unsigned long long>() <= std::numeric_limits<int>::max();
        long long n = v.get<long long>();
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    }
    void Wrong(const char* key) {
        Log::Warning(std::string("save: \"") + key +
                     "\" has the wrong kind of value; it starts at its fresh value");
        wrong.push_back(key);
    }
    const Json& json;
    std::vector<std::string>& wrong;
};

// What the player calls a field of the record.
std::string PlayerWord(const std::string& key) {
    static const std::pair<const char*, const char*> words[] = {{"id", "player identity"},
                                                                {"name", "name"},
                                                                {"hp", "health"},
                                                                {"av", "action points"},
                                                                {"mapIdx", "map"},
                                                                {"mapLevel", "progress on the map"},
                                                                {"money", "money"},
                                                                {"supplies", "supplies"},
                                                                {"day", "day"},
                                                                {"showMapTrader", "trader"},
                                                                {"allowRest", "rest"},
                                                                {"zombiesKilled", "zombies killed"},
                                                                {"isTutorialDone", "tutorial"},
                                                                {"deck", "backpack"},
                                                                {"storage", "home storage"},
                                                                {"coms", "radio requests"}};
    for (const auto& [field, word] : words)
        if (key == field) return word;
    // A key without an entry in the table is shown as it is.
    return key;
}

// A file's name and folder as the player reads them: a long path has no place to wrap.
std::string PlaceOf(const std::string& path) {
    // "/saves/a.json" reads "a.json, in the folder /saves."; a file directly under the root would
    // leave an empty folder name, hence the separate "/".
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return path + ".";
    return path.substr(slash + 1) + ", in the folder " +
           (slash == 0 ? std::string("/") : path.substr(0, slash)) + ".";
}

} // namespace

const std::string& Persistence::SaveFile() {
    // The default path is worked out on first use, so a path given earlier to SetSaveFile stands.
    if (!saveFile) saveFile = Files::PersistentDataPath() + FILE_NAME;
    return *saveFile;
}

void Persistence::SetSaveFile(const std::string& path) {
    saveFile = path;
}

bool Persistence::HasSaveFile() {
    return Files::Exists(SaveFile());
}

// The keys must match those Deserialise reads and PlayerWord translates: one renamed here alone
// would read as missing and fall back to its fresh value.
std::string Persistence::Serialise(const SaveData& data) {
    Json json = Json::object();
    json["id"] = data.id;
    json["name"] = data.name;
    json["hp"] = data.hp;
    json["av"] = data.av;
    json["mapIdx"] = data.mapIdx;
    json["mapLevel"] = data.mapLevel;
    json["money"] = data.money;
    json["supplies"] = data.supplies;
    json["day"] = data.day;
    json["showMapTrader"] = data.showMapTrader;
    json["allowRest"] = data.allowRest;
    json["zombiesKilled"] = data.zombiesKilled;
    json["isTutorialDone"] = data.isTutorialDone;
    json["deck"] = data.deck;
    json["storage"] = data.storage;
    json["coms"] = data.coms;
    // Invalid UTF-8 in a name never makes the save fail: it is written replaced.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Fails only when the text is not a JSON object; "{}" is a valid record with every field fresh. On
// success `salvaged` is replaced, not added to, with the keys whose values were unusable.
std::optional<SaveData> Persistence::Deserialise(const std::string& text,
                                                 std::vector<std::string>* salvaged) {
    auto parsed = engine::JsonReader::Parse(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    SaveData data = Globals::FreshSaveData();
    std::vector<std::string> wrong;
    RecordReader read(*parsed, wrong);
    read.Text("id", data.id);
    read.Text("name", data.name);
    read.Int("hp", data.hp);
    read.Int("av", data.av);
    read.Int("mapIdx", data.mapIdx);
    read.Int("mapLevel", data.mapLevel);
    read.Int("money", data.money);
    read.Float("supplies", data.supplies);
    read.Int("day", data.day);
    read.Bool("showMapTrader", data.showMapTrader);
    read.Bool("allowRest", data.allowRest);
    read.Int("zombiesKilled", data.zombiesKilled);
    read.Bool("isTutorialDone", data.isTutorialDone);
    read.List("deck", data.deck);
    read.List("storage", data.storage);
    read.List("coms", data.coms);
    if (salvaged) *salvaged = std::move(wrong);
    return data;
}

std::vector<std::string> Persistence::BringIntoRange(SaveData& data) {
    std::vector<std::string> fixes;
    // Supplies the upper limits of hp and av, so these follow the values a new campaign starts
    // with.
    const SaveData fresh = Globals::FreshSaveData();
    auto clamp = [&](const char* key, auto& field, auto low, auto high) {
        const auto was = field;
        // `field` is a reference, so its type is decayed to give std::clamp a plain type to which
        // both limits convert.
        field = std::clamp<std::decay_t<decltype(field)>>(field, low, high);
        if (field == was) return;
        std::ostringstream note;
        // The key must come first, followed by a space: NoteSalvaged cuts the note there to find
        // the player's word.
        note << key << " " << was << " became " << field;
        Log::Warning("save: \"" + std::string(key) + "\" was out of range: " + note.str());
        fixes.push_back(note.str());
    };
    constexpr int MOST = std::numeric_limits<int>::max();
    // A living player with no more than a fresh one's hit points and action value.
    clamp("hp", data.hp, 1, fresh.hp);
    clamp("av", data.av, 0, fresh.av);
    // Map and level have no real upper limit here, since that depends on the loaded campaign;
    // fitToContent narrows them afterwards.
    clamp("mapIdx", data.mapIdx, 0, MOST);
    clamp("mapLevel", data.mapLevel, 1, MOST);
    clamp("money", data.money, 0, MOST);
    clamp("supplies", data.supplies, 0.f, std::numeric_limits<float>::max());
    clamp("day", data.day, 1, MOST);
    clamp("zombiesKilled", data.zombiesKilled, 0, MOST);
    return fixes;
}

SaveData Persistence::GetSaveData() {
    // A save killed midway leaves its temporary beside the file; the file itself is whole.
    engine::Files::RemoveStaleTemporaries(SaveFile());
    // Only the state of the previous read is dropped. keptText stays, so that NoteSalvaged can
    // recognise a text it has already kept, and a notice not yet taken stays too.
    lastRead.reset();
    keptAs.reset();
    mended.clear();
    std::string why;
    std::optional<std::string> text = ReadFileContents(why);
    if (text) {
        std::vector<std::string> salvaged;
        if (auto data = Deserialise(*text, &salvaged)) {
            lastRead = *text;
            // Range first, then campaign: mapIdx -4 becomes 0 here, while a 9 passes and is left
            // to the hook. The hook is optional and is set only while a Database has content
            // installed.
            for (auto& fix : BringIntoRange(*data))
                salvaged.push_back(fix);
            if (fitToContent)
                for (auto& fix : fitToContent(*data))
                    salvaged.push_back(fix);
            // The mended values live in the returned record only; the file keeps its old text
            // until the next Save.
            if (!salvaged.empty()) NoteSalvaged(salvaged);
            return *data;
        }
        why = "it is not a save record";
    }

    // Reached when the file could not be read, leaving no text to hand over, or when its text is
    // no record.
    std::string aside = Files::KeepAside(SaveFile(), text.value_or(""));
    loadNotice =
        aside.empty()
            ? std::string("Your save file was damaged and could not be read.\nA new campaign begins.")
            : "Your save file was damaged and could not be read. A new campaign begins.\nThe old "
              "file was kept as " +
                  PlaceOf(aside);
    Log::Error("save: " + SaveFile() + " cannot be used (" + why + "); " +
               (aside.empty() ? std::string("it could not be kept aside") : "kept aside as " + aside));
    std::string fresh = CreateSaveFile();
    // The record is read back from the text just written so that it carries the same id as the
    // file; another FreshSaveData call would ask for another key.
    if (auto data = Deserialise(fresh)) return *data;
    return Globals::FreshSaveData();
}

// Takes bare keys ("deck") as well as notes ("mapIdx 7 became 2") and adds them to what this read
// has already reported, so the message covers them all.
void Persistence::NoteSalvaged(const std::vector<std::string>& fields) {
    mended.insert(mended.end(), fields.begin(), fields.end());
    // The log has each change; the player reads the names of what was mended.
    std::string list, keys;
    for (const auto& f : mended) {
        list += (list.empty() ? "" : ", ") + f;
        // Without a space, find gives npos and substr returns the whole key.
        const std::string key = PlayerWord(f.substr(0, f.find(' ')));
        // The commas on both sides make whole words match, so "map" is not taken as present
        // because of "progress on the map", and two notes on one field name it once.
        if ((", " + keys + ",").find(", " + key + ",") == std::string::npos)
            keys += (keys.empty() ? "" : ", ") + key;
    }
    // The file as it was is kept once, before any save writes over it: a reload of the same
    // text (the name entry reads the record again) neither copies nor tells again.
    if (lastRead && keptText == SaveFile() + '\n' + *lastRead) return;
    // A failed attempt leaves an empty path in keptAs, which still counts as tried, so it is not
    // repeated during this read.
    if (!keptAs && lastRead) {
        keptAs = Files::KeepAside(SaveFile(), *lastRead, true);
        // The path is part of the mark, so the same text in another save file counts as not yet
        // kept.
        keptText = SaveFile() + '\n' + *lastRead;
    }
    const std::string where = keptAs && !keptAs->empty()
                                  ? "A copy of the file as it was is kept as " + PlaceOf(*keptAs)
                                  : std::string();
    Log::Warning("save: " + SaveFile() + " was mended (" + list + ")" +
                 (where.empty() ? "; no copy could be kept" : "; the file as it was is kept as " + *keptAs));
    loadNotice = "Part of your save file could not be used as it was (" + keys +
                 "). The game goes on with those values mended." + (where.empty() ? "" : "\n" + where);
}

// A missing file is created and its text returned, so a first start goes through the same reading
// as any other and raises no notice. An empty result means the file is there but unreadable, with
// the reason in `why`.
std::optional<std::string> Persistence::ReadFileContents(std::string& why) {
    struct stat st {};
    // A link that leads nowhere is there too: it is kept aside, not written through.
    if (::lstat(SaveFile().c_str(), &st) != 0) return CreateSaveFile();
    // There but unreadable (a pipe, a device, too large): handled like a damaged file, kept
    // aside and never overwritten in place.
    return Files::ReadAllText(SaveFile(), &why);
}

std::string Persistence::CreateSaveFile() {
    std::string text = Serialise(Globals::FreshSaveData());
    if (auto result = Files::WriteAllTextAtomic(SaveFile(), text); !result)
        Log::Error("save: could not write a new save file " + SaveFile() + ": " + result.error);
    // The text is returned even when writing failed, so the game can still start on this record.
    return text;
}

engine::WriteResult Persistence::Save(const SaveData& data) {
    const std::string text = Serialise(data);
    auto result = Files::WriteAllTextAtomic(SaveFile(), text);
    if (!result) Log::Error("save: could not write " + SaveFile() + ": " + result.error);
    // The listener gets the text whether or not the write succeeded; only the returned result
    // tells the two apart.
    if (onSaved) onSaved(text);
    return result;
}

// Hands the notice out once: a second call returns nothing until a later read sets a new one.
std::optional<std::string> Persistence::TakeLoadNotice() {
    auto notice = loadNotice;
    loadNotice.reset();
    return notice;
}

} // namespace talom::game
