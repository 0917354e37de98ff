#pragma once

#include "platform/Geometry.h"
#include "platform/Image.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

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
    Renderer(SDL_Renderer* renderer, Files const& files);
    ~Renderer();
    Renderer(Renderer const&) = delete;
    Renderer& operator=(Renderer const&) = delete;

    void draw(Stage& stage);
    // Reads back what the last draw produced and writes it as a PNG; false on failure.
    bool savePng(std::string const& path, int width, int height);

private:
    struct Clip {
        bool active = false;
        Rect rect;
    };
    void drawObject(DisplayObject& object, Matrix const& parent, double alpha, Clip clip);
    void drawFills(Graphics const& graphics, Matrix const& m, double alpha);
    void drawTexture(SDL_Texture* texture, Rect const& local, Matrix const& m, double alpha);
    void applyClip(Clip const& clip);
    // An artwork picture at a quarter more pixels than it needs on screen, so pictures drawn
    // for large tablets do not fill a phone's memory; it is loaded again larger when it grows.
    SDL_Texture* artTexture(std::string const& path, double screenWidth, double screenHeight);
    SDL_Texture* imageTexture(ImagePtr const& image);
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
    Files const& m_files;
    struct ArtEntry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool full = false;
        bool missing = false;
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
