/*
 * Turns the JSON content files into linked cards, dialogues, locations and maps, and turns the
 * strings of a saved deck back into cards. The files are read in a fixed order, because locations
 * look up cards, traders and dialogues, and map pins look up locations. Faults are collected with
 * their file and entry while reading goes on, so one run can report many, and a result may be only
 * partly filled when the list is not empty. Content objects share the catalogue's definitions,
 * while LoadDeck hands out clones that can wear out on their own.
 */
#include "game/data/Content.h"

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "game/data/ContentCheck.h"

#include <charconv>
#include <set>

namespace talom::game {

using engine::Json;

namespace {

// Reads the fields of one entry, reporting faults against its file and entry.
class EntryReader {
  public:
    // The entry and the error list are held by reference, so both must outlive the reader. The two
    // names are its own copies.
    EntryReader(const Json& object, std::string file, std::string entry, std::vector<ContentError>& errors)
        : json(object), fileName(std::move(file)), entryName(std::move(entry)), errorList(errors) {}

    void Fault(const std::string& message) const { errorList.push_back({fileName, entryName, message}); }

    // A key written as null counts as absent: fine for an optional field, a "missing" fault for a
    // required one.
    bool Has(const char* key) const { return json.contains(key) && !json.at(key).is_null(); }

    // An absent key or a value of the wrong type leaves `field` as it was, so a default set
    // beforehand survives. Absence is a fault only when `required`, a wrong type in either case.
    // The type of the field picks the check at compile time, and whatever is not a string, bool or
    // int is read as a number.
    template <class T> void Read(const char* key, T& field, bool required = false) const {
        if (!Has(key)) {
            if (required) Fault(std::string("\"") + key + "\" is missing");
            return;
        }
        const Json& v = json.at(key);
        if constexpr (std::is_same_v<T, std::string>) {
            if (v.is_string())
                field = v.get<std::string>();
            else
                Fault(std::string("\"") + key + "\" must be a string");
        } else if constexpr (std::is_same_v<T, bool>) {
            if (v.is_boolean())
                field = v.get<bool>();
            else
                Fault(std::string("\"") + key + "\" must be true or false");
        } else if constexpr (std::is_same_v<T, int>) {
            // 5 is accepted, while 5.5 is a fault and is not cut down to 5.
            if (v.is_number_integer())
                field = v.get<int>();
            else
                Fault(std::string("\"") + key + "\" must be a whole number");
        } else {
            if (v.is_number())
                field = v.get<T>();
            else
                Fault(std::string("\"") + key + "\" must be a number");
        }
    }

    // Bad items are reported one by one and left out, the others kept: ["a", 3, "b"] gives "a" and
    // "b" with one fault. An absent key gives an empty list and no fault, so a caller that needs
    // the list must test for it.
    std::vector<std::string> Strings(const char* key) const {
        std::vector<std::string> out;
        if (!Has(key)) return out;
        const Json& v = json.at(key);
        if (!v.is_array()) {
            Fault(std::string("\"") + key + "\" must be a list of strings");
            return out;
        }
        for (const auto& item : v) {
            if (item.is_string())
                out.push_back(item.get<std::string>());
            else
                Fault(std::string("\"") + key + "\" must hold strings only");
        }
        return out;
    }

    std::vector<engine::AudioClip> Clips(const char* key) const {
        std::vector<engine::AudioClip> out;
        for (auto& name : Strings(key))
            out.push_back({name});
        return out;
    }

    // White stands in both when the key is absent, which is no fault, and when the value is not a
    // list of exactly four numbers, which is one. Three numbers without the alpha are therefore
    // refused.
    engine::Colour Colour(const char* key) const {
        engine::Colour c = engine::Colour::White();
        if (!Has(key)) return c;
        const Json& v = json.at(key);
        if (!v.is_array() || v.size() != 4 ||
            !std::all_of(v.begin(), v.end(), [](const Json& x) { return x.is_number(); })) {
            Fault(std::string("\"") + key + "\" must be four numbers from 0 to 1");
            return c;
        }
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    }

    // A card of kind T named by `key` (one id), or none.
    template <class T> std::shared_ptr<T> CardRef(const CardsList& cards, const char* key) const {
        std::string id;
        // Not required, so an absent key means no card and no fault. A value that is not a string
        // has been reported by Read and also leaves the id empty, which keeps a second message
        // from following.
        Read(key, id);
        if (id.empty()) return nullptr;
        return Resolve<T>(cards, key, id);
    }

