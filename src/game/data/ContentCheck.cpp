/*
 * Checks loaded content against the rules the game relies on and reports each breach as a
 * ContentError naming the file, the entry and the fault. Run takes the catalogue with its traders,
 * then the dialogues, the locations and the maps, and joins what they find into one list.
 * CheckAssets is a separate pass that Run does not call, because it needs the names of the built
 * pictures and sounds. The checks go on after a fault, so one run can name many. They follow the
 * pointers to cards, traders, dialogues, levels and maps without a null test, so those lists must
 * hold no null entry.
 */
#include "game/data/ContentCheck.h"

#include "game/data/Globals.h"
#include "game/data/Lessons.h"

#include <set>

namespace talom::game {

namespace {

constexpr const char* Cards = Content::CardsFile;
constexpr const char* Locations = Content::LocationsFile;
constexpr const char* Maps = Content::MapsFile;
constexpr const char* Dialogues = Content::DialoguesFile;

using Errors = std::vector<ContentError>;

// Rules shared by all cards come first, then one branch chosen by the card's dynamic type. A kind
// without a branch, such as a heal, gets only the shared rules.
void CheckCard(const SOCard& card, Errors& errors) {
    auto fault = [&](const std::string& m) { errors.push_back({Cards, card.id, m}); };
    if (card.name.empty()) fault("has no name");
    if (card.faces.empty()) fault("has no face picture");
    for (const auto& f : card.faces)
        if (f.empty()) fault("has an empty face picture name");
    if (card.price < 0) fault("has a negative price");
    // The upper limit holds for these kinds alone: a zombie with a spawnChance of 100 passes and
    // one with 101 is reported, while the lower limit below holds for every card.
    bool balancedKind = card.Is<SOZombie>() || card.Is<SOWeaponMelee>() || card.Is<SOWeaponRange>() ||
                        card.Is<SOHeal>() || card.Is<SOSearchable>();
    if (balancedKind && card.spawnChance > 100)
        fault("spawnChance above 100: the balancer could never pick it as a replacement");
    if (card.spawnChance < 0) fault("has a negative spawnChance");

    if (auto* z = dynamic_cast<const SOZombie*>(&card)) {
        // Equal bounds pass and give a fixed value. maxHP needs no test of its own, since a
        // minimum of at least 1 that does not exceed it already makes it at least 1.
        if (z->minHP < 1 || z->minHP > z->maxHP) fault("needs 1 <= minHP <= maxHP");
        if (z->minDamage < 0 || z->minDamage > z->maxDamage) fault("needs 0 <= minDamage <= maxDamage");
    } else if (auto* m = dynamic_cast<const SOWeaponMelee*>(&card)) {
        // A partly worn weapon may be authored, so 3 of 5 passes, but 0 of 5 and 6 of 5 do not.
        if (m->durability < 1 || m->currentDurability < 1 || m->currentDurability > m->durability)
            fault("needs 1 <= currentDurability <= durability");
        if (m->damage < 1) fault("has no damage");
    } else if (auto* r = dynamic_cast<const SOWeaponRange*>(&card)) {
        if (r->ammo < 1 || r->currentAmmo < 1 || r->currentAmmo > r->ammo)
            fault("needs 1 <= currentAmmo <= ammo");
        if (r->damage < 1) fault("has no damage");
    } else if (auto* money = dynamic_cast<const SOMoney*>(&card)) {
        if (money->minAmount < 1 || money->minAmount > money->maxAmount)
            fault("needs 1 <= minAmount <= maxAmount");
    } else if (auto* box = dynamic_cast<const SOSearchable*>(&card)) {
        if (box->cards.empty()) fault("is a container that holds no card");
        // lockChance counts only on a lockable container; on any other, a value such as 150 passes
        // unnoticed.
        if (box->isLockable && (box->lockChance < 0 || box->lockChance > 100))
            fault("lockChance must be 0 to 100");
    }
}

// The trader's lists hold their kinds and enough different cards for a stock.
void CheckTrader(const SOTrader& trader, Errors& errors) {
    auto fault = [&](const std::string& m) { errors.push_back({Cards, trader.id, m}); };
    // Counts ids, not entries: a null entry is skipped and a repeated card counts once, so WM-01,
    // WM-01, WM-02 gives 2.
    auto distinct = [](const auto& list) {
        std::set<std::string> ids;
        for (const auto& c : list)
            if (c) ids.insert(c->id);
        return static_cast<int>(ids.size());
    };
    if (trader.name.empty()) fault("has no name");
    if (trader.faces.empty()) fault("has no face picture");
    // The floor of 1 means a list may not be empty even when its maximum is 0. With a maximum of
    // 3, three different cards are needed.
    if (distinct(trader.melees) < std::max(1, trader.maxMelee))
        fault("\"melees\" holds fewer different cards than maxMelee");
    if (distinct(trader.ranges) < std::max(1, trader.maxRange))
        fault("\"ranges\" holds fewer different cards than maxRange");
    if (distinct(trader.heals) < std::max(1, trader.maxHeals))
        fault("\"heals\" holds fewer different cards than maxHeals");
    if (!trader.syringe) fault("has no syringe");
    if (!trader.toolbox) fault("has no toolbox");
    // Zero is allowed here, yet the syringe and toolbox cards themselves must be set even when
    // none are stocked.
    if (trader.maxSyringe < 0 || trader.maxToolBox < 0) fault("stock counts must not be negative");
}

// Every card of the catalogue, list by list.
std::vector<CardPtr> AllCards(const CardsList& list) {
    // Traders are not included, so callers walk them separately. The order matters for duplicates:
    // the card that comes later here is the one reported as the second.
    std::vector<CardPtr> all;
    auto add = [&](const auto& v) { all.insert(all.end(), v.begin(), v.end()); };
    add(list.zombies);
    add(list.melees);
    add(list.ranges);
    add(list.explosives);
    add(list.heals);
    add(list.searchables);
    // The three single cards may be unset; leaving them out keeps null pointers away from callers,
    // which dereference each entry.
    if (list.syringe) all.push_back(list.syringe);
    if (list.toolbox) all.push_back(list.toolbox);
    if (list.money) all.push_back(list.money);
    return all;
}

void CheckCatalogue(const Content& content, Errors& errors) {
    const CardsList& list = content.cardsList;
    // Shared by the cards and the traders, so a trader may not reuse the id of a card either.
    std::set<std::string> seen;
    for (const auto& card : AllCards(list)) {
        CheckCard(*card, errors);
        // Only the first card with an id goes on to the lookup, as a duplicate could get the other
        // card back and earn a misleading prefix fault. The lookup compares pointers: GetCard must
        // return this very object, not just one with an equal id.
        if (!seen.insert(card->id).second)
            errors.push_back({Cards, card->id, "a second card with this id"});
        else if (list.GetCard(card->id) != card)
            errors.push_back({Cards, card->id, "its id does not carry the prefix of its kind"});
    }
    for (const auto& trader : content.traders) {
        CheckTrader(*trader, errors);
        if (!seen.insert(trader->id).second)
            errors.push_back({Cards, trader->id, "a second card with this id"});
    }
    for (const auto& id : ContentCheck::RequiredCards())
        if (!list.GetCard(id))
            errors.push_back({Cards, id, "the game needs this card and the catalogue lacks it"});
    if (!list.syringe) errors.push_back({Cards, "SYR", "the catalogue needs its one syringe"});
    if (!list.toolbox) errors.push_back({Cards, "TOOL", "the catalogue needs its one toolbox"});
    if (!list.money) errors.push_back({Cards, "MNY", "the catalogue needs its one money card"});
    // The starting backpack must load whole.
    for (const auto& entry : Globals::FreshSaveData().deck)
        if (!list.GetCard(entry.substr(0, entry.find(':'))))
            errors.push_back({Cards, entry, "a card of the starting backpack is missing"});
}

void CheckDialogues(const Content& content, Errors& errors) {
    std::set<std::string> seen;
    for (const auto& d : content.dialogues) {
        if (d->id.empty()) errors.push_back({Dialogues, "(no id)", "a dialogue needs an id"});
        // An empty id is recorded like any other, so a second dialogue without an id gets both
        // this fault and the one above.
        if (!seen.insert(d->id).second)
            errors.push_back({Dialogues, d->id, "a second dialogue with this id"});
        if (d->dialogues.empty()) errors.push_back({Dialogues, d->id, "has no line"});
        for (const auto& line : d->dialogues)
            if (line.empty()) errors.push_back({Dialogues, d->id, "has an empty line"});
        // Indexes start at 0: with three lines, 0 to 2 are valid. A dialogue without lines can
        // hold no valid picture.
        for (const auto& image : d->dialogueImages)
            if (image.index < 0 || image.index >= static_cast<int>(d->dialogues.size()))
                errors.push_back({Dialogues, d->id, "a picture's index is not one of its lines"});
    }
    for (const auto& id : ContentCheck::RequiredDialogues())
        if (!content.GetDialogue(id))
            errors.push_back({Dialogues, id, "the game needs this dialogue and it is missing"});
}

void CheckMaps(const Content& content, Errors& errors) {
    if (content.maps.empty()) errors.push_back({Maps, "(file)", "the campaign needs at least one map"});
    for (const auto& map : content.maps) {
        // A map without an id is reported under its name, so that the fault can still be traced.
        const std::string entry = map->id.empty() ? map->name : map->id;
        if (map->pins.empty()) errors.push_back({Maps, entry, "has no location pin"});
        for (std::size_t i = 0; i < map->pins.size(); ++i) {
            const auto& level = map->pins[i].levelData;
            // A pin may be left without a location, but it still uses up its place in the
            // numbering.
            if (!level) continue;
            // The pin's position fixes the level: the third pin, at index 2, must hold a location
            // of level 3.
            if (level->level != static_cast<int>(i) + 1)
                errors.push_back({Maps, entry,
                                  "pin " + std::to_string(i) + " (" + map->pins[i].location +
                                      ") must hold a location of level " + std::to_string(i + 1)});
            if (level->IsTrader() || level->IsTutorial())
                errors.push_back(
                    {Maps, entry, "pin " + std::to_string(i) + " holds the trader or the tutorial"});
        }
        const auto& trader = map->trader.levelData;
        // An empty trader pin passes; a filled one must satisfy both conditions.
        if (trader && (!trader->IsTrader() || trader->level >= 1))
            errors.push_back(
                {Maps, entry, "the trader pin must hold a location named \"Trader\" with a level below 1"});
    }
}

} // namespace

const std::vector<std::string>& ContentCheck::RequiredCards() {
    static const std::vector<std::string> ids = {
        "Z-01",  "Z-02",  "Z-04",  "Z-05",  "Z-06",  "WM-01", "WM-02", "WM-03", "WM-05", "WM-06", "WM-08",
        "WM-10", "WM-12", "WR-01", "WR-03", "HL-01", "HL-02", "HL-05", "HL-06", "HL-08", "HL-09", "SYR-01"};
    return ids;
}

const std::vector<std::string>& ContentCheck::RequiredDialogues() {
    // The lambda runs once, on the first call; later calls return the same list, so the reference
    // stays valid.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> all = {"D-03", "D-04", "D-05", "D-06", "D-07", "D-08"};
        // The tutorial's lessons.
        for (const std::string& id : Lessons::DialogueIds())
            all.push_back(id);
        return all;
    }();
    return ids;
}

