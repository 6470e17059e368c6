#pragma once
// What is new in this version, shown over the title screen at start once per version (never
// before a new player has entered a name); a tap closes it.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

#include <string>

namespace talom::game {

class ReleaseNotes : public engine::Component, public engine::IPointerClickHandler {
  public:
    // Remembers the last version whose notes were shown, beside the save record.
    static constexpr const char* SEEN_FILE_NAME = "talom_notes_seen.txt";

    // The heading; laid out a frame after the panel, so it shows from the end of the first frame.
    engine::Text* title = nullptr;
    // The game version the notes describe.
    std::string version;

    void Start() override;
    void OnPointerClick(const engine::PointerEventData& e) override;

    // At launch: keeps the notes shown (and remembers this version) when this version's
    // were never shown to a named player; hides them otherwise.
    void ShowIfNew();
    // Shows the notes now, whether or not they were seen.
    void Open();
    // The file that remembers the version last shown.
    static std::string SeenFilePath();

  private:
    engine::Routine ShowTitle();
    void HideTitleForAFrame();
    // Set by Open: the player asked, and Open has laid the heading out already.
    bool asked = false;
};

} // namespace talom::game
