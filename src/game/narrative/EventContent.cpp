/*
 * Turns the events file into checked event objects, gathering faults instead of stopping at the
 * first. Load walks the entries, reads their texts and has ReadBehaviour build and fill the
 * behaviour through EventFactory; an event is bound and listed only when both parts are whole.
 * LoadOrThrow runs the same pass and turns any fault into one exception.
 */
#include "game/narrative/EventContent.h"

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "game/data/Database.h"
#include "game/narrative/EventFactory.h"
#include "game/narrative/EventWanderingVan.h"

#include <set>

namespace talom::game {

using engine::Json;

namespace {

constexpr const char* FILE = EventContent::EVENTS_FILE;

// A string field that must be there and must not be empty.
bool ReadText(const Json& entry, const char* key, std::string& out, const std::string& name,
              std::vector<ContentError>& errors) {
    // The order matters: the value is looked up only once the key is known to exist, and read as
    // text only once it is known to be a string.
    if (!entry.contains(key) || !entry.at(key).is_string() || entry.at(key).get<std::string>().empty()) {
        errors.push_back({FILE, name, std::string("\"") + key + "\" must be a text that is not empty"});
        return false;
    }
    out = entry.at(key).get<std::string>();
    return true;
}

// The behaviour and its texts from the entry's "goEvent" object.
std::shared_ptr<IEvent> ReadBehaviour(const Json& entry, const Content& content, const std::string& name,
                                      std::vector<ContentError>& errors) {
    auto fault = [&](const std::string& m) { errors.push_back({FILE, name, m}); };
    if (!entry.contains("goEvent") || !entry.at("goEvent").is_object()) {
        fault("\"goEvent\" must be an object naming its \"behaviour\"");
        return nullptr;
    }
    const Json& go = entry.at("goEvent");
    // A missing name becomes an empty one, which the factory does not know, so it ends in the
    // fault below.
    std::string behaviourName = go.value("behaviour", std::string());
    auto behaviour = EventFactory::Make(behaviourName);
    if (!behaviour) {
        fault("\"goEvent\" names the behaviour \"" + behaviourName + "\", which the game does not have");
        return nullptr;
    }
    // Combined with &= rather than &&, so the reading goes on after a fault and one pass reports
    // the others too.
    bool whole = true;
    std::set<std::string> known = {"behaviour"};
    for (auto& [key, field] : behaviour->Texts()) {
        known.insert(key);
        // Texts() hands out pointers to the behaviour's own strings, so this writes straight into
        // the behaviour.
        whole &= ReadText(go, key, *field, name, errors);
    }
    // Only the van takes a trader; for other behaviours \"dataTrader\" stays unknown and is
    // refused below.
    if (auto van = std::dynamic_pointer_cast<EventWanderingVan>(behaviour)) {
        known.insert("dataTrader");
        std::string traderId = go.value("dataTrader", std::string());
        van->dataTrader = content.GetTrader(traderId);
        if (!van->dataTrader) {
            fault("\"dataTrader\" must name a trader card (\"" + traderId + "\" is none)");
            whole = false;
        }
    }
    // Catches misspelled or surplus fields: EventBox lists a, b and c, so a \"d\" in its entry is
    // a fault.
    for (auto& [key, value] : go.items())
        if (!known.count(key)) {
            fault("\"goEvent\" has the field \"" + key + "\", which " + behaviourName + " does not use");
            whole = false;
        }
    return whole ? behaviour : nullptr;
}

} // namespace

std::vector<EventPtr> EventContent::Load(const std::string& root, const Content& content,
                                         std::vector<ContentError>& errors) {
    std::vector<EventPtr> events;
    const std::string path = root + "/" + FILE;
    std::optional<std::string> text = engine::Files::ReadAllText(path);
    if (!text) {
        errors.push_back({FILE, "(file)", "cannot be read"});
        return events;
    }
    std::string parseError;
    auto doc = engine::JsonReader::Parse(*text, &parseError);
    if (!doc || !doc->is_object() || !doc->contains("events") || !doc->at("events").is_array()) {
        errors.push_back({FILE, "(file)",
                          "must be an object with the list \"events\"" +
                              (parseError.empty() ? std::string() : ": " + parseError)});
        return events;
    }
    std::set<std::string> ids;
    int index = 0;
    for (const Json& entry : doc->at("events")) {
        // Until the id is read, faults name the entry by its place, counted from 0; entries that
        // are not objects count too.
        std::string name = "event " + std::to_string(index++);
        if (!entry.is_object()) {
            errors.push_back({FILE, name, "must be an object"});
            continue;
        }
        auto e = std::make_shared<SOEvent>();
        bool whole = ReadText(entry, "id", e->id, name, errors);
        if (whole) name = e->id;
        // The id is taken before the other fields are checked, so a repeat is refused even when
        // the first event with it turns out faulty.
        if (whole && !ids.insert(e->id).second) {
            errors.push_back({FILE, name, "a second event with this id"});
            whole = false;
        }
        whole &= ReadText(entry, "image", e->image, name, errors);
        whole &= ReadText(entry, "name", e->name, name, errors);
        whole &= ReadText(entry, "desc", e->desc, name, errors);
        whole &= ReadText(entry, "option1", e->option1, name, errors);
        whole &= ReadText(entry, "option2", e->option2, name, errors);
        whole &= ReadText(entry, "option3", e->option3, name, errors);
        whole &= ReadText(entry, "option4", e->option4, name, errors);
        // Called even when a text above failed, so the behaviour's faults are reported in the same
        // pass.
        e->goEvent = ReadBehaviour(entry, content, name, errors);
        if (!whole || !e->goEvent) continue;
        // Comes last, when the texts and the behaviour are in place.
        e->Bind();
        events.push_back(e);
    }
    // Reported only without other faults, which would already explain the empty list.
    if (events.empty() && errors.empty()) errors.push_back({FILE, "(file)", "holds no event"});
    return events;
}

// One fault is enough to refuse the whole list, even though Load kept the events that were whole.
// The throw waits until the loop has logged each fault and added it to the message.
std::vector<EventPtr> EventContent::LoadOrThrow(const std::string& root, const Content& content) {
    std::vector<ContentError> errors;
    auto events = Load(root, content, errors);
    if (errors.empty()) return events;
    std::string message = "the events in " + root + " have faults:";
    for (const auto& e : errors) {
        engine::Log::Error("content: " + e.ToString());
        message += "\n  " + e.ToString();
    }
    throw ContentFault(message);
}

} // namespace talom::game
