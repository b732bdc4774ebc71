/*
 * Finds the typeface's files, keeps their bytes in memory and opens them at each size on demand.
 * Text goes through Runs, which asks FaceFor for the face of each character; LineWidth and
 * RenderLine then open those faces through the private Open. Face numbers tie it together: 0 is
 * the game's font and n is m_fallbacks[n - 1], so the fallbacks are only ever appended to. m_open
 * and m_uses hold the same keys and change together. A font pointer is borrowed from that cache
 * and is good only until a later Open closes it.
 */
#include "Platform/Desktop/FontLibrary.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <SDL.h>
#include <SDL_ttf.h>

#ifdef DUOCHESS_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "Platform/Utf8.h"

namespace duo::desktop {

namespace {

// An empty file counts as a failure, the same as one that cannot be opened.
bool ReadWhole(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return !out.empty();
}

bool Exists(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

#ifdef DUOCHESS_HAVE_FONTCONFIG
std::optional<std::string> AskFontconfig(bool bold)
{
    if (!FcInit())
        return std::nullopt;
    std::optional<std::string> found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    // The match needs both substitutions first: the configuration's own rules, then defaults for
    // whatever the pattern leaves unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        int weight = 0;
        // Fontconfig always answers with something; only DejaVu Sans itself,
        // in the asked weight, will do.
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)) == "DejaVu Sans" &&
            (bold ? weight >= FC_WEIGHT_BOLD : weight < FC_WEIGHT_DEMIBOLD))
            found = reinterpret_cast<const char*>(file);
        // The family and file strings belong to the match, so the path is copied into the result
        // before this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcFini();
    return found;
}

// The best font of the system that has a character, as fontconfig ranks
// them for it: its file and its index in that file.
std::optional<std::pair<std::string, int>> AskFontconfigFor(char32_t code)
{
    if (!FcInit())
        return std::nullopt;
    std::optional<std::pair<std::string, int>> found;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, code);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The list is left untrimmed and is ordered by closeness to the pattern, which does not
    // promise the character; each font's own character set is checked until one has it.
    if (FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
        for (int i = 0; i < fonts->nfont && !found; ++i) {
            FcCharSet* has = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, code) &&
                FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
                // A collection file holds several fonts, told apart by this index; it stays 0 if
                // the pattern gives none.
                FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
                found = std::make_pair(std::string(reinterpret_cast<const char*>(file)), index);
            }
        }
        FcFontSetDestroy(fonts);
    }
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    // As in the game font's search: nothing of fontconfig is kept between
    // searches, which are few (the first character of each script only).
    FcFini();
    return found;
}
#endif

// Where Debian keeps fonts for Chinese, Japanese and Korean, should the
// build have no fontconfig to ask.
const char* const KnownFallbacks[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
};

}

std::optional<std::string> FindDejaVuSans(bool bold)
{
#ifdef DUOCHESS_HAVE_FONTCONFIG
    // A path from fontconfig that cannot be opened falls through to the fixed path below.
    if (auto path = AskFontconfig(bold); path && Exists(*path))
        return path;
#endif
    std::string debian = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (Exists(debian))
        return debian;
    return std::nullopt;
}

std::unique_ptr<FontLibrary> FontLibrary::Open(std::string& error)
{
    auto regular = FindDejaVuSans(false);
    auto bold = FindDejaVuSans(true);
    if (!regular || !bold) {
        // The suffix appears only when the regular file was found, since bold is then the one
        // missing. With both missing the message names just the family.
        error = std::string("the DejaVu Sans font") + (regular ? " (bold)" : "") +
            " is not installed; install the fonts-dejavu-core package";
        return nullptr;
    }
    return Open(*regular, *bold, error);
}

std::unique_ptr<FontLibrary> FontLibrary::Open(const std::string& regular, const std::string& bold, std::string& error)
{
    // The constructor is private, so make_unique cannot reach it. Each early return below destroys
    // a half-built library, which the destructor copes with.
    std::unique_ptr<FontLibrary> library(new FontLibrary);
    const std::string* paths[2] = {&regular, &bold};
    for (int i = 0; i < 2; ++i) {
        if (!ReadWhole(*paths[i], library->m_data[i])) {
            error = "cannot read the font file " + *paths[i] + "; install the fonts-dejavu-core package";
            return nullptr;
        }
        library->m_paths[i] = *paths[i];
    }
    // TTF_Init counts its callers, so every library starts and quits it once.
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return nullptr;
    }
    // Set before the fonts are tried, so that a failure there still balances TTF_Init through the
    // destructor.
    library->m_ttfStarted = true;
    // A font that FreeType cannot read is found here rather than mid-game.
    for (int i = 0; i < 2; ++i)
        if (!library->Get(i == 1, 16)) {
            error = "the font file " + *paths[i] + " cannot be read as a font";
            return nullptr;
        }
    return library;
}

