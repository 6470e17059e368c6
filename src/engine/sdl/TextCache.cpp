#include "engine/sdl/TextCache.h"

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SoftwareTriangles.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace talom::engine {

namespace {
// While a label's size changes (a card being lifted), the rendering it had is stretched to each
// size; once the size has held still this many frames, the exact rendering is made.
constexpr long RENDER_PAUSE = 12;
// A label whose size never holds still (a pulse) is rendered afresh at least this often.
constexpr long RENDER_REFRESH = 60;

uint32_t Pack(const Colour& c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}

SDL_Color ToSdl(const Colour& c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// One word, one run of spaces, or a line break, in one colour.
struct Piece {
    std::string text;
    Colour colour;
    enum Kind { Word, Space, Break } kind;
    int width = 0;
};

struct Line {
    std::vector<Piece> pieces;
    int width = 0;
};

std::vector<Piece> Split(const std::vector<TextRun>& runs) {
    std::vector<Piece> out;
    for (const auto& run : runs) {
        const std::string& s = run.text;
        std::size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                out.push_back({"\n", run.colour, Piece::Break});
                ++i;
                continue;
            }
            bool space = s[i] == ' ' || s[i] == '\t';
            std::size_t j = i;
            while (j < s.size() && s[j] != '\n' && ((s[j] == ' ' || s[j] == '\t') == space))
                ++j;
            out.push_back({s.substr(i, j - i), run.colour, space ? Piece::Space : Piece::Word});
            i = j;
        }
    }
    return out;
}

// The code point starting at s[i], and its length in bytes (a stray byte counts as one).
char32_t Decode(const std::string& s, std::size_t i, std::size_t& length) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
        length = 1;
        return 0xFFFD;
    }
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            length = 1;
            return 0xFFFD;
        }
        cp = cp << 6 | (b(i + k) & 0x3F);
    }
    length = static_cast<std::size_t>(n);
    return cp;
}

// A stretch of text drawn in one font.
struct Span {
    TTF_Font* font;
    std::string text;
};

// A label's font and the fallbacks that draw the glyphs it lacks, at one pixel size.
struct Faces {
    TTF_Font* font = nullptr;
    // The fallback faces at the label's size, opened only once a glyph the font lacks asks for
    // them: most labels never do.
    FontLibrary* library = nullptr;
    int pixelSize = 0;

    // The font that draws `cp`: the label's own when it has it (or when no fallback has it, so
    // it draws its missing-glyph box), else the first fallback that has it.
    TTF_Font* For(char32_t cp) const {
        if (cp < 0x20 || !library || TTF_GlyphIsProvided32(font, cp)) return font;
        for (TTF_Font* f : library->Fallbacks(pixelSize))
            if (TTF_GlyphIsProvided32(f, cp)) return f;
        return font;
    }
    // `s` cut where the font changes. Text the label's font draws whole is one span.
    std::vector<Span> Spans(const std::string& s) const {
        std::vector<Span> out;
        for (std::size_t i = 0, n = 0; i < s.size(); i += n) {
            TTF_Font* f = For(Decode(s, i, n));
            if (out.empty() || out.back().font != f) out.push_back({f, ""});
            out.back().text.append(s, i, n);
        }
        return out;
    }
};