    // The cards of kind T named by the list `key`.
    template <class T>
    std::vector<std::shared_ptr<T>> CardRefs(const CardsList& cards, const char* key) const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& id : Strings(key))
            if (auto card = Resolve<T>(cards, key, id)) out.push_back(card);
        return out;
    }

    // Returns the catalogue's own definition, not a copy. An unknown id and a card of another kind
    // get different messages. The kind is tested both by the cast and by the card's own `Is`, and
    // a failed cast gives null, which CardRefs leaves out of its list.
    template <class T>
    std::shared_ptr<T> Resolve(const CardsList& cards, const char* key, const std::string& id) const {
        CardPtr card = cards.GetCard(id);
        if (!card) {
            Fault(std::string("\"") + key + "\" names the card \"" + id +
                  "\", which the catalogue does not have");
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(card);
        if (!typed || !card->Is<T>())
            Fault(std::string("\"") + key + "\" names \"" + id + "\", a card of another kind");
        return typed;
    }

    const Json& json;

  private:
    std::string fileName;
    std::string entryName;
    std::vector<ContentError>& errorList;
};

// The entries of the list `key` of a content file, or nothing (with the fault noted).
std::optional<Json> ReadList(const std::string& root, const char* file, const char* key,
                             std::vector<ContentError>& errors) {
    std::string why;
    auto text = engine::Files::ReadAllText(root + "/" + file, &why);
    if (!text) {
        // The fault concerns the whole file, so "(file)" takes the place of an entry's name.
        errors.push_back({file, "(file)", "cannot be read from " + root + " (" + why + ")"});
        return std::nullopt;
    }
    auto json = engine::JsonReader::Parse(*text, &why);
    if (!json) {
        errors.push_back({file, "(file)", "is not valid JSON: " + why});
        return std::nullopt;
    }
    if (!json->is_object() || !json->contains(key) || !json->at(key).is_array()) {
        errors.push_back({file, "(file)", std::string("must be an object with the list \"") + key + "\""});
        return std::nullopt;
    }
    // Returned as a copy, since the parsed document ends with this function. The callers' readers
    // refer into that copy.
    return json->at(key);
}

// The key of an entry for messages: its "id", else its place in the list.
std::string EntryName(const Json& entry, std::size_t index) {
    if (entry.is_object() && entry.contains("id") && entry["id"].is_string())
        return entry["id"].get<std::string>();
    // Places count from 1 here, so the entry at index 2 is "entry 3".
    return "entry " + std::to_string(index + 1);
}

// Fills what all kinds share, after ReadCard has made the object. The id has to be read before the
// icon, whose path is built from it: "WM-1" gives "cardicons/WM-1".
void ReadCommon(const EntryReader& in, SOCard& card) {
    in.Read("id", card.id, true);
    in.Read("name", card.name, true);
    in.Read("price", card.price, true);
    in.Read("description", card.description);
    in.Read("spawnChance", card.spawnChance, true);
    card.bgColor = in.Colour("bgColor");
    // The entry's "icon" names the glyph the art is drawn from; what lists such as the
    // backpack show is the card's own list picture, drawn from that glyph.
    card.icon = "cardicons/" + card.id;
    // Tested by hand because Strings takes an absent list for an empty one without a fault. A list
    // that is written but empty passes here.
    if (!in.Has("faces")) in.Fault("\"faces\" is missing");
    card.faces = in.Strings("faces");
    card.bg = in.Strings("bg");
    in.Read("faceMaterial", card.faceMaterial);
    in.Read("bgMaterial", card.bgMaterial);
    card.sfxUse = in.Clips("sfxUse");
    card.sfxSpawn = in.Clips("sfxSpawn");
    card.sfxDespawn = in.Clips("sfxDespawn");
}

// Makes the card of the entry's kind with its own numbers; none for an unknown kind.
CardPtr ReadCard(const EntryReader& in, const std::string& kind) {
    if (kind == "zombie") {
        auto c = std::make_shared<SOZombie>();
        in.Read("minHP", c->minHP, true);
        in.Read("maxHP", c->maxHP, true);
        in.Read("minDamage", c->minDamage, true);
        in.Read("maxDamage", c->maxDamage, true);
        return c;
    }
    if (kind == "melee") {
        auto c = std::make_shared<SOWeaponMelee>();
        in.Read("damage", c->damage, true);
        in.Read("durability", c->durability, true);
        // A weapon starts whole, and a written "currentDurability" then replaces that. With a
        // durability of 10 the card gets 10, or 4 if the entry says 4. In the other order the
        // written value would be lost.
        c->currentDurability = c->durability;
        in.Read("currentDurability", c->currentDurability);
        return c;
    }
    if (kind == "ranged") {
        auto c = std::make_shared<SOWeaponRange>();
        in.Read("damage", c->damage, true);
        in.Read("ammo", c->ammo, true);
        // Full first and the written value second, as with durability.
        c->currentAmmo = c->ammo;
        in.Read("currentAmmo", c->currentAmmo);
        return c;
    }
    if (kind == "explosive") {
        auto c = std::make_shared<SOWeaponExplosive>();
        in.Read("damage", c->damage, true);
        return c;
    }
    if (kind == "heal") {
        auto c = std::make_shared<SOHeal>();
        in.Read("amount", c->amount, true);
        return c;
    }
    if (kind == "syringe") {
        auto c = std::make_shared<SOSyringe>();
        in.Read("amount", c->amount, true);
        return c;
    }
    if (kind == "toolbox") return std::make_shared<SOToolBox>();
    if (kind == "money") {
        auto c = std::make_shared<SOMoney>();
        // Neither key is required: one left out keeps the value SOMoney starts with.
        in.Read("minAmount", c->minAmount);
        in.Read("maxAmount", c->maxAmount);
        return c;
    }
    if (kind == "searchable") {
        // Only the container's own numbers are read here. Its contents are other cards, which
        // LoadCards links once all of them exist.
        auto c = std::make_shared<SOSearchable>();
        in.Read("isLockable", c->isLockable);
        in.Read("spawnChanceBooster", c->spawnChanceBooster);
        in.Read("lockChance", c->lockChance);
        return c;
    }
    if (kind == "trader") {
        auto c = std::make_shared<SOTrader>();
        // The limits are optional. What the trader sells is linked later, in the second pass of
        // LoadCards.
        in.Read("maxMelee", c->maxMelee);
        in.Read("maxRange", c->maxRange);
        in.Read("maxHeals", c->maxHeals);
        in.Read("maxSyringe", c->maxSyringe);
        in.Read("maxToolBox", c->maxToolBox);
        return c;
    }
    return nullptr;
}

// Files a card in the catalogue list of its kind (traders go beside the catalogue).
void File(Content& content, const CardPtr& card, const EntryReader& in) {
    CardsList& list = content.cardsList;
    // Fills a slot that holds one card. The first card stays, and a second is reported and not
    // stored. The pointer type to cast to is taken from the slot itself, so one lambda serves the
    // syringe, the toolbox and the money.
    auto single = [&](auto& slot, const char* what) {
        if (slot)
            in.Fault(std::string("a second ") + what + " card; the catalogue holds exactly one");
        else
            slot = std::static_pointer_cast<typename std::decay_t<decltype(slot)>::element_type>(card);
    };
    // The static casts rest on the `Is` test just before each. Filing goes by the card's kind but
    // CardsList::GetCard searches by id prefix, so the two must agree: a melee card needs the
    // prefix "WM" to be found again.
    if (card->Is<SOZombie>())
        list.zombies.push_back(std::static_pointer_cast<SOZombie>(card));
    else if (card->Is<SOWeaponMelee>())
        list.melees.push_back(std::static_pointer_cast<SOWeaponMelee>(card));
    else if (card->Is<SOWeaponRange>())
        list.ranges.push_back(std::static_pointer_cast<SOWeaponRange>(card));
    else if (card->Is<SOWeaponExplosive>())
        list.explosives.push_back(std::static_pointer_cast<SOWeaponExplosive>(card));
    else if (card->Is<SOHeal>())
        list.heals.push_back(std::static_pointer_cast<SOHeal>(card));
    else if (card->Is<SOSearchable>())
        list.searchables.push_back(std::static_pointer_cast<SOSearchable>(card));
    else if (card->Is<SOSyringe>())
        single(list.syringe, "syringe");
    else if (card->Is<SOToolBox>())
        single(list.toolbox, "toolbox");
    else if (card->Is<SOMoney>())
        single(list.money, "money");
    else if (card->Is<SOTrader>())
        content.traders.push_back(std::static_pointer_cast<SOTrader>(card));
}

void LoadCards(const std::string& root, Content& content, std::vector<ContentError>& errors) {
    auto list = ReadList(root, Content::CARDS_FILE, "cards", errors);
    if (!list) return;
    // First every card, then the references between them (containers, traders).
    std::vector<std::pair<CardPtr, std::size_t>> made;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        EntryReader in(entry, Content::CARDS_FILE, EntryName(entry, i), errors);
        if (!entry.is_object()) {
            in.Fault("must be an object");
            continue;
        }
        std::string kind;
        in.Read("kind", kind, true);
        CardPtr card = ReadCard(in, kind);
        if (!card) {
            // A missing kind, or one that is not a string, has already been reported by Read. Only
            // a word that was written but is not known needs this message.
            if (!kind.empty()) in.Fault("unknown kind \"" + kind + "\"");
            continue;
        }
        ReadCommon(in, *card);
        // A card with a faulty field, such as a missing price, is filed all the same, so that
        // references to its id do not set off further faults.
        File(content, card, in);
        // The place in the file goes along because skipped entries leave gaps: if entry 0 is
        // refused, the first card here belongs to entry 1, and the second pass must read that one.
        made.emplace_back(card, i);
    }
    for (auto& [card, i] : made) {
        const Json& entry = (*list)[i];
        EntryReader in(entry, Content::CARDS_FILE, EntryName(entry, i), errors);
        if (auto box = std::dynamic_pointer_cast<SOSearchable>(card)) {
            // A container may hold cards of different kinds, so the ids go straight to GetCard and
            // not through Resolve, which insists on one kind. Unknown ids are reported and left
            // out.
            for (const auto& id : in.Strings("cards")) {
                if (CardPtr inside = content.cardsList.GetCard(id))
                    box->cards.push_back(inside);
                else
                    in.Fault("\"cards\" names the card \"" + id + "\", which the catalogue does not have");
            }
        } else if (auto trader = std::dynamic_pointer_cast<SOTrader>(card)) {
            // A trader's stock is typed: a heal named under "melees" is a fault. The syringe and
            // the toolbox are single cards and stay empty when their keys are absent.
            trader->melees = in.CardRefs<SOWeaponMelee>(content.cardsList, "melees");
            trader->ranges = in.CardRefs<SOWeaponRange>(content.cardsList, "ranges");
            trader->heals = in.CardRefs<SOHeal>(content.cardsList, "heals");
            trader->syringe = in.CardRef<SOSyringe>(content.cardsList, "syringe");
            trader->toolbox = in.CardRef<SOToolBox>(content.cardsList, "toolbox");
        }
    }
}