FontLibrary::~FontLibrary()
{
    // The fonts go first: they must be closed before TTF_Quit, and while the file bytes they read
    // from still exist.
    for (auto& [key, entry] : m_open)
        TTF_CloseFont(entry.Font);
    m_open.clear();
    if (m_ttfStarted)
        TTF_Quit();
}

TTF_Font* FontLibrary::Get(bool bold, int pixel_size) { return Open(0, bold, pixel_size); }

// Looks the font up by face, weight and size, opening it on a miss. A failed opening is not
// remembered, so the next call tries again.
TTF_Font* FontLibrary::Open(int face, bool bold, int pixel_size)
{
    // Clamped before the key is made, so sizes 0 and -3 share the entry of size 1.
    if (pixel_size < 1)
        pixel_size = 1;
    Key key {face, bold, pixel_size};
    if (auto it = m_open.find(key); it != m_open.end()) {
        // Splicing moves the list node itself to the front, so the iterator kept in the entry
        // stays valid.
        m_uses.splice(m_uses.begin(), m_uses, it->second.Use);
        return it->second.Font;
    }
    // Only the game's font has a bold file; a fallback uses the same bytes for both weights.
    const std::string& data = face == 0 ? m_data[bold ? 1 : 0] : m_fallbacks[static_cast<size_t>(face - 1)].Data;
    int index = face == 0 ? 0 : m_fallbacks[static_cast<size_t>(face - 1)].Index;
    // The stream reads the bytes in place, so they must outlive the font. When m_fallbacks grows
    // its strings are moved, and a moved string of a font file's length keeps its heap buffer.
    SDL_RWops* stream = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    // The 1 hands the stream to SDL_ttf, which frees it with the font or when opening fails.
    TTF_Font* font = stream ? TTF_OpenFontIndexRW(stream, 1, pixel_size, index) : nullptr;
    if (!font)
        return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (face != 0 && bold)
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    m_uses.push_front(key);
    m_open[key] = {font, m_uses.begin()};
    // The new key is at the front and the victim is taken from the back, so the font about to be
    // returned is never closed. With 32 open, the 33rd closes the one unused longest.
    while (m_open.size() > MaxOpenFonts) {
        Key oldest = m_uses.back();
        m_uses.pop_back();
        TTF_CloseFont(m_open[oldest].Font);
        m_open.erase(oldest);
    }
    return font;
}

// Returns the face number for a font file, loading it if it is new, or -1 when it cannot be read
// or lacks the character. Path and index are compared together, as one collection can supply
// several faces.
int FontLibrary::AddFallback(const std::string& path, int index, char32_t code)
{
    size_t face = 0;
    while (face < m_fallbacks.size() && !(m_fallbacks[face].Path == path && m_fallbacks[face].Index == index))
        ++face;
    if (face == m_fallbacks.size()) {
        Face added {path, index, {}};
        // Read before it is added, so an unreadable file never takes a face number.
        if (!ReadWhole(path, added.Data))
            return -1;
        m_fallbacks.push_back(std::move(added));
    }
    int number = static_cast<int>(face) + 1;
    TTF_Font* font = Open(number, false, 16);
    // The character is checked again in the opened font. A font that lacks it stays loaded and can
    // still serve other characters.
    return font && TTF_GlyphIsProvided32(font, code) ? number : -1;
}

