// Draws a frame's draw list with an SDL renderer, a window's or an offscreen
// surface's alike. Every picture and label is drawn on the CPU at the pixel
// size it is shown at and kept as a texture, so the frame is copies only and
// stays sharp at any window size; quarter turns (Black's pieces and band)
// are exact pixel flips.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Desktop/CanvasView.h"
#include "Platform/DrawList.h"
#include "Platform/TextFit.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace duo::desktop {

class FontLibrary;
struct Bitmap;

class CanvasRenderer {
public:
    // The colour of the bars left over around the canvas.
    static constexpr Color BarColor {0.039f, 0.043f, 0.055f, 1};

    CanvasRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Clears the target and draws the items; the caller presents.
    void Draw(const std::vector<DrawItem>& items, const CanvasView& view, bool caret_visible,
              Color background = BarColor);

    // Textures are gone when a graphics device was reset; they are redrawn.
    void ForgetTextures();
    size_t TextureCount() const { return m_textures.size(); }

    // Where a texture lands on the target (defined with the renderer).
    struct Placement;

private:
    struct Texture {
        SDL_Texture* Handle = nullptr;
        int Width = 0;
        int Height = 0;
        long LastUsed = 0;
    };
    void DrawImage(const DrawItem& item, const Affine& to_pixels);
    void DrawOutline(const DrawItem& item, const Affine& to_pixels);
    void DrawText(const DrawItem& item, const Affine& to_pixels);
    void DrawCaret(const DrawItem& item, const Affine& to_pixels);
    void FillBox(const Placement& place, Color tint);
    void Copy(const Texture& texture, const Placement& place, Color tint);
    const Texture* TextureFor(const std::string& key, const std::function<bool(Bitmap&)>& draw);
    const FittedText& Fit(const std::string& text, float width_px, int pixel_size, bool bold, int max_lines,
                          float min_pixel_size);
    const Texture* Label(const DrawItem& item, const FittedText& fitted);
    void Evict();

    SDL_Renderer* m_renderer;
    FontLibrary& m_fonts;
    int m_maxTexture = 8192;
    std::unordered_map<std::string, Texture> m_textures;
    std::unordered_map<std::string, FittedText> m_fits;
    size_t m_textureBytes = 0;
    long m_frame = 0;
};

}
