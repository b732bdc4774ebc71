/*
 * Draws a list of canvas items through an SDL renderer. Draw clears the target, clips to the
 * canvas and passes each item, with its transform taken to pixels, to the routine for its kind.
 * Place turns that transform into a box with an angle and flip, or into four corners when it is
 * skewed. Pictures and outlines are rasterised at the placed size, while text is fitted and
 * rendered first and then placed. The textures are cached under keys that describe their content
 * but not their tint, and Evict trims the cache after the items are drawn.
 */
#include "Platform/Desktop/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include <SDL.h>
#include <SDL_ttf.h>

#include "Platform/Desktop/FontLibrary.h"
#include "Platform/Desktop/Raster.h"
#include "Platform/FigureRaster.h"
#include "Platform/TextFit.h"
#include "Platform/World.h"

namespace duo::desktop {

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float CanvasWidth = World::CanvasWidth;
constexpr float CanvasHeight = World::CanvasHeight;

// Clamps first, because a value outside 0 to 1 would not fit eight bits after scaling; 0.5 becomes
// 127.5 and rounds to 128.
uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Gives the part of a cache key that describes the picture itself. A field that changes the pixels
// has to be in it, or two different pictures would share one texture.
std::string PictureKey(const Picture* picture)
{
    if (!picture)
        return "rect";
    // A figure is known by its address: the pictures share theirs for good.
    char buffer[320];
    auto channels = [](Color c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a); };
    // With channels from 0 to 1 each colour takes 35 characters, which leaves ample room; snprintf
    // would cut a longer key short.
    std::snprintf(buffer, sizeof buffer, "%d|%g|%g|%g|%p|%s|%s|%s", static_cast<int>(picture->Shape),
                  picture->NativeWidth, picture->NativeHeight, picture->Radius,
                  static_cast<const void*>(picture->Drawing.get()), channels(picture->BodyColor).c_str(),
                  channels(picture->EdgeColor).c_str(), channels(picture->DetailColor).c_str());
    return buffer;
}

// A figure picture into a bitmap, by the platform's own drawing.
bool FigureBitmap(const Picture& picture, int width, int height, int pad, bool silhouette, Bitmap& out)
{
    if (!RasterFigure(picture, {1, 1, 1, 1}, width, height, pad, silhouette, out.Rgba))
        return false;
    out.Width = width;
    out.Height = height;
    return true;
}

bool IsPlainRect(const Picture* picture) { return !picture || picture->Shape == PictureShape::Rect; }

}

// Where a texture lands: a local rect of an item, mapped to pixels. When the
// map is a quarter turn the box is snapped to whole pixels and the texture
// is made at exactly its size, so copying it resamples nothing.
struct CanvasRenderer::Placement {
    // Stays false for a box that is too small, too large or not finite, and the draw routines then
    // skip the item.
    bool Visible = false;
    bool Aligned = false;   // a quarter turn, possibly mirrored
    bool Skewed = false;    // neither: drawn as two triangles
    SDL_FRect Dst {};       // before rotation, as SDL_RenderCopyEx takes it
    double Angle = 0;       // clockwise, in degrees
    SDL_RendererFlip Flip = SDL_FLIP_NONE;
    int TexWidth = 0;       // the texture size that maps onto Dst
    int TexHeight = 0;
    // Filled only when Skewed is set.
    SDL_FPoint Corners[4] {}; // top-left, top-right, bottom-right, bottom-left of the texture

    // Grows the texture's box by whole texture pixels on each side.
    void Grow(int gx, int gy)
    {
        // The size on screen of one texture pixel, which is not 1 when the texture size was
        // rounded. A box 10.4 wide with a texture of 10 gives 1.04; growing by 1 makes them 12.48
        // and 12, so the picture keeps its scale.
        float kx = TexWidth > 0 ? Dst.w / TexWidth : 1;
        float ky = TexHeight > 0 ? Dst.h / TexHeight : 1;
        Dst.x -= gx * kx, Dst.w += 2 * gx * kx;
        Dst.y -= gy * ky, Dst.h += 2 * gy * ky;
        if (Skewed) {
            // The step on screen for one texture pixel along each edge. Both are taken before the
            // loop, which moves the corners they are measured from.
            SDL_FPoint ux {(Corners[1].x - Corners[0].x) / TexWidth, (Corners[1].y - Corners[0].y) / TexWidth};
            SDL_FPoint uy {(Corners[3].x - Corners[0].x) / TexHeight, (Corners[3].y - Corners[0].y) / TexHeight};
            const int sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i) {
                Corners[i].x += sx[i] * gx * ux.x + sy[i] * gy * uy.x;
                Corners[i].y += sx[i] * gx * ux.y + sy[i] * gy * uy.y;
            }
        }
        // Done last, since the steps above divide by the size before growth.
        TexWidth += 2 * gx, TexHeight += 2 * gy;
    }
};

