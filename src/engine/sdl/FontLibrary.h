#pragma once
// The game's three faces, found on this machine, opened at the pixel sizes the labels need,
// and the fallback faces that draw what the three lack (symbols, emoji, other scripts).
#include "engine/ui/Text.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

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
    // The face at a pixel size for measuring only (a label shrinking until it fits tries
    // several): one font per face set to each size in turn, so no font is opened for a size
    // only tried. Valid until the next call for that face; null as Get.
    TTF_Font* Measuring(FontFace face, int pixelSize);
    // The file chosen for a face ("" when none).
    const std::string& FileOf(FontFace face) const;
    // The fallback faces at a pixel size, in the order they are asked for a glyph; those
    // not on this machine are left out (drawing goes on without them).
    const std::vector<TTF_Font*>& Fallbacks(int pixelSize);
    // The fallback files found, in order.
    const std::vector<std::string>& FallbackFiles() const { return fallbackFiles; }

  private:
    std::string Locate(FontFace face) const;
    std::string files[3];
    std::map<std::pair<int, int>, TTF_Font*> open;
    std::vector<std::string> fallbackFiles;
    std::map<int, std::vector<TTF_Font*>> openFallbacks;
    TTF_Font* measuring[3] = {nullptr, nullptr, nullptr};
    int measuringSize[3] = {0, 0, 0};
    bool warned[3] = {false, false, false};
};

} // namespace talom::engine
