/*
 * Paints a display tree in two passes. The first walks the tree from back to front and turns
 * fills, pictures and texts into convex polygons in a reused list; the second goes down that list
 * from the top to cut away what opaque items above will repaint, then sends the rest to SDL from
 * the bottom up. The clip in m_clip links the two: it is set for an object before its polygons are
 * pushed. Textures live in caches keyed by art path, image address or text box address, and those
 * of images and texts pass through a short spare list to be refilled.
 */
#include "platform/host/Renderer.h"

#include "platform/Bitmap.h"
#include "platform/Container.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Stage.h"
#include "platform/TextBox.h"
#include "platform/host/ArtDecoder.h"
#include "platform/host/Occlusion.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <string_view>

namespace platform {

namespace {

// Rounds to the nearest step, so 0.5 gives 128, and an alpha just short of one, such as 0.999,
// already gives 255 and counts as opaque wherever the vertex colour is tested.
SDL_Color vertexColour(uint32_t rgb, double alpha)
{
    auto a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    return { static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF), static_cast<Uint8>(rgb & 0xFF), a };
}

// The square root of the determinant: the side of a square with the area a unit square has after
// the transform. Turning or mirroring leaves it alone, a stretch of 4 by 1 gives 2, and a
// collapsed matrix gives 0, which the text branch of drawObject turns away.
double pixelScale(Matrix const& m)
{
    return std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

// Covers smaller than this share of the screen save less than they cost to cut around.
constexpr double SmallestCover = 0.02;
// Beyond this many covers or pieces an item is drawn over a little more than it needs.
constexpr size_t MostCovers = 16;
constexpr size_t MostPieces = 24;

// Mirrored matrices pass, since only b and c are tested. Quarter turns fail although they keep
// rectangles upright; that merely loses a cover and never yields a wrong one.
bool axisAligned(Matrix const& m)
{
    constexpr double eps = 1e-9;
    return std::abs(m.b) < eps && std::abs(m.c) < eps;
}

// The whole pixels whose middles lie inside the rectangle: those a quad over it surely covers.
PixelRect innerPixels(Matrix const& m, Rect const& r)
{
    // Two opposite corners describe the result only while the sides stay upright, so callers test
    // axisAligned first.
    Point a = m.apply({ r.x, r.y });
    Point b = m.apply({ r.right(), r.bottom() });
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return {};
    // A cloud about to pass the viewer is huge; what lies past the limit is off the screen anyway.
    constexpr double limit = 1e7;
    // A pixel counts when its middle, at n + 0.5, lies inside. For a side from 10.2 to 20.7, lo
    // gives 10 and hi gives 21, one past the last pixel; the trim below then leaves 11 to 19.
    auto lo = [&](double u, double v) { return static_cast<int>(std::ceil(std::clamp(std::min(u, v), -limit, limit) - 0.5)); };
    auto hi = [&](double u, double v) { return static_cast<int>(std::floor(std::clamp(std::max(u, v), -limit, limit) - 0.5)) + 1; };
    int l = lo(a.x, b.x);
    int t = lo(a.y, b.y);
    int rr = hi(a.x, b.x);
    int bb = hi(a.y, b.y);
    // One pixel more off each side, for rounding in the rasteriser.
    PixelRect out { l + 1, t + 1, rr - l - 2, bb - t - 2 };
    // A small rectangle can be trimmed to a negative size; it becomes the default rectangle.
    return out.empty() ? PixelRect {} : out;
}

// Every pixel a polygon may touch, with a pixel to spare on each side.
PixelRect outerPixels(std::span<SDL_Vertex const> v)
{
    // Needs at least one vertex, as the first one seeds the extremes.
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (auto const& q : v) {
        // Nothing is known of where such a quad goes: it may touch every pixel.
        if (!std::isfinite(q.position.x) || !std::isfinite(q.position.y))
            return { -(1 << 24), -(1 << 24), 1 << 25, 1 << 25 };
        x0 = std::min(x0, q.position.x);
        x1 = std::max(x1, q.position.x);
        y0 = std::min(y0, q.position.y);
        y1 = std::max(y1, q.position.y);
    }
    // Far-off corners of huge clouds stay within int range.
    constexpr float limit = 1e7f;
    // Rounds outwards, the opposite of innerPixels: a side from 10.2 to 20.7 gives 9 and 22, so
    // pixels 9 to 21. Bounds may be too large but not too small, because pieces are cut from them
    // and a pixel left out here would not be drawn.
    auto lo = [&](float f) { return static_cast<int>(std::floor(std::clamp(f, -limit, limit))) - 1; };
    auto hi = [&](float f) { return static_cast<int>(std::ceil(std::clamp(f, -limit, limit))) + 1; };
    return { lo(x0), lo(y0), hi(x1) - lo(x0), hi(y1) - lo(y0) };
}

}

namespace {

std::unique_ptr<ArtDecoder> decoderFor(SDL_Renderer* renderer, Files const& files)
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return std::make_unique<ArtDecoder>(files, w, h);
}

}