namespace {

// `fixed` gives the texture's own size when it is already made (a label).
CanvasRenderer::Placement Place(const Affine& m, Vec2 centre, float width, float height, std::optional<SDL_Point> fixed)
{
    CanvasRenderer::Placement p;
    Vec2 c = m.Apply(centre);
    // Texture x runs along local x; texture y runs down, along local -y.
    float ex_x = m.a * width, ex_y = m.b * width;
    float ey_x = -m.c * height, ey_y = -m.d * height;
    float lx = Length(ex_x, ex_y), ly = Length(ey_x, ey_y);
    // The negated test also rejects a NaN length, which fails both comparisons.
    if (!(lx >= 0.25f && ly >= 0.25f) || !std::isfinite(c.x) || !std::isfinite(c.y) || lx > 1e6f || ly > 1e6f)
        return p;
    p.Visible = true;
    // The cross product of the two edges is positive when nothing is mirrored: an upright box has
    // edges (w, 0) and (0, h), which give w * h.
    bool mirrored = ex_x * ey_y - ex_y * ey_x < 0;
    // Divided by lx * ly, the dot product is the cosine of the angle between the edges, so this
    // allows a deviation from square of about 0.001.
    bool skewed = std::abs(ex_x * ey_x + ex_y * ey_y) > 1e-3f * lx * ly;
    // Pixel y points down, so a positive angle is clockwise on screen, as SDL takes it.
    double angle = std::atan2(ex_y, ex_x) * 180.0 / Pi;
    double quarters = std::round(angle / 90.0);
    if (!skewed && std::abs(angle - quarters * 90.0) < 0.01) {
        // quarters runs from -2 to 2, and the second modulo brings a negative one into range: a
        // turn of -90 degrees gives -1, then 3.
        int quarter = ((static_cast<int>(quarters) % 4) + 4) % 4;
        bool even = quarter % 2 == 0;
        // At an odd quarter the texture's x axis runs vertically on screen, so the two lengths
        // change places.
        float box_w = even ? lx : ly, box_h = even ? ly : lx;
        float left, top, right, bottom;
        if (fixed) {
            // A finished label keeps its own pixel size whatever lx and ly say; only its position
            // is rounded, so that its pixels fall on screen pixels.
            float bw = static_cast<float>(even ? fixed->x : fixed->y), bh = static_cast<float>(even ? fixed->y : fixed->x);
            left = std::round(c.x - bw / 2), top = std::round(c.y - bh / 2);
            right = left + bw, bottom = top + bh;
        } else {
            // Rounds the two edges rather than one edge and the size, so that neighbours sharing
            // an edge meet without a gap. Edges at 10.4 and 20.6 become 10 and 21, and a neighbour
            // that starts at 20.6 also starts at 21.
            left = std::round(c.x - box_w / 2), right = std::round(c.x + box_w / 2);
            top = std::round(c.y - box_h / 2), bottom = std::round(c.y + box_h / 2);
            // A thin box can have both edges round to the same pixel; it still gets one pixel.
            right = std::max(right, left + 1), bottom = std::max(bottom, top + 1);
        }
        int bw = static_cast<int>(right - left), bh = static_cast<int>(bottom - top);
        p.Aligned = true;
        // The texture is made unturned, so a screen box 30 wide and 50 high at an odd quarter
        // needs a texture 50 wide and 30 high.
        p.TexWidth = even ? bw : bh;
        p.TexHeight = even ? bh : bw;
        float cx = (left + right) / 2, cy = (top + bottom) / 2;
        // SDL turns Dst about its centre, so the unturned box shares the centre of the snapped
        // one. For that 30 by 50 box with its corner at the origin, Dst is x -10, y 10, width 50,
        // height 30.
        p.Dst = {cx - p.TexWidth / 2.0f, cy - p.TexHeight / 2.0f, static_cast<float>(p.TexWidth),
                 static_cast<float>(p.TexHeight)};
        // SDL flips the texture first, then turns it clockwise.
        switch (quarter) {
        case 0:
            p.Flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
            break;
        // A half turn equals both flips, so Angle stays 0. When mirrored, the vertical flip of the
        // mirroring cancels the one of the turn and only the horizontal flip is left.
        case 2:
            p.Flip = mirrored ? SDL_FLIP_HORIZONTAL : static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL);
            break;
        default:
            // Exactly 90 or 270, which FillBox relies on when it compares the angle.
            p.Angle = quarter * 90.0;
            p.Flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
            break;
        }
        return p;
    }
    // Neither square to the screen nor snapped: the texture gets a whole size of at least 1, while
    // Dst keeps the exact fractional one and the copy resamples.
    p.TexWidth = fixed ? fixed->x : std::max(1, static_cast<int>(std::lround(lx)));
    p.TexHeight = fixed ? fixed->y : std::max(1, static_cast<int>(std::lround(ly)));
    p.Dst = {c.x - lx / 2, c.y - ly / 2, lx, ly};
    if (skewed) {
        // An angle and a flip cannot express a shear, so the corners are worked out from the
        // edges. They already contain any turn and mirroring, which is why Angle and Flip keep
        // their defaults.
        p.Skewed = true;
        p.Corners[0] = {c.x - ex_x / 2 - ey_x / 2, c.y - ex_y / 2 - ey_y / 2};
        p.Corners[1] = {c.x + ex_x / 2 - ey_x / 2, c.y + ex_y / 2 - ey_y / 2};
        p.Corners[2] = {c.x + ex_x / 2 + ey_x / 2, c.y + ex_y / 2 + ey_y / 2};
        p.Corners[3] = {c.x - ex_x / 2 + ey_x / 2, c.y - ex_y / 2 + ey_y / 2};
    } else {
        p.Angle = angle;
        p.Flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    }
    return p;
}

}

