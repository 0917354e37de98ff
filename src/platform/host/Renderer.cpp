#include "platform/host/Renderer.h"

#include "platform/Bitmap.h"
#include "platform/Container.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Stage.h"
#include "platform/TextBox.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

namespace platform {

namespace {

SDL_Color vertexColour(uint32_t rgb, double alpha)
{
    auto a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    return { static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF), static_cast<Uint8>(rgb & 0xFF), a };
}

double pixelScale(Matrix const& m)
{
    return std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

}

Renderer::Renderer(SDL_Renderer* renderer, Files const& files)
    : m_renderer(renderer)
    , m_files(files)
{
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer()
{
    for (auto& [path, entry] : m_art) {
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
    }
    for (auto& [key, entry] : m_images)
        SDL_DestroyTexture(entry.texture);
    for (auto* texture : m_spare)
        SDL_DestroyTexture(texture);
    for (auto& [key, entry] : m_texts)
        SDL_DestroyTexture(entry.texture);
}

void Renderer::draw(Stage& stage)
{
    uint32_t c = stage.color();
    SDL_SetRenderDrawColor(m_renderer, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 255);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_RenderClear(m_renderer);
    for (auto& [key, entry] : m_texts)
        entry.used = false;
    for (auto& [key, entry] : m_images)
        entry.used = false;
    Matrix identity;
    auto children = stage.children();
    for (auto& child : children)
        drawObject(*child, identity, 1.0, {});
    SDL_RenderSetClipRect(m_renderer, nullptr);
    dropUndrawnImages();
    if (++m_frame % 120 == 0)
        pruneCaches();
}

void Renderer::applyClip(Clip const& clip)
{
    if (!clip.active) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    SDL_Rect r { static_cast<int>(std::floor(clip.rect.x)), static_cast<int>(std::floor(clip.rect.y)),
        static_cast<int>(std::ceil(clip.rect.width)), static_cast<int>(std::ceil(clip.rect.height)) };
    if (r.w <= 0 || r.h <= 0) {
        r = { -10, -10, 1, 1 };
    }
    SDL_RenderSetClipRect(m_renderer, &r);
}

void Renderer::drawObject(DisplayObject& object, Matrix const& parent, double alpha, Clip clip)
{
    if (!object.visible())
        return;
    double a = alpha * object.alpha();
    if (a <= 0.001)
        return;
    Matrix m = parent * object.localMatrix();
    if (auto const& mask = object.mask()) {
        Rect maskRect = mask->boundsOnStage();
        clip.rect = clip.active ? clip.rect.intersected(maskRect) : maskRect;
        clip.active = true;
    }
    applyClip(clip);
    if (auto* bitmap = dynamic_cast<Bitmap*>(&object)) {
        double scale = pixelScale(m);
        SDL_Texture* texture = bitmap->image()
            ? imageTexture(bitmap->image())
            : artTexture(bitmap->artPath(), bitmap->naturalWidth() * scale, bitmap->naturalHeight() * scale);
        if (texture)
            drawTexture(texture, bitmap->contentBounds(), m, a);
        return;
    }
    if (auto* text = dynamic_cast<TextBox*>(&object)) {
        double scale = pixelScale(m);
        if (text->text().empty() || scale <= 0)
            return;
        if (SDL_Texture* texture = textTexture(*text, scale))
            drawTexture(texture, text->contentBounds(), m, a);
        return;
    }
    if (auto* shape = dynamic_cast<Shape*>(&object)) {
        drawFills(shape->graphics(), m, a);
        return;
    }
    if (auto* container = dynamic_cast<Container*>(&object)) {
        drawFills(container->graphics(), m, a);
        auto children = container->children();
        for (auto& child : children) {
            // Mask objects are not drawn themselves.
            if (child == object.mask())
                continue;
            drawObject(*child, m, a, clip);
            applyClip(clip);
        }
    }
}

void Renderer::drawFills(Graphics const& graphics, Matrix const& m, double alpha)
{
    for (auto const& fill : graphics.fills()) {
        SDL_Color colour = vertexColour(fill.rgb, fill.alpha * alpha);
        Rect r = fill.rect;
        Point p[4] = { m.apply({ r.x, r.y }), m.apply({ r.right(), r.y }), m.apply({ r.right(), r.bottom() }), m.apply({ r.x, r.bottom() }) };
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = { { static_cast<float>(p[i].x), static_cast<float>(p[i].y) }, colour, { 0, 0 } };
        static const int indices[6] = { 0, 1, 2, 0, 2, 3 };
        SDL_RenderGeometry(m_renderer, nullptr, v, 4, indices, 6);
    }
}

void Renderer::drawTexture(SDL_Texture* texture, Rect const& local, Matrix const& m, double alpha)
{
    SDL_Color colour = vertexColour(0xFFFFFF, alpha);
    Point p[4] = { m.apply({ local.x, local.y }), m.apply({ local.right(), local.y }), m.apply({ local.right(), local.bottom() }), m.apply({ local.x, local.bottom() }) };
    static const float uv[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = { { static_cast<float>(p[i].x), static_cast<float>(p[i].y) }, colour, { uv[i][0], uv[i][1] } };
    static const int indices[6] = { 0, 1, 2, 0, 2, 3 };
    SDL_RenderGeometry(m_renderer, texture, v, 4, indices, 6);
}

SDL_Texture* Renderer::artTexture(std::string const& path, double screenWidth, double screenHeight)
{
    auto& entry = m_art[path];
    if (entry.missing)
        return nullptr;
    bool bigEnough = entry.texture && (entry.full || (entry.width >= screenWidth && entry.height >= screenHeight));
    if (bigEnough)
        return entry.texture;
    std::string full = m_files.path(Area::Install, path);
    SDL_Surface* loaded = IMG_Load(full.c_str());
    if (!loaded) {
        log("Missing picture " + path);
        entry.missing = true;
        return entry.texture;
    }
    // PNGs with alpha already load in this format; a second full-size copy would only pass
    // through the heap on its way to the texture.
    SDL_Surface* picture = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_ABGR8888) {
        picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (!picture)
        return entry.texture;
    double factor = std::max(screenWidth / picture->w, screenHeight / picture->h) * 1.25;
    if (factor < 1) {
        int w = std::max(1, static_cast<int>(std::ceil(picture->w * factor)));
        int h = std::max(1, static_cast<int>(std::ceil(picture->h * factor)));
        if (SDL_Surface* smaller = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888)) {
            if (SDL_SoftStretchLinear(picture, nullptr, smaller, nullptr) == 0) {
                SDL_FreeSurface(picture);
                picture = smaller;
            } else {
                SDL_FreeSurface(smaller);
            }
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, picture);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
        entry.texture = texture;
        entry.width = picture->w;
        entry.height = picture->h;
        entry.full = factor >= 1;
    }
    SDL_FreeSurface(picture);
    return entry.texture;
}

SDL_Texture* Renderer::upload(Image const& image)
{
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
        return nullptr;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Texture* texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture)
        return nullptr;
    SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void Renderer::recycle(SDL_Texture* texture)
{
    m_spare.push_back(texture);
    if (m_spare.size() > MaxSpareTextures) {
        SDL_DestroyTexture(m_spare.front());
        m_spare.erase(m_spare.begin());
    }
}

SDL_Texture* Renderer::reuse(Image const& image)
{
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
        return nullptr;
    for (auto it = m_spare.begin(); it != m_spare.end(); ++it) {
        int w = 0;
        int h = 0;
        if (SDL_QueryTexture(*it, nullptr, nullptr, &w, &h) != 0 || w != image.width || h != image.height)
            continue;
        SDL_Texture* texture = *it;
        m_spare.erase(it);
        SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
        return texture;
    }
    return upload(image);
}

SDL_Texture* Renderer::imageTexture(ImagePtr const& image)
{
    auto it = m_images.find(image.get());
    if (it != m_images.end() && !it->second.image.expired()) {
        it->second.used = true;
        return it->second.texture;
    }
    if (it != m_images.end()) {
        recycle(it->second.texture);
        m_images.erase(it);
    }
    SDL_Texture* texture = reuse(*image);
    if (texture)
        m_images[image.get()] = { image, texture, true };
    return texture;
}

SDL_Texture* Renderer::textTexture(TextBox const& box, double pixelsPerUnit)
{
    // Re-rasterise only when the text changed or its size on screen moved noticeably.
    auto it = m_texts.find(&box);
    if (it != m_texts.end()) {
        auto& e = it->second;
        bool sameBox = !e.box.expired();
        if (sameBox && e.revision == box.revision() && std::abs(e.scale - pixelsPerUnit) / pixelsPerUnit < 0.02) {
            e.used = true;
            return e.texture;
        }
        recycle(e.texture);
        m_texts.erase(it);
    }
    ImagePtr image = box.rasterize(pixelsPerUnit);
    if (!image)
        return nullptr;
    SDL_Texture* texture = reuse(*image);
    if (!texture)
        return nullptr;
    m_texts[&box] = { box.weak_from_this(), box.revision(), pixelsPerUnit, texture, true };
    return texture;
}

void Renderer::dropUndrawnImages()
{
    for (auto it = m_images.begin(); it != m_images.end();) {
        if (!it->second.used || it->second.image.expired()) {
            recycle(it->second.texture);
            it = m_images.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::pruneCaches()
{
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        if (it->second.box.expired() || !it->second.used) {
            recycle(it->second.texture);
            it = m_texts.erase(it);
        } else {
            ++it;
        }
    }
}

bool Renderer::savePng(std::string const& path, int width, int height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        return false;
    bool ok = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels, surface->pitch) == 0;
    // Screenshots are opaque, as the screen is.
    if (ok) {
        auto* px = static_cast<uint8_t*>(surface->pixels);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                px[y * surface->pitch + x * 4 + 3] = 255;
        }
        ok = IMG_SavePNG(surface, path.c_str()) == 0;
    }
    SDL_FreeSurface(surface);
    return ok;
}

}