void LoadDialogues(const std::string& root, Content& content, std::vector<ContentError>& errors) {
    auto list = ReadList(root, Content::DIALOGUES_FILE, "dialogues", errors);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        EntryReader in(entry, Content::DIALOGUES_FILE, EntryName(entry, i), errors);
        if (!entry.is_object()) {
            in.Fault("must be an object");
            continue;
        }
        auto d = std::make_shared<SODialogue>();
        in.Read("id", d->id, true);
        in.Read("dialogueAction", d->dialogueAction);
        d->dialogues = in.Strings("dialogues");
        if (in.Has("dialogueImages")) {
            const Json& images = entry.at("dialogueImages");
            // Anything but a list is replaced by an empty one, so the loop does nothing and the
            // single fault after it tells the story. The conditional yields a temporary, which the
            // range-for keeps alive until the loop ends.
            for (const auto& image : images.is_array() ? images : Json::array()) {
                // Faults in an image are reported under the dialogue's id. The image is added even
                // so, with its defaults for whatever could not be read.
                EntryReader pic(image, Content::DIALOGUES_FILE, d->id, errors);
                DialogueImage di;
                pic.Read("index", di.index, true);
                pic.Read("sprite", di.sprite, true);
                d->dialogueImages.push_back(di);
            }
            if (!images.is_array()) in.Fault("\"dialogueImages\" must be a list");
        }
        content.dialogues.push_back(d);
    }
}