namespace {

// The lines one under the other, each aligned in the block, white.
SDL_Surface* RenderLines(FontLibrary& fonts, const std::vector<std::string>& lines, bool bold, int pixel_size,
                         TextAlign align)
{
    TTF_Font* font = fonts.Get(bold, pixel_size);
    if (!font || lines.empty())
        return nullptr;
    int skip = TTF_FontLineSkip(font);
    // Starts at 1 so that a block of nothing but empty lines still gets a valid surface.
    int width = 1;
    for (const std::string& line : lines)
        width = std::max(width, fonts.LineWidth(line, bold, pixel_size));
    // Each line but the last takes a full line skip and the last takes the font height: three
    // lines with a skip of 20 and a height of 24 need 64.
    int height = std::max(1, skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font));
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block)
        return nullptr;
    // Transparent white rather than transparent black, so that filtering at the edge of a glyph
    // does not mix in a dark fringe.
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
    for (size_t i = 0; i < lines.size(); ++i) {
        // An empty line needs no drawing but keeps its row, since the rows are placed by index.
        if (lines[i].empty())
            continue;
        SDL_Surface* line = fonts.RenderLine(lines[i], bold, pixel_size);
        if (!line)
            continue;
        int x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? width - line->w : (width - line->w) / 2;
        SDL_Rect at {x, static_cast<int>(i) * skip, line->w, line->h};
        // Copies the line's colour and alpha as they are instead of blending them into the block.
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(line, nullptr, block, &at);
        SDL_FreeSurface(line);
    }
    // The caller owns the block and has to free it.
    return block;
}

}

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : m_renderer(renderer)
    , m_fonts(fonts)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        // A reported limit of 0 tells nothing, so 8192 takes its place; it is also the upper
        // bound. If the query fails, m_maxTexture is left as it was.
        int limit = std::min(info.max_texture_width > 0 ? info.max_texture_width : 8192,
                             info.max_texture_height > 0 ? info.max_texture_height : 8192);
        m_maxTexture = std::min(limit, 8192);
    }
}

CanvasRenderer::~CanvasRenderer() { ForgetTextures(); }

// Also drops the remembered failures, so those pictures are tried again, but keeps the fitted
// texts in m_fits. The textures belong to m_renderer, so this has to run before that renderer is
// destroyed.
void CanvasRenderer::ForgetTextures()
{
    for (auto& [key, texture] : m_textures)
        SDL_DestroyTexture(texture.Handle);
    m_textures.clear();
    m_textureBytes = 0;
}

