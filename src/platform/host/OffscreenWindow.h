#pragma once

struct SDL_Renderer;
struct SDL_Window;

namespace platform {

// A hidden window with SDL's GPU renderer on the offscreen video driver, for tools and
// benchmarks that draw the display tree without a display.
class OffscreenWindow {
public:
    OffscreenWindow(int width, int height);
    ~OffscreenWindow();
    OffscreenWindow(OffscreenWindow const&) = delete;
    OffscreenWindow& operator=(OffscreenWindow const&) = delete;

    // Null when no renderer could be made (no EGL, for instance).
    SDL_Renderer* renderer() const { return m_renderer; }

private:
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
};

}
