#pragma once
// The save file: one JSON object in the persistent data folder, read at start-up and
// rewritten whole at each save point. Damaged files are kept aside, never lost.
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "game/data/SaveData.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace talom::game {

class Persistence {
  public:
    // The save file's name inside the persistent data folder.
    static constexpr const char* FILE_NAME = "/talom_sav.json";

    // The save file: the persistent data folder followed by FILE_NAME, fixed on first use.
    static const std::string& SaveFile();
    // Points the save file elsewhere (tests, tools).
    static void SetSaveFile(const std::string& path);

    static bool HasSaveFile();
    // The record in the file. With no file, a fresh record is written and used. A file
    // that cannot be read as a record is kept aside (".bad-1", ".bad-2", ...), a fresh
    // record is written and the player is told once (LoadNotice).
    static SaveData GetSaveData();
    // Writes the record over the file atomically; a failure is logged and returned, and
    // the file keeps its previous content.
    static engine::WriteResult Save(const SaveData& data);

    // The record as the file holds it: one line, the keys in field order.
    static std::string Serialise(const SaveData& data);
    // The record in `text`, as it stands; nothing when it is not a JSON object. Keys that
    // are missing or of the wrong kind take their fresh values (logged); the keys of the
    // wrong kind go to `salvaged`. GetSaveData also brings the values into range.
    static std::optional<SaveData> Deserialise(const std::string& text,
                                               std::vector<std::string>* salvaged = nullptr);
    // Brings the values that have a range of their own into it (hit points 1 to 20, action
    // value 0 to 20, no negative money, supplies, kills, map or level, days from 1); what
    // changed, one line each ("hp -5 became 1").
    static std::vector<std::string> BringIntoRange(SaveData& data);
    // The record just read had to be mended (`fields` say what): a copy of the file as it
    // was is kept aside once, and the player is told where.
    static void NoteSalvaged(const std::vector<std::string>& fields);

    // Fits a record just read to the content (its map and level); what changed. Set by the
    // database while it exists.
    static inline std::function<std::vector<std::string>(SaveData&)> fitToContent;

    // What the player should be told about the last load (a damaged save kept aside),
    // shown once: the game takes it when it can show it.
    static const std::optional<std::string>& LoadNotice() { return loadNotice; }
    static std::optional<std::string> TakeLoadNotice();

    // Told the text of every save written (a recording keeps its digest), also of one the
    // disk refused: the save point happened all the same.
    static inline std::function<void(const std::string& text)> onSaved;

  private:
    // The file's text, a fresh record written as the new file when there is none, or
    // nothing (with the reason) when the file is there but cannot be read.
    static std::optional<std::string> ReadFileContents(std::string& why);
    // Writes a fresh record as the save file and returns its text.
    static std::string CreateSaveFile();

    static inline std::optional<std::string> saveFile;
    static inline std::optional<std::string> loadNotice;
    // The text of the last load, and where its copy was kept ("" when none could be).
    static inline std::optional<std::string> lastRead;
    static inline std::optional<std::string> keptAs;
    // The file and text last kept aside as a copy.
    static inline std::optional<std::string> keptText;
    // Everything mended in the last load.
    static inline std::vector<std::string> mended;
};

} // namespace talom::game