void CanvasRenderer::Draw(const std::vector<DrawItem>& items, const CanvasView& view, bool caret_visible,
                          Color background)
{
    // Textures are stamped with this number when used, and Evict judges their age by it.
    ++m_frame;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, Channel(background.r), Channel(background.g), Channel(background.b),
                           Channel(background.a));
    SDL_RenderClear(m_renderer);

    // Nothing is drawn outside the canvas: pages and parked pieces off its
    // edges must not show in the bars.
    Vec2 corner_a = view.ToPixel({-CanvasWidth / 2, CanvasHeight / 2});
    // Canvas y points up and pixel y down, so the first corner is the top left on screen and this
    // one the bottom right.
    Vec2 corner_b = view.ToPixel({CanvasWidth / 2, -CanvasHeight / 2});
    int clip_left = std::max(0, static_cast<int>(std::lround(corner_a.x)));
    int clip_top = std::max(0, static_cast<int>(std::lround(corner_a.y)));
    int clip_right = std::min(view.PixelWidth, static_cast<int>(std::lround(corner_b.x)));
    int clip_bottom = std::min(view.PixelHeight, static_cast<int>(std::lround(corner_b.y)));
    // No pixel of the canvas is in view, and the cleared background is the whole frame.
    if (clip_right <= clip_left || clip_bottom <= clip_top)
        return;
    SDL_Rect clip {clip_left, clip_top, clip_right - clip_left, clip_bottom - clip_top};
    SDL_RenderSetClipRect(m_renderer, &clip);
    Affine to_pixels = view.ToPixels();
    // The clear needed no blending, but filled boxes from here on have to honour the alpha of
    // their tint.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    for (const DrawItem& item : items) {
        Affine m = to_pixels * item.Transform;
        switch (item.Kind) {
        case DrawKind::Image:
            DrawImage(item, m);
            break;
        case DrawKind::Outline:
            DrawOutline(item, m);
            break;
        case DrawKind::Text:
            DrawText(item, m);
            break;
        case DrawKind::Caret:
            if (caret_visible)
                DrawCaret(item, m);
            break;
        }
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // Runs after the items have stamped their textures, so nothing used in this frame is dropped.
    Evict();
}

void CanvasRenderer::FillBox(const Placement& place, Color tint)
{
    SDL_SetRenderDrawColor(m_renderer, Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a));
    // Aligned boxes are whole pixels; a quarter turn swaps the sides.
    SDL_FRect box = place.Dst;
    // Takes the turned box back to what it covers on screen: x -10, y 10, width 50, height 30
    // becomes x 0, y 0, width 30, height 50. Flips do not matter for a single colour.
    if (place.Angle == 90.0 || place.Angle == 270.0)
        box = {place.Dst.x + place.Dst.w / 2 - place.Dst.h / 2, place.Dst.y + place.Dst.h / 2 - place.Dst.w / 2,
               place.Dst.h, place.Dst.w};
    SDL_Rect whole {static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                    static_cast<int>(std::lround(box.w)), static_cast<int>(std::lround(box.h))};
    SDL_RenderFillRect(m_renderer, &whole);
}

void CanvasRenderer::Copy(const Texture& texture, const Placement& place, Color tint)
{
    // The modulation stays on the texture, and one texture can serve items of different tints, so
    // it is set again for each copy.
    SDL_SetTextureColorMod(texture.Handle, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture.Handle, Channel(tint.a));
    if (place.Skewed) {
        SDL_Color color {255, 255, 255, 255};
        const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i)
            vertices[i] = {place.Corners[i], color, {u[i], v[i]}};
        // Two triangles that share the diagonal from the top left to the bottom right.
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(m_renderer, texture.Handle, vertices, 4, indices, 6);
        return;
    }
    // The null centre makes SDL turn about the middle of Dst, which Place counts on.
    SDL_RenderCopyExF(m_renderer, texture.Handle, nullptr, &place.Dst, place.Angle, nullptr, place.Flip);
}