int MeasureIn(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (!s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
}

int Measure(const Faces& faces, const std::string& s) {
    std::vector<Span> spans = faces.Spans(s);
    if (spans.size() <= 1) return MeasureIn(faces.font, s);
    int w = 0;
    for (const Span& span : spans)
        w += MeasureIn(span.font, span.text);
    return w;
}

// The first `count` code points of `s` (all of it when count is negative).
std::string Prefix(const std::string& s, int count) {
    if (count < 0) return s;
    std::size_t i = 0, n = 0;
    for (int k = 0; k < count && i < s.size(); ++k, i += n)
        Decode(s, i, n);
    return s.substr(0, i);
}

int CodePoints(const std::string& s) {
    int k = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++k;
    return k;
}

// Greedy word wrap at `wrapWidth` pixels (0: only at line breaks). Spaces at a wrap vanish.
std::vector<Line> Layout(const Faces& font, std::vector<Piece> pieces, int wrapWidth) {
    std::vector<Line> lines(1);
    for (auto& p : pieces) {
        if (p.kind == Piece::Break) {
            lines.emplace_back();
            continue;
        }
        p.width = Measure(font, p.text);
        Line& cur = lines.back();
        if (p.kind == Piece::Space) {
            cur.pieces.push_back(p);
            cur.width += p.width;
            continue;
        }
        if (wrapWidth > 0 && cur.width + p.width > wrapWidth && !cur.pieces.empty()) {
            while (!cur.pieces.empty() && cur.pieces.back().kind == Piece::Space) {
                cur.width -= cur.pieces.back().width;
                cur.pieces.pop_back();
            }
            bool onlySpaces = cur.pieces.empty();
            if (!onlySpaces) lines.emplace_back();
        }
        lines.back().pieces.push_back(p);
        lines.back().width += p.width;
    }
    for (auto& l : lines)
        while (!l.pieces.empty() && l.pieces.back().kind == Piece::Space) {
            l.width -= l.pieces.back().width;
            l.pieces.pop_back();
        }
    return lines;
}

// The width a line takes when rendered whole, including the last glyph's overhang.
int RenderedWidth(const Faces& font, const Line& line) {
    std::string all;
    for (auto& p : line.pieces)
        all += p.text;
    if (all.empty()) return 0;
    int w = Measure(font, all), minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    // The last glyph may reach past its advance.
    Uint32 last = static_cast<unsigned char>(all.back());
    if (last < 0x80 && TTF_GlyphMetrics32(font.font, last, &minx, &maxx, &miny, &maxy, &adv) == 0 &&
        maxx > adv)
        w += maxx - adv;
    return w;
}

int Column(TextAlign a) {
    return static_cast<int>(a) % 3;
} // 0 left, 1 centre, 2 right

int BlockHeight(TTF_Font* font, int lines, float advance) {
    return static_cast<int>(std::ceil((lines - 1) * advance)) + TTF_FontHeight(font);
}
} // namespace

TextCache::TextCache(SDL_Renderer* r, FontLibrary& f) : renderer(r), fonts(f) {}

TextCache::~TextCache() {
    for (auto& [k, t] : cache)
        if (t.tex) SDL_DestroyTexture(t.tex);
}

TextCache::Key TextCache::KeyOf(const Text& text, Vec2 box, float ppu, const Colour* overrideColour) {
    Colour base = overrideColour ? *overrideColour : text.color;
    int boxW = text.wordWrap || text.bestFit ? static_cast<int>(std::lround(box.x * ppu)) : 0;
    int boxH = text.bestFit ? static_cast<int>(std::lround(box.y * ppu)) : 0;
    return Key{text.text,
               static_cast<int>(std::lround(text.fontSize * ppu)),
               static_cast<int>(text.font),
               Pack(base.WithAlpha(1)),
               boxW,
               boxH,
               static_cast<int>(text.alignment),
               static_cast<int>(std::lround(text.lineSpacing * 100)),
               (text.richText ? 1 : 0) | (overrideColour ? 2 : 0) | (text.wordWrap ? 4 : 0),
               static_cast<int>(std::lround(text.minFontSize * ppu)),
               text.visibleCharacters < 0 ? -1 : text.visibleCharacters};
}

bool TextCache::SameButSize(const Key& a, const Key& b) {
    // Everything KeyOf puts in a key, less the sizes in pixels: the type's, the box's and the
    // smallest type's.
    auto sizeless = [](Key k) {
        std::get<1>(k) = std::get<4>(k) = std::get<5>(k) = std::get<9>(k) = 0;
        return k;
    };
    return sizeless(a) == sizeless(b);
}

