// Offscreen rendering: SDL's software renderer on a plain surface, which
// needs no display, then PNG files through SDL_image.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

#include "Platform/Desktop/CanvasRenderer.h"
#include "Platform/Desktop/Desktop.h"
#include "Platform/Desktop/FontLibrary.h"
#include "Platform/DrawList.h"
#include "Platform/World.h"

namespace duo::desktop {

namespace {

// Lets every early return below free its surface, error paths included.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Copies the bytes as they are, so the surface must already be in RGBA32; both callers see to
// that.
RgbaPicture FromSurface(SDL_Surface* rgba)
{
    RgbaPicture picture;
    picture.Width = rgba->w;
    picture.Height = rgba->h;
    picture.Rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one by one because SDL may pad them: pitch can exceed w * 4. The result has
    // no padding, which SavePicture counts on when it gives Width * 4 as the pitch.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&picture.Rgba[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    return picture;
}

}

std::optional<RgbaPicture> RenderPicture(const World& world, int width, const CanvasArea& area, std::string& error,
                                     bool transparent)
{
    if (width < 1 || width > 16384 || area.Width <= 0 || area.Height <= 0) {
        error = "the picture size is out of range";
        return std::nullopt;
    }
    // The height follows the area's proportions: a width of 1000 over an area of 1080 x 1920 gives
    // 1777.8, so 1778. At least one row is kept for very flat areas.
    int height = std::max(1, static_cast<int>(std::lround(width * area.Height / area.Width)));
    // A width in range can still give too tall a picture: 10000 over an area twice as high as wide
    // makes 20000.
    if (height > 16384) {
        error = "the picture size is out of range";
        return std::nullopt;
    }
    auto fonts = FontLibrary::Open(error);
    if (!fonts)
        return std::nullopt;
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!target) {
        error = std::string("cannot make a picture of that size: ") + SDL_GetError();
        return std::nullopt;
    }
    // SDL reads this hint when a texture is created, so it has to be set before any drawing.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The renderer draws straight into the target's pixels, so the target must outlive it.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
    if (!renderer) {
        error = std::string("cannot start the offscreen renderer: ") + SDL_GetError();
        return std::nullopt;
    }
    {
        // The inner block ends the canvas's life while the renderer it refers to still exists.
        std::vector<DrawItem> items;
        BuildDrawList(world, items);
        CanvasRenderer canvas(renderer, *fonts);
        canvas.Draw(items, CanvasView::Fit(width, height, area), true,
                    transparent ? Color {0, 0, 0, 0} : CanvasRenderer::BarColor);
        // SDL may queue drawing commands; presenting carries them out, so the surface is complete
        // before it is read.
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    RgbaPicture picture = FromSurface(target.get());
    if (transparent) {
        // Blending onto a cleared target leaves premultiplied colour; PNG
        // wants it straight.
        for (size_t i = 0; i < picture.Rgba.size(); i += 4) {
            // Divides by alpha, rounding to nearest: a channel of 64 at alpha 128 becomes (16320 +
            // 64) / 128 = 128. Alpha 0 would divide by zero and 255 changes nothing, so both are
            // skipped.
            int a = picture.Rgba[i + 3];
            if (a == 0 || a == 255)
                continue;
            for (size_t c = 0; c < 3; ++c)
                picture.Rgba[i + c] = static_cast<uint8_t>(std::min(255, (picture.Rgba[i + c] * 255 + a / 2) / a));
        }
    }
    return picture;
}

bool SavePicture(const RgbaPicture& picture, const std::string& path, std::string& error)
{
    // The surface borrows the picture's pixels without copying or freeing them; the cast is there
    // only because SDL takes a non-const pointer.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.Rgba.data()), picture.Width,
                                                          picture.Height, 32, picture.Width * 4,
                                                          SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        error = std::string(IMG_GetError());
        if (error.empty())
            error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<RgbaPicture> LoadPicture(const std::string& path, std::string& error)
{
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        error = std::string("cannot read ") + path + ": " + IMG_GetError();
        return std::nullopt;
    }
    // A file may decode to a palette or to three bytes a pixel, so it is converted before
    // FromSurface copies four.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = SDL_GetError();
        return std::nullopt;
    }
    return FromSurface(rgba.get());
}

bool SaveScreenshot(const World& world, const std::string& path, int width, std::string& error)
{
    auto picture = RenderPicture(world, width, CanvasArea {}, error);
    return picture && SavePicture(*picture, path, error);
}

}
