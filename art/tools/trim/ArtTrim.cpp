// Build step for one picture: takes the same drawing rendered at design size and at twice that,
// cuts away the fully transparent margins (the same part of the drawing at both sizes), stores
// both as 8-bit RGBA in the byte order the renderer uploads, and writes one line for the picture
// list: name, design-size width and height, the part kept (x y w h at design size) and whether
// every pixel is opaque.
//   talvani-art-trim NAME IN_1X IN_2X OUT_1X OUT_2X LINE_FILE
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

SDL_Surface* loadRgba(char const* path)
{
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

uint8_t alphaAt(SDL_Surface const* s, int x, int y)
{
    return static_cast<uint8_t const*>(s->pixels)[y * s->pitch + x * 4 + 3];
}

bool saveCut(SDL_Surface* from, SDL_Rect cut, char const* path)
{
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, cut.w, cut.h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!part)
        return false;
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    bool ok = SDL_BlitSurface(from, &cut, part, nullptr) == 0;
    std::string tmp = std::string(path) + ".tmp";
    ok = ok && IMG_SavePNG(part, tmp.c_str()) == 0;
    SDL_FreeSurface(part);
    return ok && std::rename(tmp.c_str(), path) == 0;
}

}

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s NAME IN_1X IN_2X OUT_1X OUT_2X LINE_FILE\n", argv[0]);
        return 2;
    }
    SDL_Surface* small = loadRgba(argv[2]);
    SDL_Surface* large = loadRgba(argv[3]);
    if (!small || !large) {
        std::fprintf(stderr, "%s: cannot read the rendered pictures: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    // The drawn part is found on the larger picture, where a thin stroke is surely seen.
    int x0 = large->w, y0 = large->h, x1 = -1, y1 = -1;
    bool opaque = true;
    for (int y = 0; y < large->h; ++y) {
        for (int x = 0; x < large->w; ++x) {
            uint8_t a = alphaAt(large, x, y);
            if (a != 255)
                opaque = false;
            if (a == 0)
                continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    // At design size, with one spare pixel around it so smooth scaling finds transparent edges.
    SDL_Rect cut { 0, 0, small->w, small->h };
    if (!opaque && x1 >= 0) {
        int left = std::max(0, x0 / 2 - 1), top = std::max(0, y0 / 2 - 1);
        int right = std::min(small->w, x1 / 2 + 2), bottom = std::min(small->h, y1 / 2 + 2);
        cut = { left, top, right - left, bottom - top };
    }
    SDL_Rect cutLarge { cut.x * 2, cut.y * 2, std::min(cut.w * 2, large->w - cut.x * 2), std::min(cut.h * 2, large->h - cut.y * 2) };
    if (!saveCut(small, cut, argv[4]) || !saveCut(large, cutLarge, argv[5])) {
        std::fprintf(stderr, "%s: cannot write the pictures\n", argv[1]);
        return 1;
    }
    std::ofstream line(argv[6]);
    line << argv[1] << ' ' << small->w << ' ' << small->h << ' ' << cut.x << ' ' << cut.y << ' ' << cut.w << ' ' << cut.h << ' '
         << (opaque ? "opaque" : "transparent") << '\n';
    SDL_FreeSurface(small);
    SDL_FreeSurface(large);
    return line ? 0 : 1;
}