const TextTexture* TextCache::Get(const Text& text, Vec2 box, float ppu, const Colour* overrideColour) {
    lastStandIn = false;
    if (text.text.empty() || ppu <= 0) return nullptr;
    Key key = KeyOf(text, box, ppu, overrideColour);
    auto [at, first] = shown.try_emplace({&text, overrideColour != nullptr});
    Shown& label = at->second;
    if (first) {
        label = {key, key, frame, -1, frame};
    } else if (label.asked != key) {
        label.asked = key;
        label.changedAt = frame;
    }
    label.seen = frame;
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Its size still changing: the rendering it had stands in, stretched.
        auto before = cache.end();
        if (!first && frame - label.changedAt < RENDER_PAUSE && SameButSize(label.drawn, key) &&
            (label.standingSince < 0 || frame - label.standingSince < RENDER_REFRESH))
            before = cache.find(label.drawn);
        if (before != cache.end() && before->second.tex) {
            lastStandIn = true;
            if (label.standingSince < 0) label.standingSince = frame;
            before->second.lastUsed = frame;
            return &before->second;
        }
        it = cache.emplace(key, Render(text, box, ppu, overrideColour)).first;
    }
    label.drawn = key;
    label.standingSince = -1;
    it->second.lastUsed = frame;
    return it->second.tex ? &it->second : nullptr;
}

void TextCache::Touch(const Text& text, Vec2 box, float ppu, const Colour* overrideColour) {
    if (text.text.empty() || ppu <= 0) return;
    if (auto it = cache.find(KeyOf(text, box, ppu, overrideColour)); it != cache.end())
        it->second.lastUsed = frame;
}

