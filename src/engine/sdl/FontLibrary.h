#pragma once
// The game's three faces, found on this machine, opened at the pixel sizes the labels need.
#include "engine/ui/Text.h"

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace talom::engine {

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face at a pixel size, or null when no font file could be found or opened.
    TTF_Font* Get(FontFace face, int pixelSize);
    // The file chosen for a face ("" when none).
    const std::string& FileOf(FontFace face) const;

private:
    std::string Locate(FontFace face) const;
    std::string files[3];
    std::map<std::pair<int, int>, TTF_Font*> open;
    bool warned[3] = {false, false, false};
};

} // namespace talom::engine