void LoadLevels(const std::string& root, Content& content, std::vector<ContentError>& errors) {
    auto list = ReadList(root, Content::LOCATIONS_FILE, "locations", errors);
    if (!list) return;
    const CardsList& cards = content.cardsList;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        // This name serves both for messages and as the id the location is filed under, which map
        // pins refer to. A location without an "id" is therefore filed by its place, such as
        // "entry 3".
        std::string key = EntryName(entry, i);
        EntryReader in(entry, Content::LOCATIONS_FILE, key, errors);
        if (!entry.is_object()) {
            in.Fault("must be an object");
            continue;
        }
        auto l = std::make_shared<SOLevel>();
        in.Read("level", l->level, true);
        in.Read("name", l->name, true);
        in.Read("background", l->background, true);
        in.Read("thumbnail", l->thumbnail);
        // These three are optional: a location that does not write the key has no such card, and
        // no fault is noted.
        l->syringe = in.CardRef<SOSyringe>(cards, "syringe");
        l->toolbox = in.CardRef<SOToolBox>(cards, "toolbox");
        l->money = in.CardRef<SOMoney>(cards, "money");
        // Traders are kept outside the card catalogue, so CardRef could not find one. A location
        // may have no trader, but a name that matches none is a fault.
        std::string traderId;
        in.Read("trader", traderId);
        if (!traderId.empty()) {
            l->trader = content.GetTrader(traderId);
            if (!l->trader) in.Fault("\"trader\" names \"" + traderId + "\", which is no trader card");
        }
        std::string bgm;
        in.Read("bgm", bgm, true);
        l->bgm = {bgm};
        l->zombies = in.CardRefs<SOZombie>(cards, "zombies");
        l->weaponMelees = in.CardRefs<SOWeaponMelee>(cards, "weaponMelees");
        l->weaponRanges = in.CardRefs<SOWeaponRange>(cards, "weaponRanges");
        l->weaponExplosives = in.CardRefs<SOWeaponExplosive>(cards, "weaponExplosives");
        l->heals = in.CardRefs<SOHeal>(cards, "heals");
        l->searchables = in.CardRefs<SOSearchable>(cards, "searchables");
        if (in.Has("waveDialogues")) {
            const Json& waves = entry.at("waveDialogues");
            if (!waves.is_array()) in.Fault("\"waveDialogues\" must be a list");
            // The same replacement by an empty list as for dialogue images, so a value of the
            // wrong type brings one fault and no waves.
            for (const auto& w : waves.is_array() ? waves : Json::array()) {
                // A reader of its own for the wave, but under the location's key, so that messages
                // lead to the right location.
                EntryReader wr(w, Content::LOCATIONS_FILE, key, errors);
                DialogueWave dw;
                std::string id;
                wr.Read("wave", dw.wave, true);
                wr.Read("dialogue", id, true);
                // Relies on LoadDialogues having run. A wave whose dialogue is not found is
                // reported and left out, so a stored wave always points to a dialogue.
                dw.dialogue = content.GetDialogue(id);
                if (!dw.dialogue)
                    wr.Fault("\"waveDialogues\" names the dialogue \"" + id + "\", which does not exist");
                else
                    l->waveDialogues.push_back(dw);
            }
        }
        // The numbers of a location have no sensible default: each must be written.
        in.Read("suppliesCost", l->suppliesCost, true);
        in.Read("suppliesReward", l->suppliesReward, true);
        in.Read("moneyReward", l->moneyReward, true);
        in.Read("zfp", l->zfp, true);
        in.Read("zombieFrequency", l->zombieFrequency, true);
        in.Read("weaponMeleeFrequency", l->weaponMeleeFrequency, true);
        in.Read("weaponRangeFrequency", l->weaponRangeFrequency, true);
        in.Read("weaponExplosiveFrequency", l->weaponExplosiveFrequency, true);
        in.Read("syringeFrequency", l->syringeFrequency, true);
        in.Read("toolboxFrequency", l->toolboxFrequency, true);
        in.Read("healFrequency", l->healFrequency, true);
        in.Read("searchableFrequency", l->searchableFrequency, true);
        in.Read("moneyFrequency", l->moneyFrequency, true);
        in.Read("waves", l->waves, true);
        // Must come before the push, or the location would find itself. The second one is still
        // added, but GetLevel goes on returning the first.
        if (content.GetLevel(key)) in.Fault("a second location with this id");
        content.levels.push_back({key, l});
    }
}

