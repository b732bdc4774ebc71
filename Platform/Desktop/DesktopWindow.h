// The game's window: a resizable portrait window showing the canvas with
// letterboxing, its frame loop and its input.
#pragma once

#include <memory>
#include <vector>

#include "Platform/Desktop/Desktop.h"
#include "Platform/DrawList.h"

struct SDL_Window;
struct SDL_Renderer;

namespace duo::desktop {

class CanvasRenderer;
class FontLibrary;
class DesktopDevice;
class InputRouter;

class DesktopWindow {
public:
    DesktopWindow(World& world, const WindowOptions& options);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window; false (with a message on standard error) when it cannot.
    bool Open();
    // Runs frames until the window is closed; returns the exit code.
    int Run();

private:
    void UpdateView();
    void ToggleFullscreen();
    void ShowTextInputAt(const DrawItem& caret);
    void SetIcon();
    void Render(bool caret_visible);

    World& m_world;
    WindowOptions m_options;
    bool m_sdlStarted = false;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<FontLibrary> m_fonts;
    std::unique_ptr<CanvasRenderer> m_canvas;
    std::unique_ptr<InputRouter> m_input;
    std::unique_ptr<DesktopDevice> m_device;
    CanvasView m_view;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } m_textInputRect;
    std::vector<DrawItem> m_shown;
    std::vector<DrawItem> m_next;
};

}
