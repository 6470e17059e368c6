#pragma once
// Where the game's content is, found at run time like its art: <prefix>/share/talom/content
// when installed, the source tree's assets/content when run from the build tree.
#include <string>

namespace talom::app {

class ContentFolders {
  public:
    // Points the database at the content folder among the asset folders, and at the lists of
    // pictures and sounds the build made, so that content naming a missing one is refused.
    static void Locate();
    // Tells the player that the content is faulty: always on stderr, and in a message box
    // when `window` (a game meant to open a window on a display). `parent` may be null.
    static void ReportFault(const std::string& what, bool window, void* parent = nullptr);
};

} // namespace talom::app