// Reads one pin of a map, a location's or the trader's. Faults go through the map's reader, with
// `where` telling which pin is meant. The pin comes back even when parts failed: a location that
// does not exist leaves `levelData` null but keeps the name as written.
MapPin ReadPin(const Json& json, const Content& content, const EntryReader& map, const std::string& where) {
    MapPin pin;
    if (!json.is_object()) {
        map.Fault(where + " must be an object");
        return pin;
    }
    // Every field of a pin is required, so a missing key and a wrong type both give null and a
    // fault. On success the pointer leads into `json` and is good only as long as that lives.
    auto field = [&](const char* key, bool number) -> const Json* {
        if (!json.contains(key) || json[key].is_null()) {
            map.Fault(where + ": \"" + key + "\" is missing");
            return nullptr;
        }
        if (number ? !json[key].is_number() : !json[key].is_string()) {
            map.Fault(where + ": \"" + key + "\" must be " + (number ? "a number" : "a string"));
            return nullptr;
        }
        return &json[key];
    };
    if (const Json* location = field("location", false)) {
        pin.location = location->get<std::string>();
        pin.levelData = content.GetLevel(pin.location);
        if (!pin.levelData)
            map.Fault(where + " names the location \"" + pin.location + "\", which does not exist");
    }
    // The coordinates are read separately, so a fault in one does not lose the other.
    if (const Json* x = field("x", true)) pin.position.x = x->get<float>();
    if (const Json* y = field("y", true)) pin.position.y = y->get<float>();
    return pin;
}