// m_decoder is a reference and has to be bound by the constructor delegated to, before
// m_ownDecoder can take the object. The pointer is therefore released first and adopted in the
// body. With the other constructor m_ownDecoder stays null, and the caller keeps the decoder,
// which must outlive the renderer.
Renderer::Renderer(SDL_Renderer* renderer, Files const& files, Overdraw overdraw)
    : Renderer(renderer, *decoderFor(renderer, files).release(), overdraw)
{
    m_ownDecoder.reset(&m_decoder);
}

Renderer::Renderer(SDL_Renderer* renderer, ArtDecoder& decoder, Overdraw overdraw)
    : m_renderer(renderer)
    , m_overdraw(overdraw)
    , m_decoder(decoder)
{
    // Geometry without a texture takes its blend mode from the renderer, and issue sets a mode on
    // textures only, so see-through fills depend on this line.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info {};
    // The prefix takes in both "opengl" and "opengles2". With other drivers the pointer stays null
    // and finish does nothing.
    if (SDL_GetRendererInfo(m_renderer, &info) == 0 && info.name && std::string_view(info.name).starts_with("opengl"))
        m_glFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
}

// Does not flush what SDL itself still holds in its batch, which is why warmUp calls
// SDL_RenderFlush first.
void Renderer::finish()
{
    if (m_glFinish)
        m_glFinish();
}

// A texture is owned by one cache entry or by the spare list, never by both, so nothing is
// destroyed twice. The SDL renderer is not destroyed here and must still exist at this point,
// since its textures go with it.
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
    // The lookups during the walk set these flags again; whatever is still false afterwards was
    // not drawn in this frame.
    for (auto& [key, entry] : m_texts)
        entry.used = false;
    for (auto& [key, entry] : m_images)
        entry.used = false;
    SDL_GetRendererOutputSize(m_renderer, &m_outputWidth, &m_outputHeight);
    m_itemCount = 0;
    // A path of child indices down to an object that hides all behind it. With { 2, 0 }, stage
    // children 0 and 1 are skipped, child 2 is drawn from its own child 0 on, and the later
    // siblings at both levels are drawn in full.
    std::vector<size_t> const hidden = stage.coverPath();
    // Drawing changes nothing in the tree, so the lists are walked in place.
    auto const& children = stage.children();
    size_t first = hidden.empty() ? 0 : hidden[0];
    for (size_t i = first; i < children.size(); ++i) {
        auto rest = i == first && !hidden.empty() ? std::span<size_t const>(hidden).subspan(1) : std::span<size_t const> {};
        drawObject(*children[i], Matrix {}, 1.0, {}, rest);
    }
    issueItems();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // Has to follow issueItems: the gathered items hold bare texture pointers, and recycling may
    // destroy a texture.
    dropUndrawnImages();
    if (++m_frame % 120 == 0)
        pruneCaches();
}

