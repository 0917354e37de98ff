#pragma once

#include "platform/Geometry.h"
#include "platform/Image.h"
#include "platform/host/Occlusion.h"
#include "platform/host/Outline.h"

#include <SDL_render.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class ArtDecoder;
class Bitmap;
class DisplayObject;
class Files;
class Graphics;
class Stage;
class TextBox;

// Draws the display tree with SDL's GPU renderer. Opacity goes into vertex colours because
// SDL_RenderGeometry ignores texture alpha modulation.
class Renderer {
public:
    // Whether the parts of a picture that opaque pictures above it hide are drawn all the same
    // (the plain way, to compare with).
    enum class Overdraw { Avoided, Drawn };
    // Reads artwork through its own decoder, sized for the renderer's output.
    Renderer(SDL_Renderer* renderer, Files const& files, Overdraw overdraw = Overdraw::Avoided);
    // Reads artwork through a decoder that may have started before the renderer.
    Renderer(SDL_Renderer* renderer, ArtDecoder& decoder, Overdraw overdraw = Overdraw::Avoided);
    ~Renderer();
    Renderer(Renderer const&) = delete;
    Renderer& operator=(Renderer const&) = delete;

    void draw(Stage& stage);
    // Turns up to `max` pictures that were read ahead into textures, so that the frame that
    // first shows them does not have to; for the idle time between frames.
    void uploadAhead(size_t max);
    // Has each kind of draw the frames use done once, out of sight, so that the first frame
    // that needs it does not wait while the driver prepares it; once, for idle time.
    void warmUp();
    // Waits until the GPU has done all the work sent so far.
    void finish();
    // Reads back what the last draw produced and writes it as a PNG; false on failure.
    bool savePng(std::string const& path, int width, int height);

private:
    struct Clip {
        bool active = false;
        Rect rect;
    };
    // `hidden` leads from this object to the cover: the children below that path are not drawn.
    void drawObject(DisplayObject& object, Matrix const& parent, double alpha, Clip clip, std::span<size_t const> hidden);
    void drawFills(Graphics const& graphics, Matrix const& m, double alpha);
    enum class Blend { Blended, Opaque };
    // What is known of a picture's see-through parts, as shares of its size: its opaque middle,
    // and the outline of what is not wholly see-through (empty: the whole rectangle).
    struct Coverage {
        Rect opaquePart;
        std::vector<Point> outline;
    };
    // `cover`: the screen pixels this draw surely paints over with opaque colour.
    void drawTexture(SDL_Texture* texture, Rect const& local, Matrix const& m, double alpha, Blend blend, PixelRect cover,
        std::span<Point const> outline = {});
    PixelRect clipPixels(Clip const& clip) const;
    // An artwork picture, read once.
    SDL_Texture* artTexture(std::string const& path, Coverage const*& coverage);
    SDL_Texture* imageTexture(ImagePtr const& image, Coverage const*& coverage);
    static Coverage coverageOf(SDL_Surface& picture);
    // Pictures smaller than this hide too little to be worth looking through.
    static constexpr int MinCoverPixels = 64 * 64;

    // A frame is gathered as a list of quads first, so that the parts of each quad that opaque
    // quads above it paint over again are not drawn at all: on a software rasteriser the fill
    // is what a frame costs.
    struct Item {
        SDL_Texture* texture = nullptr;
        SDL_Vertex vertices[MostOutlineCorners];
        int vertexCount = 4;
        Blend blend = Blend::Blended;
        bool clipped = false;
        PixelRect clip;
        PixelRect bounds;
        PixelRect cover;
        std::vector<PixelRect> pieces;
        // The parts of it drawn without blending, where the picture is opaque.
        std::vector<PixelRect> opaquePieces;
    };
    void push(SDL_Texture* texture, std::span<SDL_Vertex const> v, Blend blend, PixelRect cover);
    void issueItems();
    void issue(Item const& item, Blend blend);
    bool m_warm = false;
    std::vector<Item> m_items;
    size_t m_itemCount = 0;
    std::vector<PixelRect> m_covers;
    std::vector<PixelRect> m_scratch;
    Clip m_clip;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    SDL_Texture* textTexture(TextBox const& box, double pixelsPerUnit);
    SDL_Texture* upload(Image const& image);
    void pruneCaches();
    // A decoded picture keeps its texture only while it is drawn, so a cache of pictures holds
    // one copy of each and not two.
    void dropUndrawnImages();
    // Textures of pictures and texts no longer drawn are refilled for the next one of the same
    // size: Mesa's llvmpipe never gives a deleted texture's memory back, and a GPU driver is
    // spared an allocation per page turn.
    void recycle(SDL_Texture* texture);
    SDL_Texture* reuse(Image const& image);
    static constexpr size_t MaxSpareTextures = 3;
    std::vector<SDL_Texture*> m_spare;

    SDL_Renderer* m_renderer;
    Overdraw m_overdraw;
    void (*m_glFinish)() = nullptr;
    std::unique_ptr<ArtDecoder> m_ownDecoder;
    ArtDecoder& m_decoder;
    struct ArtEntry {
        SDL_Texture* texture = nullptr;
        bool missing = false;
        Coverage coverage;
    };
    std::map<std::string, ArtEntry> m_art;
    struct ImageEntry {
        std::weak_ptr<Image const> image;
        SDL_Texture* texture;
        bool used;
    };
    std::map<Image const*, ImageEntry> m_images;
    struct TextEntry {
        std::weak_ptr<DisplayObject const> box;
        uint64_t revision;
        double scale;
        SDL_Texture* texture;
        bool used;
    };
    std::map<TextBox const*, TextEntry> m_texts;
    int m_frame = 0;
};

}