void LoadMaps(const std::string& root, Content& content, std::vector<ContentError>& errors) {
    auto list = ReadList(root, Content::MAPS_FILE, "maps", errors);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        EntryReader in(entry, Content::MAPS_FILE, EntryName(entry, i), errors);
        if (!entry.is_object()) {
            in.Fault("must be an object");
            continue;
        }
        auto m = std::make_shared<MapData>();
        // Optional for a map, unlike the name: nothing is reported when it is left out.
        in.Read("id", m->id);
        in.Read("name", m->name, true);
        in.Read("background", m->background);
        // An absent list, a null and a value of another type share one message, while an empty
        // list is accepted. Pins are numbered from 0 in messages, unlike entries, which count from
        // 1.
        if (in.Has("pins") && entry.at("pins").is_array()) {
            const Json& pins = entry.at("pins");
            for (std::size_t p = 0; p < pins.size(); ++p)
                m->pins.push_back(ReadPin(pins[p], content, in, "pin " + std::to_string(p)));
        } else {
            in.Fault("\"pins\" must be a list of pins");
        }
        // Only absence is handled here; a value that is not an object is reported by ReadPin.
        if (in.Has("trader"))
            m->trader = ReadPin(entry.at("trader"), content, in, "the trader pin");
        else
            in.Fault("\"trader\" (the trader pin) is missing");
        content.maps.push_back(m);
    }
}

// Parses a whole decimal integer; nothing for anything else (empty, signs alone, junk, overflow).
std::optional<int> ParseCount(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that does not fit, so the end has to be compared as
    // well: "12a" stops at the "a" and is refused. "-3" is read as -3, but "+3" and " 3" are
    // refused, since it skips neither a plus sign nor blanks. A number too large for an int comes
    // back as an error.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

} // namespace

// A file that cannot be read leaves its part empty and does not stop the rest. Later files then
// report each name they look up in it, so one unreadable card file can bring many further faults
// from the locations.
Content Content::Load(const std::string& root, std::vector<ContentError>& errors) {
    Content content;
    LoadCards(root, content, errors);
    LoadDialogues(root, content, errors);
    LoadLevels(root, content, errors);
    LoadMaps(root, content, errors);
    return content;
}

// Puts three rounds of faults into one list: those of reading, those ContentCheck finds in the
// finished content and, when `assets` is given, those of the asset names. `out` is overwritten
// whatever the outcome, so an empty list is the sign that nothing was found.
std::vector<ContentError> Content::LoadAndCheck(const std::string& root, Content& out,
                                                const AssetNames* assets) {
    std::vector<ContentError> errors;
    out = Load(root, errors);
    auto more = ContentCheck::Run(out);
    errors.insert(errors.end(), more.begin(), more.end());
    if (assets) {
        more = ContentCheck::CheckAssets(out, *assets);
        errors.insert(errors.end(), more.begin(), more.end());
    }
    return errors;
}

