#include "Platform/Desktop/FontLibrary.h"

#include <fstream>
#include <sstream>

#include <SDL.h>
#include <SDL_ttf.h>

#ifdef DUOCHESS_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace duo::desktop {

namespace {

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
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcFini();
    return found;
}
#endif

}

std::optional<std::string> FindDejaVuSans(bool bold)
{
#ifdef DUOCHESS_HAVE_FONTCONFIG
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
        error = std::string("the DejaVu Sans font") + (regular ? " (bold)" : "") +
            " is not installed; install the fonts-dejavu-core package";
        return nullptr;
    }
    return Open(*regular, *bold, error);
}

std::unique_ptr<FontLibrary> FontLibrary::Open(const std::string& regular, const std::string& bold, std::string& error)
{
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
    for (auto& [key, entry] : m_open)
        TTF_CloseFont(entry.Font);
    m_open.clear();
    if (m_ttfStarted)
        TTF_Quit();
}

TTF_Font* FontLibrary::Get(bool bold, int pixel_size)
{
    if (pixel_size < 1)
        pixel_size = 1;
    Key key {bold, pixel_size};
    if (auto it = m_open.find(key); it != m_open.end()) {
        m_uses.splice(m_uses.begin(), m_uses, it->second.Use);
        return it->second.Font;
    }
    const std::string& data = m_data[bold ? 1 : 0];
    SDL_RWops* stream = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, pixel_size) : nullptr;
    if (!font)
        return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    m_uses.push_front(key);
    m_open[key] = {font, m_uses.begin()};
    while (m_open.size() > MaxOpenFonts) {
        Key oldest = m_uses.back();
        m_uses.pop_back();
        TTF_CloseFont(m_open[oldest].Font);
        m_open.erase(oldest);
    }
    return font;
}

}