// Settles which face draws a character, cheapest source first, and remembers the answer.
int FontLibrary::FaceFor(char32_t code)
{
    // ASCII is taken to be in the game's font without looking.
    if (code < 0x80)
        return 0;
    // A stored -1 counts as an answer too, so a character no font has is searched for once.
    if (auto it = m_faceOf.find(code); it != m_faceOf.end())
        return it->second;
    int face = -1;
    // The loaded fonts are tried before any search: with two fallbacks k runs over 0, 1 and 2. The
    // regular weight decides for bold text as well.
    for (int k = 0; k <= static_cast<int>(m_fallbacks.size()) && face < 0; ++k)
        if (TTF_Font* font = Open(k, false, 16); font && TTF_GlyphIsProvided32(font, code))
            face = k;
#ifdef DUOCHESS_HAVE_FONTCONFIG
    if (face < 0)
        if (auto found = AskFontconfigFor(code))
            face = AddFallback(found->first, found->second, code);
#endif
    // These are tried in either build, each only while no face has been found.
    for (const char* path : KnownFallbacks)
        if (face < 0 && Exists(path))
            face = AddFallback(path, 0, code);
    m_faceOf[code] = face;
    return face;
}

// If two Chinese characters are in face 1, "Go " followed by them, a space and "2" gives three
// runs: face 0 with "Go ", face 1 with the two characters and the space, and face 0 with "2".
// Joined in order, the runs give the whole line.
std::vector<std::pair<int, std::string>> FontLibrary::Runs(std::string_view utf8)
{
    std::vector<std::pair<int, std::string>> runs;
    for (char32_t code : DecodeUtf8(utf8)) {
        // Spaces and characters no font has go with the run they are in.
        int face = FaceFor(code);
        // At the start of a line there is no run to join, so face 0 is used.
        if (code == U' ' || face < 0)
            face = runs.empty() ? 0 : runs.back().first;
        if (runs.empty() || runs.back().first != face)
            runs.push_back({face, ""});
        AppendUtf8(runs.back().second, code);
    }
    return runs;
}

// Adds up the widths of the runs. One that cannot be opened or measured adds nothing, and
// RenderLine skips it likewise.
int FontLibrary::LineWidth(std::string_view utf8, bool bold, int pixel_size)
{
    int total = 0;
    for (const auto& [face, text] : Runs(utf8)) {
        int w = 0, h = 0;
        if (TTF_Font* font = Open(face, bold, pixel_size); font && TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0)
            total += w;
    }
    return total;
}

// The caller owns the surface and frees it. Null also means that the font or the surface could not
// be made.
SDL_Surface* FontLibrary::RenderLine(std::string_view utf8, bool bold, int pixel_size)
{
    TTF_Font* main = Open(0, bold, pixel_size);
    auto runs = Runs(utf8);
    if (!main || runs.empty())
        return nullptr;
    // One run in the game's font is drawn as it is.
    if (runs.size() == 1 && runs[0].first == 0)
        return TTF_RenderUTF8_Blended(main, runs[0].second.c_str(), SDL_Color {255, 255, 255, 255});
    // At least one pixel, for when no run could be measured.
    int width = std::max(1, LineWidth(utf8, bold, pixel_size));
    int height = TTF_FontHeight(main);
    SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!line)
        return nullptr;
    // Transparent white rather than transparent black, so soft edges do not pick up a dark tint.
    SDL_FillRect(line, nullptr, SDL_MapRGBA(line->format, 255, 255, 255, 0));
    // The runs stand on the game's font's baseline.
    int x = 0;
    for (const auto& [face, text] : runs) {
        TTF_Font* font = Open(face, bold, pixel_size);
        int w = 0, h = 0;
        if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
            continue;
        if (SDL_Surface* run = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color {255, 255, 255, 255})) {
            // With an ascent of 30 in the game's font, a fallback with 26 starts 4 pixels down;
            // one with 34 starts at -4 and loses its top 4 rows to clipping.
            SDL_Rect at {x, TTF_FontAscent(main) - TTF_FontAscent(font), run->w, run->h};
            // The pixels are copied with their alpha instead of being blended.
            SDL_SetSurfaceBlendMode(run, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(run, nullptr, line, &at);
            SDL_FreeSurface(run);
        }
        // Advances even if drawing failed, so later runs stay where LineWidth counted them.
        x += w;
    }
    return line;
}

// May load a fallback as a side effect. For the game's font it gives the regular file.
std::string FontLibrary::FontFileFor(char32_t code)
{
    int face = FaceFor(code);
    if (face < 0)
        return "";
    return face == 0 ? m_paths[0] : m_fallbacks[static_cast<size_t>(face - 1)].Path;
}

}