std::optional<AssetNames> AssetNames::Load(const std::string& spriteList, const std::string& soundList,
                                           std::vector<ContentError>& errors) {
    AssetNames names;
    // One reader for both lists. It collects the strings under `key`, and passes over items
    // without one in silence; only a list that cannot be had at all is a fault.
    auto read = [&](const std::string& path, const char* list, const char* key, std::set<std::string>& out) {
        std::string why;
        auto text = engine::Files::ReadAllText(path, &why);
        // Reading and parsing both write their reason to `why`. JSON that parses but has the wrong
        // shape gives no reason of its own, which is why the message below allows for an empty
        // one.
        std::optional<Json> json = text ? engine::JsonReader::Parse(*text, &why) : std::nullopt;
        if (!json || !json->is_object() || !json->contains(list) || !(*json)[list].is_array()) {
            errors.push_back(
                {path, "(file)",
                 "the list of what the build made cannot be read" + (why.empty() ? "" : ": " + why)});
            return false;
        }
        for (const Json& item : (*json)[list])
            if (item.is_object() && item.contains(key) && item[key].is_string())
                out.insert(item[key].get<std::string>());
        return true;
    };
    bool ok = read(spriteList, "sprites", "name", names.sprites);
    // The call stands to the left of `&&` so that it runs even after the first list failed, and
    // both faults are reported together. With `ok` in front, the second file would not be looked
    // at.
    ok = read(soundList, "clips", "name", names.sounds) && ok;
    if (!ok) return std::nullopt;
    return names;
}

// Searches by the id the location was filed under and gives the first match, or null. LoadLevels
// also uses it to notice a repeated id.
LevelPtr Content::GetLevel(const std::string& id) const {
    for (const auto& l : levels)
        if (l.id == id) return l.level;
    return nullptr;
}

// Compares the name in the location's data, not its id. If two locations share a name, the one
// earlier in the file is returned.
LevelPtr Content::FindLevelByName(const std::string& name) const {
    for (const auto& l : levels)
        if (l.level && l.level->name == name) return l.level;
    return nullptr;
}

DialoguePtr Content::GetDialogue(const std::string& id) const {
    for (const auto& d : dialogues)
        if (d && d->id == id) return d;
    return nullptr;
}

// Traders need a search of their own because CardsList does not hold them.
std::shared_ptr<SOTrader> Content::GetTrader(const std::string& id) const {
    for (const auto& t : traders)
        if (t && t->id == id) return t;
    return nullptr;
}

// Each string is an id and a count with a colon between, and anything after a second colon is
// ignored. An entry that cannot be used is logged and skipped, so the rest of the deck still
// loads, in the order it was saved.
CardList Content::LoadDeck(const CardsList& cards, const std::vector<std::string>& strings) {
    CardList out;
    for (const auto& entry : strings) {
        std::size_t colon = entry.find(':');
        if (colon == std::string::npos) {
            engine::Log::Warning("save: card \"" + entry + "\" has no count; skipped");
            continue;
        }
        std::string id = entry.substr(0, colon);
        // The count ends at the next colon or at the end of the string. In "WM-1:12:x" the colons
        // are at 4 and 7, so 7 - 4 - 1 = 2 characters are taken, "12".
        std::size_t next = entry.find(':', colon + 1);
        auto count = ParseCount(
            entry.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1));
        if (!count) {
            engine::Log::Warning("save: card \"" + entry + "\" has a count that is not a number; skipped");
            continue;
        }
        CardPtr def = cards.GetCard(id);
        if (!def) {
            engine::Log::Warning("save: card \"" + entry + "\" is not in the catalogue; skipped");
            continue;
        }
        // The definition is shared by everything that refers to the catalogue, so the saved wear
        // must go into a clone. Written to the definition, it would show up in every later copy.
        CardPtr copy = def->Clone();
        // The count is the wear left on a weapon, not a number of cards: "WM-1:7" is one melee
        // card with a durability of 7, and "HL-2:5" is one heal whose count has no effect. Zero or
        // less leaves the values that came with the clone.
        if (*count > 0) {
            if (copy->Is<SOWeaponMelee>())
                static_cast<SOWeaponMelee&>(*copy).currentDurability = *count;
            else if (copy->Is<SOWeaponRange>())
                static_cast<SOWeaponRange&>(*copy).currentAmmo = *count;
        }
        out.push_back(copy);
    }
    return out;
}

} // namespace talom::game