// Limiting the clip to the screen also lets push discard whatever lies wholly outside the window.
PixelRect Renderer::clipPixels(Clip const& clip) const
{
    PixelRect screen { 0, 0, m_outputWidth, m_outputHeight };
    if (!clip.active)
        return screen;
    PixelRect r { static_cast<int>(std::floor(clip.rect.x)), static_cast<int>(std::floor(clip.rect.y)),
        static_cast<int>(std::ceil(clip.rect.width)), static_cast<int>(std::ceil(clip.rect.height)) };
    return r.intersected(screen);
}

// Works out which parts of the gathered items remain visible, then draws them. The smallest useful
// cover follows the output size: at 1280 by 720 it is 0.02 * 921600 = 18432 pixels.
void Renderer::issueItems()
{
    // From the top down, the opaque covers seen so far hide that much of every item below.
    long smallest = static_cast<long>(SmallestCover * m_outputWidth * m_outputHeight);
    auto& covers = m_covers;
    covers.clear();
    // Going down from the top means that covers holds only items drawn later than this one. The
    // test before the decrement keeps the unsigned index from wrapping at zero.
    for (size_t i = m_itemCount; i-- > 0;) {
        auto& item = m_items[i];
        item.pieces.clear();
        item.opaquePieces.clear();
        item.pieces.push_back(item.bounds);
        // Stopping early is harmless: the pieces left still contain all visible pixels, and some
        // hidden ones are merely painted for nothing.
        for (auto const& cover : covers) {
            if (item.pieces.empty() || item.pieces.size() > MostPieces)
                break;
            subtract(item.pieces, cover, m_scratch);
        }
        // With Overdraw::Drawn no cover is ever collected, so all items keep their bounds as a
        // single piece and are drawn whole.
        if (m_overdraw == Overdraw::Drawn || item.cover.area() < smallest)
            continue;
        // Added after the item itself was cut, or it would hide itself. When the list is full, the
        // item can still have its opaque part split off below.
        if (covers.size() < MostCovers)
            covers.push_back(item.cover);
        // Where a blended picture is opaque, blending gives what a plain copy gives, and the
        // copy costs less.
        if (item.texture && item.blend == Blend::Blended && item.pieces.size() <= MostPieces) {
            // The opaque parts must be collected before the subtraction takes them out of pieces.
            // Afterwards the two lists share no pixel, so none is painted by both the copy and the
            // blend.
            for (auto const& piece : item.pieces) {
                PixelRect inner = piece.intersected(item.cover);
                if (!inner.empty())
                    item.opaquePieces.push_back(inner);
            }
            if (!item.opaquePieces.empty())
                subtract(item.pieces, item.cover, m_scratch);
        }
    }
    // Back to drawing order, bottom first, because blending needs what lies below to be there
    // already. An item that is wholly hidden has no pieces left and costs no draw call.
    for (size_t i = 0; i < m_itemCount; ++i) {
        auto const& item = m_items[i];
        // Nothing was cut off, so one call will do, with the mask's clip or none at all.
        if (item.pieces.size() == 1 && item.pieces[0] == item.bounds) {
            SDL_Rect r { item.clip.x, item.clip.y, item.clip.w, item.clip.h };
            SDL_RenderSetClipRect(m_renderer, item.clipped ? &r : nullptr);
            issue(item, item.blend);
            continue;
        }
        // The whole polygon is sent again for each piece, and the clip rectangle confines it. The
        // vertices stay as they were, so pieces of one picture meet without a seam.
        for (auto const& piece : item.pieces) {
            SDL_Rect r { piece.x, piece.y, piece.w, piece.h };
            SDL_RenderSetClipRect(m_renderer, &r);
            issue(item, item.blend);
        }
        for (auto const& piece : item.opaquePieces) {
            SDL_Rect r { piece.x, piece.y, piece.w, piece.h };
            SDL_RenderSetClipRect(m_renderer, &r);
            issue(item, Blend::Opaque);
        }
    }
}