// Looks the key up and calls `draw` only on a miss; null means there is no texture to show. The
// result points into m_textures, where Evict may drop it, so it must not be kept past the frame.
const CanvasRenderer::Texture* CanvasRenderer::TextureFor(const std::string& key, const std::function<bool(Bitmap&)>& draw)
{
    if (auto it = m_textures.find(key); it != m_textures.end()) {
        // A remembered failure is stamped too, so it is not evicted and retried while items still
        // ask for it.
        it->second.LastUsed = m_frame;
        return it->second.Handle ? &it->second : nullptr;
    }
    Bitmap bitmap;
    Texture texture;
    texture.LastUsed = m_frame;
    if (draw(bitmap) && bitmap.Width > 0 && bitmap.Height > 0 && bitmap.Width <= m_maxTexture &&
        bitmap.Height <= m_maxTexture) {
        texture.Handle = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, bitmap.Width,
                                           bitmap.Height);
        if (texture.Handle) {
            SDL_UpdateTexture(texture.Handle, nullptr, bitmap.Rgba.data(), bitmap.Width * 4);
            SDL_SetTextureBlendMode(texture.Handle, SDL_BLENDMODE_BLEND);
            texture.Width = bitmap.Width;
            texture.Height = bitmap.Height;
            // Evict subtracts Width * Height * 4, so the bitmap has to hold exactly four bytes for
            // each pixel or the total drifts.
            m_textureBytes += bitmap.Rgba.size();
        }
    }
    // A picture that cannot be made is remembered as none, not retried each frame.
    auto& stored = m_textures[key] = texture;
    return stored.Handle ? &stored : nullptr;
}

void CanvasRenderer::DrawImage(const DrawItem& item, const Affine& m)
{
    const Picture* picture = item.Picture.get();
    Placement place = Place(m, {0, 0}, item.Width, item.Height, std::nullopt);
    if (!place.Visible)
        return;
    // An aligned rectangle covers whole pixels, so a plain fill does without a texture; a turned
    // one goes on to get smoothed edges.
    if (IsPlainRect(picture) && place.Aligned) {
        FillBox(place, item.Tint);
        return;
    }
    // Turned by other than quarter turns: a transparent pixel around the
    // picture lets the filtering smooth its edges.
    int pad = place.Aligned ? 0 : 1;
    place.Grow(pad, pad);
    // The sizes include the padding by now. Capping them only lowers the resolution, because Dst
    // keeps its size and the copy stretches the texture over it.
    int w = std::min(place.TexWidth, m_maxTexture), h = std::min(place.TexHeight, m_maxTexture);
    // The first letter keeps pictures, outlines and labels apart in the shared cache. Size and
    // padding belong in the key because they change the bitmap.
    std::string key = "P|" + PictureKey(picture) + "|" + std::to_string(w) + "x" + std::to_string(h) + "|" + std::to_string(pad);
    const Texture* texture = TextureFor(key, [&](Bitmap& out) {
        if (picture && picture->Shape == PictureShape::Figure)
            return FigureBitmap(*picture, w, h, pad, false, out);
        RasterShape(picture, w, h, pad, out);
        return true;
    });
    if (texture)
        Copy(*texture, place, item.Tint);
}

void CanvasRenderer::DrawOutline(const DrawItem& item, const Affine& m)
{
    const Picture* picture = item.Picture.get();
    Placement place = Place(m, {0, 0}, item.Width, item.Height, std::nullopt);
    // Place sees only lengths and would accept a negative size; both sizes are also divisors
    // below.
    if (!place.Visible || item.Width <= 0 || item.Height <= 0)
        return;
    int pad = place.Aligned ? 0 : 1;
    place.Grow(pad, pad);
    int w = std::min(place.TexWidth, m_maxTexture), h = std::min(place.TexHeight, m_maxTexture);
    // The offset is in the item's own units; in texture pixels it scales
    // with the item.
    float shift_x = std::abs(item.Offset.x) * (w - 2 * pad) / item.Width;
    // The padding is left out of the scale. An item 100 units high drawn 200 pixels high turns an
    // offset of 3 into 6 texture pixels.
    float shift_y = std::abs(item.Offset.y) * (h - 2 * pad) / item.Height;
    // Rounds up to whole pixels, with a small tolerance for float error: 2.00001 gives 2 rather
    // than 3, and no offset gives 0.
    int grow_x = static_cast<int>(std::ceil(shift_x - 1e-4f)), grow_y = static_cast<int>(std::ceil(shift_y - 1e-4f));
    char shifts[64];
    std::snprintf(shifts, sizeof shifts, "|%.3f,%.3f", shift_x, shift_y);
    std::string key = "O|" + PictureKey(picture) + "|" + std::to_string(w) + "x" + std::to_string(h) + "|" +
        std::to_string(pad) + shifts;
    const Texture* texture = TextureFor(key, [&](Bitmap& out) {
        Bitmap mask;
        if (picture && picture->Shape == PictureShape::Figure) {
            if (!FigureBitmap(*picture, w, h, pad, true, mask))
                return false;
        } else {
            RasterShape(picture, w, h, pad, mask);
        }
        RasterOutline(mask, shift_x, shift_y, out);
        return true;
    });
    if (!texture)
        return;
    // Grown only now, since w and h had to describe the picture without the reach of its outline.
    place.Grow(grow_x, grow_y);
    Copy(*texture, place, item.Tint);
}

