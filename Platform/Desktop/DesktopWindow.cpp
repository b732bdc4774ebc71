#include "Platform/Desktop/DesktopWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <SDL.h>

#include "Platform/Desktop/CanvasRenderer.h"
#include "Platform/Desktop/FontLibrary.h"
#include "Platform/Desktop/DesktopDevice.h"
#include "Platform/Desktop/InputRouter.h"
#include "Platform/Log.h"
#include "Platform/World.h"

namespace duo::desktop {

namespace {

double Seconds()
{
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

// The caret blinks about twice a second, shown first.
bool CaretPhase(double seconds) { return std::fmod(seconds, 1.06) < 0.53; }

}

DesktopWindow::DesktopWindow(World& world, const WindowOptions& options)
    : m_world(world)
    , m_options(options)
{
}

DesktopWindow::~DesktopWindow()
{
    if (m_device)
        m_world.SetDevice(nullptr);
    m_canvas.reset();
    m_input.reset();
    m_device.reset();
    m_fonts.reset();
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_sdlStarted)
        SDL_Quit();
}

bool DesktopWindow::Open()
{
    // A missing font is said before any window appears.
    std::string error;
    m_fonts = FontLibrary::Open(error);
    if (!m_fonts) {
        std::fprintf(stderr, "duochess: %s\n", error.c_str());
        return false;
    }

    // A board game is a desktop program like any other: the compositor stays
    // on, the screen saver may run, and touch does not also act as a mouse.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_APP_NAME, m_options.Title.c_str());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "duochess: cannot open a window (%s); use --headless to play without one\n",
                     SDL_GetError());
        return false;
    }
    m_sdlStarted = true;

    // The default size shrinks to fit a small screen, keeping its shape.
    int width = std::max(m_options.Width, 90), height = std::max(m_options.Height, 160);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0) {
        float fit = std::min({1.0f, 0.92f * usable.h / height, 0.92f * usable.w / width});
        width = static_cast<int>(width * fit), height = static_cast<int>(height * fit);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (m_options.Fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(m_options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                flags);
    if (!m_window) {
        std::fprintf(stderr, "duochess: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, 180, 320);
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        std::fprintf(stderr, "duochess: cannot draw in the window: %s\n", SDL_GetError());
        return false;
    }

    m_canvas = std::make_unique<CanvasRenderer>(m_renderer, *m_fonts);
    m_input = std::make_unique<InputRouter>(m_world);
    m_device = std::make_unique<DesktopDevice>(m_options.ExportFolder);
    m_world.SetDevice(m_device.get());
    SetIcon();
    UpdateView();
    SDL_StopTextInput();
    SDL_ShowWindow(m_window);
    return true;
}

void DesktopWindow::SetIcon()
{
    if (!m_options.Icon)
        return;
    World* current = World::Current();
    {
        World icon;
        icon.RegisterScene("Icon", m_options.Icon);
        if (icon.OpenSceneNow("Icon")) {
            std::string error;
            CanvasArea area {{0, 0}, m_options.IconSize, m_options.IconSize};
            if (auto picture = RenderPicture(icon, 128, area, error, true)) {
                SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                    picture->Rgba.data(), picture->Width, picture->Height, 32, picture->Width * 4, SDL_PIXELFORMAT_RGBA32);
                if (surface) {
                    SDL_SetWindowIcon(m_window, surface);
                    SDL_FreeSurface(surface);
                }
            }
        }
    }
    World::SetCurrent(current);
}

void DesktopWindow::UpdateView()
{
    int pixel_w = 0, pixel_h = 0, point_w = 0, point_h = 0;
    SDL_GetRendererOutputSize(m_renderer, &pixel_w, &pixel_h);
    SDL_GetWindowSize(m_window, &point_w, &point_h);
    m_view = CanvasView::Fit(pixel_w, pixel_h);
    m_input->SetView(m_view, point_w > 0 ? static_cast<float>(pixel_w) / point_w : 1,
                     point_h > 0 ? static_cast<float>(pixel_h) / point_h : 1);
}

void DesktopWindow::ShowTextInputAt(const DrawItem& caret)
{
    // An input method shows its candidates next to the field being typed in.
    Affine m = m_view.ToPixels() * caret.Transform;
    Vec2 a = m.Apply({-caret.Width / 2, caret.Height / 2}), b = m.Apply({caret.Width / 2, -caret.Height / 2});
    int point_w = 0, point_h = 0;
    SDL_GetWindowSize(m_window, &point_w, &point_h);
    float kx = m_view.PixelWidth > 0 ? static_cast<float>(point_w) / m_view.PixelWidth : 1;
    float ky = m_view.PixelHeight > 0 ? static_cast<float>(point_h) / m_view.PixelHeight : 1;
    SDL_Rect rect {static_cast<int>(std::min(a.x, b.x) * kx), static_cast<int>(std::min(a.y, b.y) * ky),
                   static_cast<int>(std::abs(b.x - a.x) * kx), static_cast<int>(std::abs(b.y - a.y) * ky)};
    if (rect.x != m_textInputRect.x || rect.y != m_textInputRect.y || rect.w != m_textInputRect.w ||
        rect.h != m_textInputRect.h) {
        m_textInputRect = {rect.x, rect.y, rect.w, rect.h};
        SDL_SetTextInputRect(&rect);
    }
}

void DesktopWindow::ToggleFullscreen()
{
    bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void DesktopWindow::Render(bool caret_visible)
{
    m_canvas->Draw(m_shown, m_view, caret_visible);
    SDL_RenderPresent(m_renderer);
}

int DesktopWindow::Run()
{
    // Frames run at the game's target rate, each with its real duration
    // (clamped, so a stall does not fling the tweens). A frame whose draw list
    // is the one on screen, with nothing moving, is not drawn. Once the world
    // is at rest no frame runs at all: the loop sleeps in the event wait
    // until input comes or the game's next timed wait is due, and a blinking
    // caret is drawn again without a frame. An idle window costs nothing.
    constexpr double LongestFrame = 0.1;
    constexpr double Forever = 1e300;
    double last_frame = Seconds();
    double next_frame = last_frame;
    bool dirty = true;
    bool asleep = false;
    bool caret_shown = true;
    bool has_caret = false;
    size_t caret_text = 0;
    double caret_epoch = 0;
    long frames = 0, drawn = 0, frames_after_rest = 0;
    bool rested = false;
    double drawing = 0;
    double started = last_frame;
    auto closing = [&] {
        char line[200];
        std::snprintf(line, sizeof line,
                      "Window closed: %ld frames in %.1f s, %ld of them drawn (%.2f ms each), %ld after first coming to rest",
                      frames, Seconds() - started, drawn, drawn > 0 ? drawing * 1000 / drawn : 0.0, frames_after_rest);
        Log::Info(line);
        return 0;
    };
    auto present = [&](bool caret_visible) {
        if (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))
            return;
        // With vsync the present may wait for the screen; the deadlines
        // above still keep the frames at the target rate on average.
        double before = Seconds();
        Render(caret_visible);
        drawing += Seconds() - before;
        ++drawn;
    };
    // When the caret next turns on or off.
    auto next_blink = [&](double now) {
        double half = 0.53;
        return caret_epoch + (std::floor((now - caret_epoch) / half) + 1) * half;
    };
    for (;;) {
        double now = Seconds();
        // Asleep, the world's clock stands at the last frame.
        double due = asleep ? last_frame + m_world.SecondsUntilDue() : next_frame;
        double wake = asleep && has_caret ? std::min(due, next_blink(now)) : due;
        SDL_Event event;
        bool got = false;
        if (wake >= Forever)
            got = SDL_WaitEvent(&event) != 0;
        else {
            double wait_ms = std::ceil((wake - now) * 1000.0);
            got = wait_ms > 0 ? SDL_WaitEventTimeout(&event, static_cast<int>(std::min(wait_ms, 1e9))) != 0
                              : SDL_PollEvent(&event) != 0;
        }
        while (got) {
            switch (m_input->Handle(event)) {
            case InputRouter::Request::Quit:
                return closing();
            case InputRouter::Request::ToggleFullscreen:
                ToggleFullscreen();
                break;
            case InputRouter::Request::None:
                break;
            }
            if (event.type == SDL_WINDOWEVENT &&
                (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED)) {
                UpdateView();
                dirty = true;
            }
            if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
                m_canvas->ForgetTextures();
                dirty = true;
            }
            got = SDL_PollEvent(&event) != 0;
        }
        now = Seconds();

        int rate = m_world.TargetFrameRate > 0 ? m_world.TargetFrameRate : 60;
        double period = 1.0 / rate;
        if (asleep) {
            // Events that reach no one (the mouse passing over) leave it asleep.
            bool woken = dirty || !m_world.IsAtRest() || now >= due;
            if (!woken) {
                if (has_caret) {
                    bool caret_visible = CaretPhase(now - caret_epoch);
                    if (caret_visible != caret_shown) {
                        caret_shown = caret_visible;
                        present(caret_visible);
                    }
                }
                continue;
            }
            // The time asleep passes for the game as the frames that did not
            // run would have let it pass; the frame now is an ordinary one.
            asleep = false;
            double slept = std::max(0.0, now - last_frame);
            double frame = std::min(slept, period);
            m_world.PassTimeAtRest(slept - frame);
            last_frame = now - frame;
            next_frame = now;
        }
        if (now < next_frame)
            continue;

        double delta = std::clamp(now - last_frame, 0.0, LongestFrame);
        last_frame = now;
        next_frame += period;
        if (next_frame < now)
            next_frame = now + period;

        bool wants_text = m_world.FocusedField() != nullptr;
        if (wants_text != (SDL_IsTextInputActive() == SDL_TRUE))
            wants_text ? SDL_StartTextInput() : SDL_StopTextInput();

        m_world.RunFrame(delta);
        ++frames;
        if (rested)
            ++frames_after_rest;

        BuildDrawList(m_world, m_next);
        // The caret restarts its blink whenever the typed text changes.
        size_t text_key = 0;
        has_caret = false;
        for (const DrawItem& item : m_next)
            if (item.Kind == DrawKind::Caret) {
                has_caret = true;
                text_key = std::hash<std::string> {}(item.Label);
                ShowTextInputAt(item);
            }
        if (has_caret && text_key != caret_text) {
            caret_text = text_key;
            caret_epoch = now;
        }
        bool caret_visible = !has_caret || CaretPhase(now - caret_epoch);
        // The caret's blink is the window's own; the world's picture is the draw list.
        bool picture_changed = dirty || m_next != m_shown;
        if (picture_changed)
            m_world.NotePictureChanged();
        bool changed = picture_changed || m_world.IsAnimating() || caret_visible != caret_shown;
        if (changed) {
            std::swap(m_shown, m_next);
            caret_shown = caret_visible;
            dirty = false;
            present(caret_visible);
        }
        if (m_world.IsAtRest() && !dirty) {
            asleep = true;
            rested = true;
        }
    }
}

int RunWindow(World& world, const WindowOptions& options)
{
    DesktopWindow window(world, options);
    if (!window.Open())
        return 1;
    return window.Run();
}

}
