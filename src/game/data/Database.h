#pragma once
// The singleton that holds the authored content and the live campaign record.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "game/data/Content.h"
#include "game/data/SaveData.h"

#include <stdexcept>

namespace talom::game {

// Thrown when the content folder holds faults: the game must not start on it.
class ContentFault : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Database : public engine::Component {
  public:
    static inline engine::InstanceSlot<Database> Instance;
    // The content folder. The game finds it at run time among its asset folders; tests
    // read the source tree's.
    static inline std::string contentRoot = TALOM_SOURCE_ASSETS "/content";
    // The lists of the pictures and sounds the build made; when set, content naming one
    // that is not there is refused. Empty: not checked (tests that bring no art).
    static inline std::string spriteList;
    static inline std::string soundList;

    // The catalogue, the maps (indexed by the record's mapIdx), the dialogues and the
    // live save record.
    CardsList cardsList;
    std::vector<MapPtr> maps;
    std::vector<DialoguePtr> dialogues;
    SaveData saveData;

    // Loads and checks the content (throws ContentFault, naming every fault) and reads
    // the save record.
    void Awake() override;
    void OnDestroy() override;

    // The live record; replacing it starts a new campaign.
    SaveData& GetSaveData() { return saveData; }
    void SetSaveData(const SaveData& data) { saveData = data; }
    const CardsList& GetCardsList() const { return cardsList; }
    // Everything loaded from the content folder (locations, traders, ...).
    const Content& GetContent() const { return content; }

    // New card copies of the backpack or the storage of the live record.
    CardList LoadDeck(CardsSource cardsSource) const;
    // The map of the record's mapIdx, or none when it names no map.
    MapPtr GetCurrentMap() const;
    // The first dialogue with exactly this id, or none.
    DialoguePtr GetDialogue(const std::string& id) const;

    // Installs already loaded content (tests and tools that build their own).
    void SetContent(Content loaded);
    // Loads and checks the content of `root`; the faults, one line each.
    static std::vector<std::string> CheckContent(const std::string& root);

  private:
    // Brings the record's map and level onto the content's campaign; what changed.
    std::vector<std::string> FitSaveToContent(SaveData& record) const;

    Content content;
};

} // namespace talom::game
