#include "app/ContentFolders.h"

#include "engine/sdl/Assets.h"
#include "game/data/Database.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace talom::app {

using engine::Assets;
using game::Database;

void ContentFolders::Locate() {
    namespace fs = std::filesystem;
    if (auto cards = Assets::Find("content/cards.json")) {
        Database::contentRoot = fs::path(*cards).parent_path().string();
    } else {
        // No content anywhere: name the folder it should be in, never the source tree.
        const auto& roots = Assets::Roots();
        const std::string exeDir = Assets::ExecutableDir();
        Database::contentRoot =
            !roots.empty()
                ? roots.front() + "/content"
                : (exeDir.empty() ? std::string("share/talom") : exeDir + "/../share/talom") + "/content";
    }
    auto sprites = Assets::Find("art/sprites.json");
    auto sounds = Assets::Find("sounds/sounds.json");
    // Without the lists (a content check run on content alone) there is nothing to hold the
    // names against; a game whose art is missing says so through the lists' absence.
    Database::spriteList = sprites.value_or(Database::contentRoot + "/../art/sprites.json");
    Database::soundList = sounds.value_or(Database::contentRoot + "/../sounds/sounds.json");
}

void ContentFolders::ReportFault(const std::string& what, bool window, void* parent) {
    std::fprintf(stderr, "talom: %s\n", what.c_str());
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!window || ((!display || !*display) && (!wayland || !*wayland))) return;
    // A long list is cut for the box; the whole of it is on stderr.
    std::string text;
    int lines = 0;
    for (std::size_t at = 0; at < what.size() && lines < 16; ++lines) {
        std::size_t end = what.find('\n', at);
        if (end == std::string::npos) end = what.size();
        text += what.substr(at, end - at) + "\n";
        at = end + 1;
        if (lines == 15 && at < what.size()) text += "  ... and more (see the terminal)\n";
    }
    text += "\nThe game cannot start until the content is mended or reinstalled.";
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Talom cannot start", text.c_str(),
                                 static_cast<SDL_Window*>(parent)) != 0)
        std::fprintf(stderr, "talom: cannot show a message box: %s\n", SDL_GetError());
}

} // namespace talom::app
