#pragma once
// The save file: one JSON object in the persistent data folder, read at start-up and
// rewritten whole at each save point. Damaged files are kept aside, never lost.
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "game/data/SaveData.h"

#include <functional>
#include <optional>
#include <string>

namespace talom::game {

class Persistence {
  public:
    // The save file's name inside the persistent data folder.
    static constexpr const char* FileName = "/talom_sav.json";

    // The save file: the persistent data folder followed by FileName, fixed on first use.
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
    // The record in `text`; nothing when it is not a JSON object. Keys that are missing
    // or of the wrong kind take their fresh values (and are logged).
    static std::optional<SaveData> Deserialise(const std::string& text);

    // What the player should be told about the last load (a damaged save kept aside),
    // shown once: the game takes it when it can show it.
    static const std::optional<std::string>& LoadNotice() { return loadNotice; }
    static std::optional<std::string> TakeLoadNotice();

    // Told the text of every save written (a recording keeps its digest), also of one the
    // disk refused: the save point happened all the same.
    static inline std::function<void(const std::string& text)> onSaved;

  private:
    // The file's text, or a fresh record written as the new file.
    static std::string ReadFileContents();
    // Writes a fresh record as the save file and returns its text.
    static std::string CreateSaveFile();
    // Moves a damaged file aside under the first free ".bad-N" name; the name used.
    static std::string KeepAside(const std::optional<std::string>& text);

    static inline std::optional<std::string> saveFile;
    static inline std::optional<std::string> loadNotice;
};

} // namespace talom::game