// The id only labels the faults. With waves below 1, the wave loop does not run and every wave
// dialogue is reported too.
std::vector<ContentError> ContentCheck::CheckLevel(const std::string& id, const SOLevel& authored) {
    Errors errors;
    auto fault = [&](const std::string& m) { errors.push_back({Locations, id, m}); };
    if (authored.waves < 1) fault("needs at least one wave");
    for (const auto& dw : authored.waveDialogues)
        if (dw.wave < 1 || dw.wave > authored.waves)
            fault("a wave dialogue is set for wave " + std::to_string(dw.wave) + ", which never comes");

    if (authored.IsTutorial()) {
        if (authored.waves != 10) fault("the tutorial has ten waves");
        // The tutorial leaves here, so its frequencies are never played through.
        return errors;
    }
    if (authored.IsTrader()) {
        if (!authored.trader) fault("a trader location needs its trader card");
        if (authored.level >= 1) fault("a trader location needs a level below 1");
    }
    // Play the frequencies through every wave as the generator does and make sure each
    // draw can end; the event wave deals nothing and leaves the frequencies where they were.
    SOLevel level = authored;
    // The pool is built once and not reset between waves. Each wave's frequencies build on those
    // before, so the waves must be applied in rising order.
    level.BuildPool();
    for (int wave = 1; wave <= authored.waves; ++wave) {
        // With the event at wave 5, wave 6 follows straight on from the frequencies of wave 4. An
        // event wave of 1 or less skips nothing.
        if (wave >= 2 && wave == authored.GetEventWave()) continue;
        // A trader location is checked from wave 2 on, so one with a single wave never reaches the
        // draw test.
        if (wave == 1 && authored.IsTrader()) continue;
        level.ApplyWaveFrequencies(wave);
        if (!level.CanCompleteDraw())
            fault("wave " + std::to_string(wave) +
                  " cannot be dealt: no card of a kind it admits has both a frequency and a spawnChance of "
                  "at least 1");
    }
    return errors;
}

