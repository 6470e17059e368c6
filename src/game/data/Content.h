#pragma once
// Everything authored in assets/content: the catalogue, the traders, the locations, the
// maps and the dialogues, loaded once at start-up and checked before the game starts.
#include "game/data/CardsList.h"
#include "game/data/MapData.h"
#include "game/narrative/SODialogue.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace talom::game {

// One fault in the authored content: the file, the entry and what is wrong.
struct ContentError {
    std::string file;
    std::string entry;
    std::string message;
    std::string ToString() const { return file + ": " + entry + ": " + message; }
};

// The pictures and sounds the build made, by name: content may name only these.
struct AssetNames {
    std::set<std::string> sprites;
    std::set<std::string> sounds;
    // Reads the lists the art and sound steps write beside what they made (art/sprites.json,
    // sounds/sounds.json); nothing, with the fault noted, when one cannot be read.
    static std::optional<AssetNames> Load(const std::string& spriteList, const std::string& soundList,
                                          std::vector<ContentError>& errors);
};

// A location with its key in the content.
struct NamedLevel {
    std::string id;
    LevelPtr level;
};

class Content {
  public:
    // The content files, inside the content folder.
    static constexpr const char* CARDS_FILE = "cards.json";
    static constexpr const char* LOCATIONS_FILE = "locations.json";
    static constexpr const char* MAPS_FILE = "maps.json";
    static constexpr const char* DIALOGUES_FILE = "dialogues.json";

    CardsList cardsList;
    std::vector<std::shared_ptr<SOTrader>> traders;
    std::vector<NamedLevel> levels;
    std::vector<MapPtr> maps;
    std::vector<DialoguePtr> dialogues;

    // Loads every file of the folder `root`; faults go to `errors` (loading goes on past
    // them, so that one run names them all).
    static Content Load(const std::string& root, std::vector<ContentError>& errors);
    // Loads and checks; the faults of both, empty when the content is fit to ship. With
    // `assets`, every picture and sound the content names must be among them.
    static std::vector<ContentError> LoadAndCheck(const std::string& root, Content& out,
                                                  const AssetNames* assets = nullptr);

    // The location with this key, or none.
    LevelPtr GetLevel(const std::string& id) const;
    // The first location with this name ("Tutorial", "Trader"), or none.
    LevelPtr FindLevelByName(const std::string& name) const;
    // The first dialogue with this id, or none.
    DialoguePtr GetDialogue(const std::string& id) const;
    // The trader card with this id, or none.
    std::shared_ptr<SOTrader> GetTrader(const std::string& id) const;

    // Card copies of card count strings ("WM-08:2"). A string without ":", with a count
    // that is not a number or with an unknown card is skipped and logged.
    static CardList LoadDeck(const CardsList& cards, const std::vector<std::string>& strings);
};

} // namespace talom::game