// Wraps and shrinks a text once for each set of inputs. The result refers into m_fits, which a
// later call may clear, so use it before calling Fit again.
const FittedText& CanvasRenderer::Fit(const std::string& text, float width_px, int pixel_size, bool bold, int max_lines,
                                      float min_pixel_size)
{
    // The text goes last because it may contain the separator itself.
    std::string key = std::to_string(bold) + "|" + std::to_string(pixel_size) + "|" + std::to_string(width_px) + "|" +
        std::to_string(max_lines) + "|" + std::to_string(min_pixel_size) + "|" + text;
    if (auto it = m_fits.find(key); it != m_fits.end())
        return it->second;
    if (m_fits.size() > 1024)
        m_fits.clear();
    // Fonts come in whole pixel sizes, so sizes are tried as the font draws them.
    FittedText fitted = FitText(text, width_px, static_cast<float>(pixel_size), max_lines, min_pixel_size,
                                [&](std::string_view line, float size) {
                                    return static_cast<float>(m_fonts.LineWidth(line, bold, std::max(1, static_cast<int>(std::lround(size)))));
                                });
    // Label and DrawCaret cut the size to an integer. A fit at 17.6 was measured at 18 and would
    // be drawn at 17 without this rounding.
    fitted.FontSize = std::round(fitted.FontSize);
    return m_fits.emplace(std::move(key), std::move(fitted)).first->second;
}

const CanvasRenderer::Texture* CanvasRenderer::Label(const DrawItem& item, const FittedText& fitted)
{
    int pixel_size = static_cast<int>(fitted.FontSize);
    // Keyed by the fitted lines rather than the item's rect, so labels that come out alike share
    // one texture.
    std::string key = "T|" + std::to_string(item.Bold) + "|" + std::to_string(pixel_size) + "|" +
        std::to_string(static_cast<int>(item.Align)) + "|";
    // The line break in the key tells the same characters apart when they wrap at different
    // places.
    for (const std::string& line : fitted.Lines)
        key += line + "\n";
    if (auto it = m_textures.find(key); it != m_textures.end()) {
        it->second.LastUsed = m_frame;
        return it->second.Handle ? &it->second : nullptr;
    }
    Texture texture;
    texture.LastUsed = m_frame;
    // Labels are drawn white and take their colour from the tint.
    SDL_Surface* surface = RenderLines(m_fonts, fitted.Lines, item.Bold, pixel_size, item.Align);
    // A block beyond the limit is not scaled down as pictures are; it is remembered as having no
    // texture.
    if (surface && surface->w <= m_maxTexture && surface->h <= m_maxTexture) {
        texture.Handle = SDL_CreateTextureFromSurface(m_renderer, surface);
        if (texture.Handle) {
            SDL_SetTextureBlendMode(texture.Handle, SDL_BLENDMODE_BLEND);
            texture.Width = surface->w;
            texture.Height = surface->h;
            m_textureBytes += static_cast<size_t>(surface->w) * surface->h * 4;
        }
    }
    if (surface)
        SDL_FreeSurface(surface);
    auto& stored = m_textures[key] = texture;
    return stored.Handle ? &stored : nullptr;
}

