// Draws, for every language of the catalogue, its own name and its Yes, RateUs and PleaseWait
// texts in boxes of the app's design sizes, fitted the way the screens fit them, into one PNG.
//
//   text_sheet [out.png] [catalogue.xml] [fonts dir] [codes, comma separated: only these]

#include "platform/Log.h"
#include "platform/TextBox.h"
#include "platform/text/FontSet.h"
#include "platform/text/Layout.h"
#include "state/GlobalVarContainer.h"

#ifdef TEXT_SHEET_ENDONYMS
#include "l10n/Endonyms.h"
#endif

#include <SDL.h>
#include <SDL_image.h>
#include <pugixml.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using talvani::GlobalVarContainer;
using platform::TextBox;

// How a cell gets its text. ByName passes ProcessTextBox() the box alone, named after the key;
// GivenText passes the text along; None sets it without fitting.
enum class Fit { ByName, GivenText, None };

// Width and height are also pixels on the sheet, cut to whole numbers there; placeholder is how
// many x's the box holds before it is fitted.
struct BoxDesign {
    double width;
    double height;
    double size;
    size_t placeholder;
    platform::Wrap wrap;
};

const BoxDesign kNameBox { 284.95, 70.55, 36, 8, platform::Wrap::Words };
const BoxDesign kRateUsBox { 272.35, 59.4, 23, 28, platform::Wrap::Words };
const BoxDesign kWaitBox { 447.9, 70.55, 36, 15, platform::Wrap::Words };
const BoxDesign kCodeBox { 90, 70.55, 22, 5, platform::Wrap::None };

constexpr int kGap = 6;

// Sets the format before the text, and leaves the placeholder in so the fitting code is handed a
// box that is already filled: eight x's for kNameBox.
std::shared_ptr<TextBox> makeBox(BoxDesign const& d, std::string const& name)
{
    auto box = std::make_shared<TextBox>(d.width, d.height);
    box->setName(name);
    platform::TextFormat f;
    f.size = d.size;
    f.color = 0x1A1A1A;
    f.align = platform::TextAlign::Center;
    box->setDefaultTextFormat(f);
    box->setWrap(d.wrap);
    box->setMultiline(true);
    box->setVerticalAlign(platform::VerticalAlign::Middle);
    box->setText(std::string(d.placeholder, 'x'));
    return box;
}

// Straight-alpha "over" onto an opaque background.
void blit(SDL_Surface* sheet, platform::Image const& img, int x0, int y0, uint32_t background)
{
    auto* pixels = static_cast<uint8_t*>(sheet->pixels);
    // Pixels are blended against this colour rather than what the sheet holds, so the caller fills
    // the box with the same one first.
    uint8_t const bg[3] = { uint8_t(background >> 16), uint8_t(background >> 8), uint8_t(background) };
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            int sx = x0 + x;
            int sy = y0 + y;
            if (sx < 0 || sy < 0 || sx >= sheet->w || sy >= sheet->h)
                continue;
            uint8_t* d = pixels + sy * sheet->pitch + sx * 4;
            uint8_t const* s = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            unsigned a = s[3];
            // Integer blend: ink 26 at alpha 128 on white 255 gives (26 × 128 + 255 × 127) / 255 =
            // 140; alpha 0 gives the background, 255 the ink.
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((s[c] * a + bg[c] * (255 - a)) / 255);
            d[3] = 255;
        }
    }
}

void fillRect(SDL_Surface* sheet, int x, int y, int w, int h, uint32_t rgb)
{
    SDL_Rect r { x, y, w, h };
    SDL_FillRect(sheet, &r, SDL_MapRGBA(sheet->format, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255));
}

}