TextTexture TextCache::Render(const Text& text, Vec2 box, float ppu, const Colour* overrideColour) {
    TextTexture out;
    Colour opaque = (overrideColour ? *overrideColour : text.color).WithAlpha(1);
    std::vector<TextRun> runs;
    if (overrideColour) {
        runs.push_back({text.richText ? text.PlainText() : text.text, opaque});
    } else if (!text.richText) {
        runs.push_back({text.text, opaque});
    } else {
        // Run colours relative to the label's own alpha, which is applied when drawing.
        runs = Text::ParseMarkup(text.text, opaque);
    }
    std::vector<Piece> pieces = Split(runs);

    int px = std::max(1, static_cast<int>(std::lround(text.fontSize * ppu)));
    int minPx = std::max(1, static_cast<int>(std::lround(std::min(text.minFontSize, text.fontSize) * ppu)));
    int wrap = text.wordWrap ? static_cast<int>(std::floor(box.x * ppu)) : 0;
    int boxW = static_cast<int>(std::floor(box.x * ppu)), boxH = static_cast<int>(std::floor(box.y * ppu));

    TTF_Font* font = nullptr;
    Faces faces;
    std::vector<Line> lines;
    float advance = 0;
    // The sizes a label shrinks through are only measured; the one it keeps is opened.
    for (bool first = true;; first = false) {
        font = first ? fonts.Get(text.font, px) : fonts.Measuring(text.font, px);
        if (!font) return out;
        faces = {font, &fonts, px};
        lines = Layout(faces, pieces, wrap);
        advance = px * text.lineSpacing;
        if (!text.bestFit || px <= minPx) break;
        int widest = 0;
        for (auto& l : lines)
            widest = std::max(widest, RenderedWidth(faces, l));
        if (BlockHeight(font, static_cast<int>(lines.size()), advance) <= boxH && widest <= boxW) break;
        px = std::max(minPx, px - std::max(1, px / 16));
    }
    if (TTF_Font* kept = fonts.Get(text.font, px); kept && kept != font) faces = {font = kept, &fonts, px};

    // Render every run first: a rendered run can be a little wider than its measured advance
    // (the last glyph's overhang), and the block must hold it whole.
    struct Rendered {
        SDL_Surface* surface;
        int x;
        int y; // a fallback face's baseline is brought to the label font's
    };
    std::vector<std::vector<Rendered>> rendered(lines.size());
    std::vector<int> lineWidths(lines.size(), 0);
    // Characters still to draw: past them the text keeps its place but is not drawn.
    int visible = text.visibleCharacters;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // Consecutive pieces of one colour are rendered together, so kerning holds inside a run;
        // each run starts where the line's text before it ends, as measured whole.
        std::string before;
        std::size_t p = 0;
        while (p < line.pieces.size()) {
            std::string seg;
            Colour c = line.pieces[p].colour;
            std::size_t q = p;
            while (q < line.pieces.size() && Pack(line.pieces[q].colour) == Pack(c))
                seg += line.pieces[q++].text;
            int x = Measure(faces, before);
            std::string drawn = Prefix(seg, visible);
            if (visible >= 0) visible = std::max(0, visible - CodePoints(seg));
            // A glyph the label's font lacks is drawn by a fallback face, beside the rest.
            for (const Span& span : faces.Spans(drawn)) {
                if (SDL_Surface* surf = TTF_RenderUTF8_Blended(span.font, span.text.c_str(), ToSdl(c))) {
                    int dy = span.font == font ? 0 : TTF_FontAscent(font) - TTF_FontAscent(span.font);
                    rendered[i].push_back({surf, x, dy});
                    lineWidths[i] = std::max(lineWidths[i], x + surf->w);
                }
                x += MeasureIn(span.font, span.text);
            }
            before += seg;
            lineWidths[i] = std::max(lineWidths[i], Measure(faces, before));
            p = q;
        }
    }
    int widest = 1;
    for (int w : lineWidths)
        widest = std::max(widest, w);
    int height = BlockHeight(font, static_cast<int>(lines.size()), advance);
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, widest, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (block) SDL_FillRect(block, nullptr, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int col = Column(text.alignment);
        int x0 = col == 0 ? 0 : col == 1 ? (widest - lineWidths[i]) / 2 : widest - lineWidths[i];
        int y = static_cast<int>(std::lround(i * advance));
        for (auto& r : rendered[i]) {
            if (block) {
                SDL_SetSurfaceBlendMode(r.surface, SDL_BLENDMODE_NONE);
                SDL_Rect dst{x0 + r.x, y + r.y, r.surface->w, r.surface->h};
                SDL_BlitSurface(r.surface, nullptr, block, &dst);
            }
            SDL_FreeSurface(r.surface);
        }
    }
    if (!block) return out;
    out.tex = MakeReadableTexture(renderer, block);
    if (out.tex) SDL_SetTextureBlendMode(out.tex, SDL_BLENDMODE_BLEND);
    out.w = block->w;
    out.h = block->h;
    out.pixelsPerUnit = ppu;
    out.lines = static_cast<int>(lines.size());
    SDL_FreeSurface(block);
    return out;
}

void TextCache::EndFrame() {
    for (auto it = shown.begin(); it != shown.end();)
        it = frame - it->second.seen > RENDER_REFRESH ? shown.erase(it) : std::next(it);
    long held = 0;
    for (auto& [key, t] : cache)
        held += static_cast<long>(t.w) * t.h;
    if (held > budget) {
        // Past the budget the labels shown longest ago go (never one on screen this frame: a
        // label that does not change is not drawn again, but the renderer touches it).
        std::vector<std::pair<long, Key>> old;
        for (auto& [key, t] : cache)
            if (t.lastUsed < frame) old.emplace_back(t.lastUsed, key);
        std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [used, key] : old) {
            if (held <= budget) break;
            auto it = cache.find(key);
            held -= static_cast<long>(it->second.w) * it->second.h;
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            cache.erase(it);
        }
    }
    ++frame;
    for (auto it = cache.begin(); it != cache.end();) {
        if (frame - it->second.lastUsed > 300) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace talom::engine