std::vector<ContentError> ContentCheck::CheckAssets(const Content& content, const AssetNames& assets) {
    Errors errors;
    // An empty name passes, as it names no picture; a card whose faces are missing or empty is
    // reported by CheckCard instead.
    auto sprite = [&](const char* file, const std::string& entry, const char* field,
                      const std::string& name) {
        if (!name.empty() && !assets.sprites.count(name))
            errors.push_back({file, entry,
                              std::string("\"") + field + "\" names the picture \"" + name +
                                  "\", which the game does not have"});
    };
    auto sound = [&](const char* file, const std::string& entry, const char* field, const std::string& name) {
        if (!name.empty() && !assets.sounds.count(name))
            errors.push_back({file, entry,
                              std::string("\"") + field + "\" names the sound \"" + name +
                                  "\", which the game does not have"});
    };
    // Takes the base card type, so the same lambda serves the catalogue and the traders.
    auto card = [&](const SOCard& c) {
        for (const auto& f : c.faces)
            sprite(Cards, c.id, "faces", f);
        for (const auto& b : c.bg)
            sprite(Cards, c.id, "bg", b);
        sprite(Cards, c.id, "icon", c.icon);
        for (const auto& clip : c.sfxUse)
            sound(Cards, c.id, "sfxUse", clip.name);
        for (const auto& clip : c.sfxSpawn)
            sound(Cards, c.id, "sfxSpawn", clip.name);
        for (const auto& clip : c.sfxDespawn)
            sound(Cards, c.id, "sfxDespawn", clip.name);
    };
    for (const CardPtr& c : AllCards(content.cardsList))
        card(*c);
    for (const auto& t : content.traders)
        card(*t);
    for (const auto& [id, level] : content.levels) {
        sprite(Locations, id, "background", level->background);
        sprite(Locations, id, "thumbnail", level->thumbnail);
        sound(Locations, id, "bgm", level->bgm.name);
    }
    for (const auto& map : content.maps)
        sprite(Maps, map->id.empty() ? map->name : map->id, "background", map->background);
    for (const auto& d : content.dialogues)
        for (const auto& image : d->dialogueImages)
            sprite(Dialogues, d->id, "dialogueImages", image.sprite);
    return errors;
}

std::vector<ContentError> ContentCheck::Run(const Content& content) {
    Errors errors;
    CheckCatalogue(content, errors);
    CheckDialogues(content, errors);
    int tutorials = 0;
    int traders = 0;
    for (const auto& [id, level] : content.levels) {
        // CheckLevel returns its own list, which is appended here, so location faults stand
        // between those of the dialogues and the maps.
        auto more = CheckLevel(id, *level);
        errors.insert(errors.end(), more.begin(), more.end());
        tutorials += level->IsTutorial();
        traders += level->IsTrader();
    }
    // Only a count of zero is a fault, so several tutorials or trader locations pass.
    if (tutorials == 0)
        errors.push_back({Locations, "Tutorial", "the game needs a location named \"Tutorial\""});
    if (traders == 0) errors.push_back({Locations, "Trader", "the game needs a location named \"Trader\""});
    CheckMaps(content, errors);
    return errors;
}

} // namespace talom::game