int main(int argc, char** argv)
{
    std::string const out = argc > 1 ? argv[1] : "text_sheet.png";
    std::string const cataloguePath = argc > 2 ? argv[2] : TEXT_SHEET_CATALOGUE;
    std::string const fonts = argc > 3 ? argv[3] : TEXT_SHEET_FONTS;
    // Commas at both ends let the search below match whole codes only: "iw,ar" becomes ",iw,ar,",
    // where ",a," isn't found. Being the fourth argument, it needs the first three given as well.
    std::string const only = argc > 4 ? "," + std::string(argv[4]) + "," : "";
    platform::text::FontSet::useDirectory(fonts);

    pugi::xml_document doc;
    if (!doc.load_file(cataloguePath.c_str(), pugi::parse_default, pugi::encoding_utf8)) {
        std::fprintf(stderr, "text_sheet: cannot read %s\n", cataloguePath.c_str());
        return 1;
    }
    std::vector<std::string> codes;
    for (auto lang : doc.child("main").child("Languages").children()) {
        std::string code = lang.name();
        if (!only.empty() && only.find("," + code + ",") == std::string::npos)
            continue;
        codes.push_back(code);
        // Fills the app's own static table, the one GetStringFromLang() reads.
        auto& table = GlobalVarContainer::LangCode_To_TextBoxDic[code];
        // An entry without a Translation attribute is stored as an empty text.
        for (auto key : lang.children())
            table[key.name()] = key.attribute("Translation").as_string();
        GlobalVarContainer::LangCode_To_LangName[code] = lang.attribute("Name").as_string();
    }

    int const rowHeight = static_cast<int>(kNameBox.height) + kGap;
    // Five boxes need six gaps, four between them and one at each end: 1380 + 36 = 1416.
    int const rowWidth = static_cast<int>(kCodeBox.width + 2 * kNameBox.width + kRateUsBox.width + kWaitBox.width) + 6 * kGap;
    // Rounds up, so the first column takes the odd language: 7 codes give 4 and 3.
    int const perColumn = static_cast<int>((codes.size() + 1) / 2);
    // RGBA32 puts the bytes in the order R, G, B, A on machines of either byte order, as blit()
    // writes them.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, rowWidth * 2 + kGap, perColumn * rowHeight + kGap, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) {
        std::fprintf(stderr, "text_sheet: %s\n", SDL_GetError());
        return 1;
    }
    fillRect(sheet, 0, 0, sheet->w, sheet->h, 0x808080);

    // Counts failed glyph tests and boxes without glyphs together; anything above zero makes the
    // exit code 2.
    int missing = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        std::string const& code = codes[i];
        // The lookups below read this static, so it must be set first; the flag after it is set
        // both ways, so that right-to-left doesn't carry over from Arabic to the next language.
        GlobalVarContainer::Language = code;
        GlobalVarContainer::LangRightToLeft = code == "iw" || code == "ar";
        std::string name = GlobalVarContainer::LangCode_To_LangName[code];
#ifdef TEXT_SHEET_ENDONYMS
        // Replaces the catalogue's Name where the table has an entry; other codes keep it.
        auto const& endonyms = talvani::EndonymTable();
        if (auto it = endonyms.find(code); it != endonyms.end())
            name = it->second;
#endif
        // The language chooser offers only languages whose Yes one embedded font covers whole.
        std::string const yes = GlobalVarContainer::GetStringFromLang("Yes");
        bool drawable = false;
        for (auto const& font : platform::text::EmbeddedFontNames())
            drawable = drawable || platform::text::HasGlyphs(font, yes);
        // A failure is reported and counted, but the row is still drawn.
        if (!drawable) {
            ++missing;
            std::fprintf(stderr, "text_sheet: %s fails the glyph test of \"%s\"\n", code.c_str(), yes.c_str());
        }
        struct Cell {
            BoxDesign design;
            std::string key;
            Fit fit;
            std::string text;
        };
        std::vector<Cell> cells = {
            { kCodeBox, "Code", Fit::None, code },
            { kNameBox, "TextBox", Fit::GivenText, name },
            { kNameBox, "TextBox", Fit::GivenText, GlobalVarContainer::GetStringFromLang("Yes") },
            { kRateUsBox, "RateUs", Fit::ByName, "" },
            { kWaitBox, "PleaseWait", Fit::GivenText, GlobalVarContainer::GetStringFromLang("PleaseWait") },
        };
        // With 7 codes, i = 5 lands in column 1, row 1: x = 1422 + 6, y = 76 + 6. perColumn is
        // zero only without codes, and then the loop doesn't run.
        int x = static_cast<int>(i / perColumn) * (rowWidth + kGap) + kGap;
        int const y = static_cast<int>(i % perColumn) * rowHeight + kGap;
        for (auto const& cell : cells) {
            auto box = makeBox(cell.design, cell.key);
            switch (cell.fit) {
            case Fit::ByName:
                GlobalVarContainer::ProcessTextBox(box.get());
                break;
            case Fit::GivenText:
                GlobalVarContainer::ProcessTextBoxManual(box.get(), cell.text, false);
                break;
            case Fit::None:
                box->setText(cell.text);
                break;
            }
            if (box->laidOut().glyphs().empty()) {
                ++missing;
                std::fprintf(stderr, "text_sheet: %s %s draws nothing\n", code.c_str(), cell.key.c_str());
            }
            uint32_t const background = cell.fit == Fit::None ? 0xD8D8D8 : 0xFFFFFF;
            fillRect(sheet, x, y, static_cast<int>(cell.design.width), static_cast<int>(cell.design.height), background);
            blit(sheet, *box->rasterize(1.0), x, y, background);
            x += static_cast<int>(cell.design.width) + kGap;
        }
    }
    int const rc = IMG_SavePNG(sheet, out.c_str());
    SDL_FreeSurface(sheet);
    if (rc != 0) {
        std::fprintf(stderr, "text_sheet: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("text_sheet: %zu languages into %s, %d empty boxes or failed glyph tests\n", codes.size(), out.c_str(), missing);
    // 0 when all went well, 2 when the sheet was written but something in it failed; 1 is kept for
    // a run that couldn't write it.
    return missing == 0 ? 0 : 2;
}
