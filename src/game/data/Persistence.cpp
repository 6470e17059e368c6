#include "game/data/Persistence.h"

#include "engine/platform/Log.h"
#include "game/data/Globals.h"

#include <cmath>
#include <limits>

namespace talom::game {

using engine::Files;
using engine::Json;
using engine::Log;

namespace {

// Reads the record's keys one by one; a missing or ill-typed key keeps the fresh value.
class RecordReader {
  public:
    explicit RecordReader(const Json& object) : json(object) {}

    void Text(const char* key, std::string& field) {
        if (const Json* v = Find(key)) {
            if (v->is_string())
                field = v->get<std::string>();
            else
                Wrong(key);
        }
    }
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
        field.clear();
        for (const auto& item : *v) {
            if (item.is_string())
                field.push_back(item.get<std::string>());
            else
                Log::Warning(std::string("save: an entry of \"") + key + "\" is not a string; skipped");
        }
    }

  private:
    const Json* Find(const char* key) {
        auto it = json.find(key);
        if (it == json.end()) {
            Log::Info(std::string("save: no \"") + key + "\" in the file; it starts at its fresh value");
            return nullptr;
        }
        return &*it;
    }
    static bool FitsInt(const Json& v) {
        if (v.is_number_unsigned()) return v.get<unsigned long long>() <= std::numeric_limits<int>::max();
        long long n = v.get<long long>();
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    }
    static void Wrong(const char* key) {
        Log::Warning(std::string("save: \"") + key +
                     "\" has the wrong kind of value; it starts at its fresh value");
    }
    const Json& json;
};

} // namespace

const std::string& Persistence::SaveFile() {
    if (!saveFile) saveFile = Files::PersistentDataPath() + FileName;
    return *saveFile;
}

void Persistence::SetSaveFile(const std::string& path) {
    saveFile = path;
}

bool Persistence::HasSaveFile() {
    return Files::Exists(SaveFile());
}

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

std::optional<SaveData> Persistence::Deserialise(const std::string& text) {
    auto parsed = engine::JsonReader::Parse(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    SaveData data = Globals::FreshSaveData();
    RecordReader read(*parsed);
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
    return data;
}

SaveData Persistence::GetSaveData() {
    // A save killed midway leaves its temporary beside the file; the file itself is whole.
    engine::Files::RemoveStaleTemporaries(SaveFile());
    std::string text = ReadFileContents();
    if (auto data = Deserialise(text)) return *data;

    std::string aside = KeepAside(text);
    loadNotice = aside.empty()
                     ? std::string("Your save file was damaged and could not be read. A new campaign begins.")
                     : "Your save file was damaged and could not be read. It was kept as " + aside +
                           " and a new campaign begins.";
    Log::Error("save: " + SaveFile() + " is not a save record; " +
               (aside.empty() ? std::string("it could not be kept aside") : "kept aside as " + aside));
    std::string fresh = CreateSaveFile();
    if (auto data = Deserialise(fresh)) return *data;
    return Globals::FreshSaveData();
}

std::string Persistence::ReadFileContents() {
    if (Files::Exists(SaveFile())) {
        if (auto text = Files::ReadAllText(SaveFile())) return *text;
        // There but unreadable: handled like a damaged file (kept aside, never overwritten in place).
        return std::string();
    }
    return CreateSaveFile();
}

std::string Persistence::CreateSaveFile() {
    std::string text = Serialise(Globals::FreshSaveData());
    if (auto result = Files::WriteAllTextAtomic(SaveFile(), text); !result)
        Log::Error("save: could not write a new save file " + SaveFile() + ": " + result.error);
    return text;
}

std::string Persistence::KeepAside(const std::optional<std::string>& text) {
    if (!Files::Exists(SaveFile())) return {};
    for (int n = 1; n < 10000; ++n) {
        std::string aside = SaveFile() + ".bad-" + std::to_string(n);
        if (Files::Exists(aside)) continue;
        if (Files::Rename(SaveFile(), aside)) return aside;
        // Could not move it: keep a copy of what it held, if anything could be read.
        if (text && !text->empty() && Files::WriteAllTextAtomic(aside, *text)) return aside;
        return {};
    }
    return {};
}

engine::WriteResult Persistence::Save(const SaveData& data) {
    const std::string text = Serialise(data);
    auto result = Files::WriteAllTextAtomic(SaveFile(), text);
    if (!result) Log::Error("save: could not write " + SaveFile() + ": " + result.error);
    if (onSaved) onSaved(text);
    return result;
}

std::optional<std::string> Persistence::TakeLoadNotice() {
    auto notice = loadNotice;
    loadNotice.reset();
    return notice;
}

} // namespace talom::game
