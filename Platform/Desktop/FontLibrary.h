// The game's typeface, DejaVu Sans, regular and bold, opened at every pixel
// size it is shown at; and, for the characters it lacks (Chinese, Japanese,
// Korean and other scripts a player may name a game in), fallback fonts that
// fontconfig finds among the system's. Font files are read once into memory.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

struct _TTF_Font;
struct SDL_Surface;

namespace duo::desktop {

class FontLibrary {
public:
    // Finds the font files (through fontconfig where the build has it, then
    // the Debian path) and reads them; on failure says what is missing.
    static std::unique_ptr<FontLibrary> Open(std::string& error);
    // The same with the regular and bold files given.
    static std::unique_ptr<FontLibrary> Open(const std::string& regular, const std::string& bold, std::string& error);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The game's font at a pixel size (its em square, as text sizes are
    // given), or null when FreeType cannot open it at that size.
    _TTF_Font* Get(bool bold, int pixel_size);

    // A line of text measured and drawn with each character in the first
    // font that has it: the width in pixels, and the line in white on a
    // surface as high as the game's font (null for an empty line).
    int LineWidth(std::string_view utf8, bool bold, int pixel_size);
    SDL_Surface* RenderLine(std::string_view utf8, bool bold, int pixel_size);

    // The file of the font that draws a character: the game's, a fallback,
    // or "" when no font of the system has it.
    std::string FontFileFor(char32_t code);

    const std::string& RegularPath() const { return m_paths[0]; }
    const std::string& BoldPath() const { return m_paths[1]; }

private:
    FontLibrary() = default;

    // Face 0 is the game's font (its bold a file of its own); fallbacks come
    // after it, drawn bold by emboldening.
    struct Face {
        std::string Path;
        int Index = 0;
        std::string Data;
    };
    _TTF_Font* Open(int face, bool bold, int pixel_size);
    int FaceFor(char32_t code);
    int AddFallback(const std::string& path, int index, char32_t code);
    // The line cut into runs of one face each.
    std::vector<std::pair<int, std::string>> Runs(std::string_view utf8);

    // Sizes in use; the least recently used are closed past a few dozen.
    static constexpr size_t MaxOpenFonts = 32;
    using Key = std::tuple<int, bool, int>;
    struct Entry {
        _TTF_Font* Font = nullptr;
        std::list<Key>::iterator Use;
    };
    std::string m_paths[2];
    std::string m_data[2];
    std::vector<Face> m_fallbacks;
    std::unordered_map<char32_t, int> m_faceOf; // -1 when no font has it
    std::map<Key, Entry> m_open;
    std::list<Key> m_uses;
    bool m_ttfStarted = false;
};

// Where the regular or bold DejaVu Sans file is, or nothing.
std::optional<std::string> FindDejaVuSans(bool bold);

}