void CanvasRenderer::DrawText(const DrawItem& item, const Affine& m)
{
    // Pixels for one local unit along each axis; the font size follows the vertical one.
    float unit_x = Length(m.a, m.b), unit_y = Length(m.c, m.d);
    int pixel_size = static_cast<int>(std::lround(item.FontSize * unit_y));
    if (pixel_size < 1 || pixel_size > 2000)
        return;
    // Wrapped, and shrunk where the label allows, inside its rect.
    const FittedText& fitted = Fit(item.Label, item.Width * unit_y, pixel_size, item.Bold, item.MaxLines,
                                   item.MinFontSize * unit_y);
    const Texture* texture = Label(item, fitted);
    if (!texture)
        return;
    // Back to local units, because Place multiplies by the transform again. With unequal scales
    // this stretches the text sideways along with its item.
    float local_w = texture->Width / unit_y, local_h = texture->Height / unit_y;
    // The centre of the text within the item: with an item 200 wide and text 80 wide, -60 for
    // left, 60 for right and 0 for centred.
    float x = 0;
    if (item.Align == TextAlign::Left)
        x = -item.Width / 2 + local_w / 2;
    else if (item.Align == TextAlign::Right)
        x = item.Width / 2 - local_w / 2;
    std::optional<SDL_Point> fixed;
    // With equal scales an aligned label can be copied pixel for pixel; otherwise its width has to
    // follow the horizontal scale.
    if (std::abs(unit_x - unit_y) <= 1e-3f * unit_y)
        fixed = SDL_Point {texture->Width, texture->Height};
    Placement place = Place(m, {x, 0}, local_w, local_h, fixed);
    if (place.Visible)
        Copy(*texture, place, item.Tint);
}

void CanvasRenderer::DrawCaret(const DrawItem& item, const Affine& m)
{
    float unit_x = Length(m.a, m.b), unit_y = Length(m.c, m.d);
    // Both scales are divisors below.
    if (unit_x <= 0 || unit_y <= 0)
        return;
    int pixel_size = std::max(1, static_cast<int>(std::lround(item.FontSize * unit_y)));
    // The caret follows the text as its label draws it.
    const FittedText& fitted = Fit(item.Label, item.Width * unit_y, pixel_size, item.Bold, item.MaxLines,
                                   item.MinFontSize * unit_y);
    // The same whole size that Label draws with, so that the measured width matches the text on
    // screen.
    int drawn_size = std::max(1, static_cast<int>(fitted.FontSize));
    // Measures the last line, after which the caret stands; an empty label counts as zero wide.
    int text_width =
        item.Label.empty() || fitted.Lines.empty() ? 0 : m_fonts.LineWidth(fitted.Lines.back(), item.Bold, drawn_size);
    float font_size = drawn_size / unit_y;
    float text_w = text_width / unit_y;
    float gap = font_size * 0.04f;
    // Just past the end of the text: with an item 200 wide and text 80 wide, -20 for left, 100 for
    // right and 40 for centred, each plus the gap.
    float x = 0;
    if (item.Align == TextAlign::Left)
        x = -item.Width / 2 + text_w + gap;
    else if (item.Align == TextAlign::Right)
        x = item.Width / 2 + gap;
    else
        x = text_w / 2 + gap;
    // Two pixels taken back to local units, so the caret does not vanish at small sizes.
    float caret_w = std::max(2.0f / unit_x, font_size * 0.06f);
    float caret_h = font_size * 1.1f;
    Placement place = Place(m, {x, 0}, caret_w, caret_h, std::nullopt);
    if (!place.Visible)
        return;
    if (place.Aligned) {
        FillBox(place, item.Tint);
        return;
    }
    // A turned caret stretches one shared texture of a single pixel, so its size adds no entries
    // to the cache.
    const Texture* texture = TextureFor("P|rect|1x1|0", [](Bitmap& out) {
        RasterShape(nullptr, 1, 1, 0, out);
        return true;
    });
    if (texture)
        Copy(*texture, place, item.Tint);
}

void CanvasRenderer::Evict()
{
    // Pictures unused for a couple of seconds go once there are many of them
    // (a scale animation makes a new size every frame); past a memory budget,
    // all that this frame did not use go. A screen of the game needs far
    // less than either.
    constexpr size_t ManyTextures = 384;
    // This is 64 MiB; a texture of 1024 by 1024 takes 4 of them.
    constexpr size_t ManyBytes = 64u << 20;
    if (m_textures.size() <= ManyTextures && m_textureBytes <= ManyBytes)
        return;
    // At frame 500 the count limit alone keeps whatever was used at frame 380 or later, while the
    // byte limit keeps only what frame 500 used.
    long keep_since = m_textureBytes > ManyBytes ? m_frame : m_frame - 120;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.LastUsed < keep_since) {
            // A remembered failure has no handle and added no bytes, so only its entry goes, and
            // the next request tries again.
            if (it->second.Handle) {
                SDL_DestroyTexture(it->second.Handle);
                m_textureBytes -= static_cast<size_t>(it->second.Width) * it->second.Height * 4;
            }
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

}
