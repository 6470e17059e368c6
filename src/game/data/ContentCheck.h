#pragma once
// The rules the authored content must keep; the game refuses to start on any fault.
#include "game/data/Content.h"

namespace talom::game {

class ContentCheck {
  public:
    // Card ids the game names in its code.
    static const std::vector<std::string>& RequiredCards();
    // Dialogue ids the game names in its code.
    static const std::vector<std::string>& RequiredDialogues();

    // Every fault of the loaded content, each naming its file and entry.
    static std::vector<ContentError> Run(const Content& content);
    // Every picture and sound the content names that is not among `assets`, named by file,
    // entry and field.
    static std::vector<ContentError> CheckAssets(const Content& content, const AssetNames& assets);
    // The faults of one location (key `id`): its draws must end, its replacements must
    // find a card, the trader and the tutorial have their shape.
    static std::vector<ContentError> CheckLevel(const std::string& id, const SOLevel& level);
};

} // namespace talom::game