// Needs three corners or more. Four use the first 6 indices, two triangles; the full table of 18
// serves eight.
void Renderer::issue(Item const& item, Blend blend)
{
    // A fan of triangles from the first corner: the outlines are convex.
    static const int indices[] = { 0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7 };
    static_assert(std::size(indices) == 3 * (MostOutlineCorners - 2));
    // The mode belongs to the texture and outlasts the call. One item may need both modes, so it
    // is set before each draw.
    if (item.texture)
        SDL_SetTextureBlendMode(item.texture, blend == Blend::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(m_renderer, item.texture, item.vertices, item.vertexCount, indices, 3 * (item.vertexCount - 2));
}

// Appends one polygon to the frame's list under the clip in m_clip. It must have no more than
// MostOutlineCorners vertices, the size of the array they are copied into.
void Renderer::push(SDL_Texture* texture, std::span<SDL_Vertex const> v, Blend blend, PixelRect cover)
{
    PixelRect clip = clipPixels(m_clip);
    PixelRect bounds = outerPixels(v).intersected(clip);
    // An item that cannot be seen is left out, as the scissor would leave it.
    if (bounds.empty())
        return;
    // Items are reused from frame to frame, so that a frame allocates nothing.
    if (m_itemCount == m_items.size())
        m_items.emplace_back();
    // The slot may still hold an item of an earlier frame, so all fields used later are
    // overwritten here, except the two piece lists, which issueItems refills.
    auto& item = m_items[m_itemCount++];
    item.texture = texture;
    std::copy(v.begin(), v.end(), item.vertices);
    item.vertexCount = static_cast<int>(v.size());
    item.blend = blend;
    item.clipped = m_clip.active;
    item.clip = clip;
    item.bounds = bounds;
    // Beyond the clip nothing is painted, so nothing there may count as covered.
    item.cover = cover.intersected(clip);
}

void Renderer::drawObject(DisplayObject& object, Matrix const& parent, double alpha, Clip clip, std::span<size_t const> hidden)
{
    if (!object.visible())
        return;
    // Opacity multiplies down the tree: 0.5 inside 0.5 gives 0.25. At 0.001 or less the vertex
    // alpha would round to 0, so the whole subtree is skipped.
    double a = alpha * object.alpha();
    if (a <= 0.001)
        return;
    Matrix m = parent * object.localMatrix();
    // Only the mask's rectangle on the stage clips, not its shape. Nested masks intersect, and
    // since clip is passed by value, an object's mask does not reach its siblings.
    if (auto const& mask = object.mask()) {
        Rect maskRect = mask->boundsOnStage();
        clip.rect = clip.active ? clip.rect.intersected(maskRect) : maskRect;
        clip.active = true;
    }
    m_clip = clip;
    if (auto* bitmap = dynamic_cast<Bitmap*>(&object)) {
        Coverage const* coverage = nullptr;
        // A decoded image takes precedence over an art path. Both lookups set coverage before they
        // return, so it is not null once there is a texture.
        SDL_Texture* texture = bitmap->image() ? imageTexture(bitmap->image(), coverage) : artTexture(bitmap->artPath(), coverage);
        if (texture) {
            Rect const& drawn = bitmap->drawnBounds();
            Rect const& opaquePart = coverage->opaquePart;
            PixelRect cover;
            // Below full opacity the background shows through, so there is no cover. The opaque
            // part is held in shares of the picture: with x 0.25 and width 0.5, a picture drawn
            // from 100 and 200 wide covers 150 to 250 before the trim in innerPixels.
            if (a >= 1 && !opaquePart.empty() && axisAligned(m)) {
                cover = innerPixels(m,
                    { drawn.x + opaquePart.x * drawn.width, drawn.y + opaquePart.y * drawn.height, opaquePart.width * drawn.width,
                        opaquePart.height * drawn.height });
            }
            // A picture declared opaque is copied as its whole rectangle; the outline helps only
            // where see-through corners can be left out.
            Blend const blend = bitmap->opaque() && a >= 1 ? Blend::Opaque : Blend::Blended;
            auto const outline = blend == Blend::Blended ? std::span<Point const>(coverage->outline) : std::span<Point const> {};
            drawTexture(texture, drawn, m, a, blend, cover, outline);
        }
        return;
    }
    if (auto* text = dynamic_cast<TextBox*>(&object)) {
        // A scale of zero must stop here, because textTexture divides by it.
        double scale = pixelScale(m);
        if (text->text().empty() || scale <= 0)
            return;
        if (SDL_Texture* texture = textTexture(*text, scale))
            drawTexture(texture, text->contentBounds(), m, a, Blend::Blended, {});
        return;
    }
    if (auto* shape = dynamic_cast<Shape*>(&object)) {
        drawFills(static_cast<Shape const&>(*shape).graphics(), m, a);
        return;
    }
    if (auto* container = dynamic_cast<Container*>(&object)) {
        auto const& constContainer = *container;
        // On the path to the cover, this container's own fills lie behind its children and so
        // behind the cover.
        if (hidden.empty())
            drawFills(constContainer.graphics(), m, a);
        auto const& children = constContainer.children();
        size_t first = hidden.empty() ? 0 : hidden[0];
        for (size_t i = first; i < children.size(); ++i) {
            auto& child = children[i];
            // Mask objects are not drawn themselves.
            if (child == object.mask())
                continue;
            // Only the first child drawn lies on the path to the cover. Later siblings are in
            // front of it and get an empty path.
            auto rest = i == first && !hidden.empty() ? hidden.subspan(1) : std::span<size_t const> {};
            drawObject(*child, m, a, clip, rest);
            // The child has left its own clip in m_clip, perhaps narrowed by a mask of its own.
            m_clip = clip;
        }
    }
}

void Renderer::drawFills(Graphics const& graphics, Matrix const& m, double alpha)
{
    for (auto const& fill : graphics.fills()) {
        SDL_Color colour = vertexColour(fill.rgb, fill.alpha * alpha);
        Rect r = fill.rect;
        // The corners run around the rectangle in order, as the triangle fan in issue requires.
        Point p[4]
            = { m.apply({ r.x, r.y }), m.apply({ r.right(), r.y }), m.apply({ r.right(), r.bottom() }), m.apply({ r.x, r.bottom() }) };
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = { { static_cast<float>(p[i].x), static_cast<float>(p[i].y) }, colour, { 0, 0 } };
        // The cover is judged by the rounded alpha, which is what gets painted. Turned fills are
        // drawn correctly but hide nothing.
        push(nullptr, std::span<SDL_Vertex const>(v), Blend::Blended, colour.a == 255 && axisAligned(m) ? innerPixels(m, r) : PixelRect {});
    }
}

// An outline point serves both as a place in the local rectangle and as the texture coordinate, so
// cutting off corners does not shift or stretch the picture. With local.x 10 and width 200, a
// point at 0.25 lands at 60 and samples a quarter of the way across. White vertices leave the
// picture's colours alone, and their alpha fades it.
void Renderer::drawTexture(
    SDL_Texture* texture, Rect const& local, Matrix const& m, double alpha, Blend blend, PixelRect cover, std::span<Point const> outline)
{
    SDL_Color colour = vertexColour(0xFFFFFF, alpha);
    static const Point whole[] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    // The plain way draws every picture as its whole rectangle, to compare with.
    auto const corners = outline.empty() || m_overdraw == Overdraw::Drawn ? std::span<Point const>(whole) : outline;
    SDL_Vertex v[MostOutlineCorners];
    size_t const n = std::min(corners.size(), MostOutlineCorners);
    for (size_t i = 0; i < n; ++i) {
        Point const uv = corners[i];
        Point const p = m.apply({ local.x + uv.x * local.width, local.y + uv.y * local.height });
        v[i] = { { static_cast<float>(p.x), static_cast<float>(p.y) }, colour, { static_cast<float>(uv.x), static_cast<float>(uv.y) } };
    }
    push(texture, std::span<SDL_Vertex const>(v, n), blend, colour.a == 255 ? cover : PixelRect {});
}

void Renderer::warmUp()
{
    if (m_warm)
        return;
    // Set before the work, so that a failure to create a texture is not tried again.
    m_warm = true;
    // Pictures arrive as surfaces, text and decoded photographs as RGBA: a small texture of
    // each, of a size that is not a power of two, as theirs are not.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* art = surface ? SDL_CreateTextureFromSurface(m_renderer, surface) : nullptr;
    if (surface)
        SDL_FreeSurface(surface);
    Image pixels;
    pixels.width = 3;
    pixels.height = 3;
    // 3 * 3 pixels of 4 bytes, the least that upload accepts for this size.
    pixels.rgba.assign(36, 255);
    SDL_Texture* image = upload(pixels);
    // One pixel in the corner of the next frame, which clears it before it draws.
    SDL_Rect const corner { 0, 0, 1, 1 };
    SDL_RenderSetClipRect(m_renderer, &corner);
    static const int indices[6] = { 0, 1, 2, 0, 2, 3 };
    static const float at[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = { { at[i][0], at[i][1] }, { 255, 255, 255, 128 }, { at[i][0], at[i][1] } };
    SDL_RenderGeometry(m_renderer, nullptr, v, 4, indices, 6);
    for (SDL_Texture* texture : { art, image }) {
        if (!texture)
            continue;
        for (auto mode : { SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE }) {
            SDL_SetTextureBlendMode(texture, mode);
            SDL_RenderGeometry(m_renderer, texture, v, 4, indices, 6);
        }
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // SDL batches draw calls. Without the flush, finish would return before these draws had
    // reached the driver.
    SDL_RenderFlush(m_renderer);
    finish();
    if (art)
        SDL_DestroyTexture(art);
    if (image)
        SDL_DestroyTexture(image);
}

// The textures land in m_art, where the draw that needs them finds them. The coverage result is
// kept in the entry as well, so the pointer is ignored here.
void Renderer::uploadAhead(size_t max)
{
    Coverage const* unused = nullptr;
    for (auto const& path : m_decoder.ready(max))
        artTexture(path, unused);
}

SDL_Texture* Renderer::artTexture(std::string const& path, Coverage const*& coverage)
{
    // Creates an entry for a new path. Map nodes do not move, so the coverage pointer handed out
    // stays valid; artwork entries are not evicted and last as long as the renderer.
    auto& entry = m_art[path];
    coverage = &entry.coverage;
    if (entry.texture || entry.missing)
        return entry.texture;
    SDL_Surface* picture = m_decoder.take(path);
    if (!picture) {
        log("Missing picture " + path);
        // Remembered, so that a missing picture is logged once and not asked for again in each
        // frame.
        entry.missing = true;
        return nullptr;
    }
    // SDL reads this hint when a texture is created, so it has to come first.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    entry.texture = SDL_CreateTextureFromSurface(m_renderer, picture);
    if (entry.texture)
        entry.coverage = coverageOf(*picture);
    else
        entry.missing = true;
    SDL_FreeSurface(picture);
    return entry.texture;
}

SDL_Texture* Renderer::upload(Image const& image)
{
    // The width is widened to size_t before multiplying, so a large picture cannot overflow int
    // and pass the test.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
        return nullptr;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // On a little-endian machine ABGR8888 lies in memory as R, G, B, A, the byte order of
    // image.rgba.
    SDL_Texture* texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture)
        return nullptr;
    SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// Takes over the texture, so the caller must drop its own entry. A fourth spare pushes out the
// oldest.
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
        // The size must match exactly, because the update below replaces the whole texture. Format
        // and blend mode need no test: spares come from images and texts, which are all made by
        // upload.
        if (SDL_QueryTexture(*it, nullptr, nullptr, &w, &h) != 0 || w != image.width || h != image.height)
            continue;
        SDL_Texture* texture = *it;
        m_spare.erase(it);
        SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
        return texture;
    }
    return upload(image);
}

Renderer::Coverage Renderer::coverageOf(SDL_Surface& picture)
{
    // The lock is tried last, so that the earlier refusals have nothing to unlock. An empty result
    // means that nothing is known: no cover, and the whole rectangle is drawn. A picture of 64 by
    // 64 is examined, one of 63 by 65, with 4095 pixels, is not.
    if (picture.format->BytesPerPixel != 4 || picture.w * picture.h < MinCoverPixels || SDL_LockSurface(&picture) != 0)
        return {};
    int alphaByte = 0;
    // Finds where alpha sits among a pixel's four bytes in memory: the mask's top byte is the last
    // one on a little-endian machine and the first on a big-endian one. Formats with other masks,
    // or without alpha, are left unexamined.
    switch (picture.format->Amask) {
    case 0xFF000000u:
        alphaByte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 3 : 0;
        break;
    case 0x000000FFu:
        alphaByte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0 : 3;
        break;
    default:
        SDL_UnlockSurface(&picture);
        return {};
    }
    auto const* alpha = static_cast<uint8_t const*>(picture.pixels) + alphaByte;
    PixelRect r = opaqueMiddle(alpha, picture.w, picture.h, 4, picture.pitch);
    double w = picture.w;
    double h = picture.h;
    // An outline holds the opaque middle, so a large middle leaves it nothing to save.
    std::vector<Point> outline;
    if (static_cast<double>(r.area()) <= MostOutlineShare * w * h)
        outline = outlineOf(alpha, picture.w, picture.h, 4, picture.pitch);
    SDL_UnlockSurface(&picture);
    Coverage out;
    // Stored as shares of the picture's size, so they hold at whatever size it is drawn: 150 of
    // 600 pixels becomes 0.25.
    if (!r.empty())
        out.opaquePart = { r.x / w, r.y / h, r.w / w, r.h / h };
    for (auto& p : outline)
        p = { p.x / w, p.y / h };
    out.outline = std::move(outline);
    return out;
}

SDL_Texture* Renderer::imageTexture(ImagePtr const& image, Coverage const*& coverage)
{
    static const Coverage opaque { { 0, 0, 1, 1 }, {} };
    static const Coverage unknown;
    coverage = image->opaque ? &opaque : &unknown;
    // The key is a bare address, which a new image may get after an old one is freed. The weak
    // pointer tells them apart: if it has expired, the texture shows the old picture and is given
    // up.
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
        // The change is measured from the scale last rasterised, so a slow zoom adds up. From 2.0
        // to 2.03 is about 1.5 percent and keeps the texture; 2.05 is about 2.4 percent and makes
        // a new one.
        if (sameBox && e.revision == box.revision() && std::abs(e.scale - pixelsPerUnit) / pixelsPerUnit < 0.02) {
            e.used = true;
            return e.texture;
        }
        // Recycled before the new text is made, so that reuse can refill this very texture if the
        // size is unchanged.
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

// Runs after every frame, unlike the pruning of texts, so an image that is hidden for one frame
// has to be uploaded again.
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

// Judges by the flags of the current frame alone: a text that happens not to be drawn in that
// frame goes, and is rasterised again when next shown.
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

// Call it before the frame is presented, as the back buffer is undefined afterwards. The null
// rectangle reads the whole viewport, so width and height must match it.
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
            // Rows are stepped by pitch, which may be larger than width * 4.
            for (int x = 0; x < width; ++x)
                px[y * surface->pitch + x * 4 + 3] = 255;
        }
        ok = IMG_SavePNG(surface, path.c_str()) == 0;
    }
    SDL_FreeSurface(surface);
    return ok;
}

}
