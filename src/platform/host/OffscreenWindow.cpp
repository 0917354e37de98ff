/*
 * Sets up a hidden SDL window and renderer on the "offscreen" video driver, and takes them down in
 * reverse order.
 */
#include "platform/host/OffscreenWindow.h"

#include <SDL.h>
#include <SDL_image.h>

namespace platform {

OffscreenWindow::OffscreenWindow(int width, int height)
{
    // Has to come before SDL_Init, which picks the video driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return;
    IMG_Init(IMG_INIT_PNG);
    m_window = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    if (m_window)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
}

OffscreenWindow::~OffscreenWindow()
{
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    IMG_Quit();
    SDL_Quit();
}

}
