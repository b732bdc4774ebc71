// The game's one typeface, DejaVu Sans, regular and bold, opened at every
// pixel size it is shown at. The font files are read once into memory.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct _TTF_Font;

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

    // The font at a pixel size (its em square, as text sizes are given), or
    // null when FreeType cannot open it at that size.
    _TTF_Font* Get(bool bold, int pixel_size);

    const std::string& RegularPath() const { return m_paths[0]; }
    const std::string& BoldPath() const { return m_paths[1]; }

private:
    FontLibrary() = default;

    // Sizes in use; the least recently used are closed past a few dozen.
    static constexpr size_t MaxOpenFonts = 32;
    using Key = std::pair<bool, int>;
    struct Entry {
        _TTF_Font* Font = nullptr;
        std::list<Key>::iterator Use;
    };
    std::string m_paths[2];
    std::string m_data[2];
    std::map<Key, Entry> m_open;
    std::list<Key> m_uses;
    bool m_ttfStarted = false;
};

// Where the regular or bold DejaVu Sans file is, or nothing.
std::optional<std::string> FindDejaVuSans(bool bold);

}
