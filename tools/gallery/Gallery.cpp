// Draws every symbol of the art library, every frame, into one PNG sheet, with the app's own
// renderer headless. Long animations are sampled unless --all-frames is given, so the sheet stays
// readable; the label tells which frame a cell shows.

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/TextBox.h"
#include "platform/host/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/host/OffscreenWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int CellWidth = 240;
constexpr int CellHeight = 200;
constexpr int LabelHeight = 34;
// Eight cells of 240 make the sheet and the window 1920 pixels wide.
constexpr int Columns = 8;
constexpr int SampledFrames = 12;

// A frame of a symbol to draw; frames count from 1.
struct Cell {
    std::string symbol;
    int frame;
};

enum class Frames { Sampled, All };

std::vector<Cell> cellsOf(ArtLibrary const& art, Frames frames)
{
    std::vector<Cell> cells;
    for (auto const& name : art.names()) {
        int total = art.find(name)->frames;
        if (frames == Frames::All || total <= SampledFrames) {
            for (int f = 1; f <= total; ++f)
                cells.push_back({ name, f });
            continue;
        }
        // Spreads twelve samples evenly, the first and last frame included: 100 frames give 1, 10,
        // 19 and so on to 100. With more than twelve frames the step is above one, so no frame
        // comes twice; 13 frames skip only frame 12.
        for (int i = 0; i < SampledFrames; ++i)
            cells.push_back({ name, 1 + i * (total - 1) / (SampledFrames - 1) });
    }
    return cells;
}

// One cell: a light card, the symbol fitted into it, and its name with the frame below.
DisplayObjectPtr makeCell(ArtLibrary const& art, Cell const& cell, int column)
{
    auto box = std::make_shared<Container>();
    box->setPosition(column * CellWidth, 0);
    box->graphics().fillRect({ 4, 4, CellWidth - 8.0, CellHeight - 8.0 }, 0xD8E4EC);

    auto clip = art.create(cell.symbol);
    // Comes before contentBounds(), so the frame shown in this cell is the one measured.
    clip->gotoAndStop(cell.frame);
    Rect b = clip->contentBounds();
    // What the label and margins leave is 220 by 152.
    double roomW = CellWidth - 20.0, roomH = CellHeight - LabelHeight - 14.0;
    // Skips a frame with nothing to measure, which also keeps zero sizes out of the divisions.
    if (!b.empty()) {
        // The smaller ratio keeps the proportions and fits both ways: content of 440 by 152 gets
        // 0.5 and becomes 220 by 76. Content smaller than the room is enlarged.
        double s = std::min(roomW / b.width, roomH / b.height);
        clip->setScale(s);
        // Centres the scaled content in the room, in that example at y = 10 + 38. Subtracting b.x
        // and b.y times the scale makes up for content that doesn't begin at the clip's origin.
        clip->setPosition(10 + (roomW - b.width * s) / 2 - b.x * s, 10 + (roomH - b.height * s) / 2 - b.y * s);
    }
    box->addChild(clip);

    auto label = std::make_shared<TextBox>(CellWidth - 8.0, LabelHeight);
    TextFormat format;
    format.size = 13;
    format.color = 0x5B3A29;
    format.align = TextAlign::Center;
    format.font = "Noto Sans";
    label->setDefaultTextFormat(format);
    label->setWrap(Wrap::Words);
    label->setMultiline(true);
    label->setVerticalAlign(VerticalAlign::Middle);
    // A symbol of one frame shows its name alone; others get a suffix such as 3/12.
    label->setText(cell.symbol + (cell.frame > 1 || clip->totalFrames() > 1 ? " · " + std::to_string(cell.frame) + "/" + std::to_string(clip->totalFrames()) : ""));
    label->setPosition(4, CellHeight - LabelHeight - 4);
    box->addChild(label);
    return box;
}

}

int main(int argc, char** argv)
{
    std::string appDir = TALVANI_APP_DIR;
    std::string out = "gallery.png";
    Frames frames = Frames::Sampled;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option without its value falls through to the usage message.
        if (a == "--app" && i + 1 < argc)
            appDir = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--all-frames")
            frames = Frames::All;
        else {
            std::fprintf(stderr, "usage: %s [--app DIR] [--out FILE.png] [--all-frames]\n", argv[0]);
            return 2;
        }
    }

    int sheetW = CellWidth * Columns;
    platform::OffscreenWindow window(sheetW, CellHeight);
    SDL_Renderer* sdl = window.renderer();
    if (!sdl) {
        std::fprintf(stderr, "gallery: no renderer: %s\n", SDL_GetError());
        return 1;
    }

    auto tmp = std::filesystem::temp_directory_path().string();
    Services services;
    services.files = std::make_shared<Files>(appDir, tmp);
    Runtime runtime(std::move(services));
    if (!runtime.art().loadInstalled(runtime.files())) {
        std::fprintf(stderr, "gallery: no art library under %s/art\n", appDir.c_str());
        return 1;
    }
    Renderer renderer(sdl, runtime.files());
    auto& stage = runtime.stage();
    stage.resize(sheetW, CellHeight, sheetW, CellHeight);
    stage.setColor(0xFFFFFF);

    auto cells = cellsOf(runtime.art(), frames);
    // Rounds up: 17 cells take 3 rows, and the last one keeps seven blank places.
    int rows = static_cast<int>((cells.size() + Columns - 1) / Columns);
    // The read-back below writes straight into this surface, so both must name the same pixel
    // format.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, sheetW, rows * CellHeight, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!sheet) {
        std::fprintf(stderr, "gallery: sheet too large: %s\n", SDL_GetError());
        return 1;
    }
    // Row by row, so the window stays small whatever the number of symbols.
    for (int row = 0; row < rows; ++row) {
        // Clears the previous row, whose cells sit at the same positions.
        stage.removeAllChildren();
        for (int c = 0; c < Columns; ++c) {
            size_t i = static_cast<size_t>(row * Columns + c);
            if (i < cells.size())
                stage.addChild(makeCell(runtime.art(), cells[i], c));
        }
        renderer.draw(stage);
        // Pitch is the length of a sheet line in bytes; row 2 begins 400 lines down.
        auto* dst = static_cast<uint8_t*>(sheet->pixels) + static_cast<size_t>(row * CellHeight) * sheet->pitch;
        // Must come before SDL_RenderPresent(), after which the contents of the back buffer are
        // undefined.
        if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ABGR8888, dst, sheet->pitch) != 0) {
            std::fprintf(stderr, "gallery: read-back failed: %s\n", SDL_GetError());
            return 1;
        }
        SDL_RenderPresent(sdl);
    }
    stage.removeAllChildren();
    // Makes the sheet opaque, whatever alpha the read-back gave; the fourth byte is alpha in
    // ABGR8888 on little-endian machines.
    for (int y = 0; y < sheet->h; ++y) {
        auto* px = static_cast<uint8_t*>(sheet->pixels) + static_cast<size_t>(y) * sheet->pitch;
        for (int x = 0; x < sheet->w; ++x)
            px[x * 4 + 3] = 255;
    }
    bool ok = IMG_SavePNG(sheet, out.c_str()) == 0;
    SDL_FreeSurface(sheet);
    if (!ok) {
        std::fprintf(stderr, "gallery: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("gallery: %zu cells of %zu symbols in %s\n", cells.size(), runtime.art().names().size(), out.c_str());
    return 0;
}
