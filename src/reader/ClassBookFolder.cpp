// Reading the book folder: texts, page count and crop allowances.
#include "reader/ClassBook.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <pugixml.hpp>
#include <string_view>

namespace talvani {

namespace {

using G = GlobalVarContainer;
using platform::Area;

// Far above what any real book holds (a page text of a few hundred bytes, all languages of a
// book in under 100 KB), and low enough that a damaged book cannot freeze the reader in layout.
constexpr size_t BookTextFileLimit = 4 * 1024 * 1024;
constexpr size_t PageTextLimit = 4 * 1024;
constexpr size_t SmallBookFileLimit = 64 * 1024;

constexpr double Unusable = std::numeric_limits<double>::quiet_NaN();

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A crop field: white space around it does not count, an empty field is 0, anything that is not
// a whole decimal number is NaN.
double cropNumber(std::string_view field)
{
    while (!field.empty() && isSpace(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && isSpace(field.back()))
        field.remove_suffix(1);
    if (field.empty())
        return 0;
    if (field.front() == '+')
        field.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
        return Unusable;
    return value;
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}

ClassBook::ClassBook(std::string name)
    : BookName(std::move(name))
    , m_swipe({
          .canTurn = [this](PageTurn turn) { return PageOf(turn) != 0; },
          .ready = [this](PageTurn turn) { return LoadedImages.contains(PageOf(turn)) || !IsDecoding(PageOf(turn)); },
          .reveal = [this](PageTurn turn) { RevealPage(turn); },
          .place = [this](double offset) { PlacePage(offset); },
          .turn = [this](PageTurn turn) { turn == PageTurn::Forward ? ButBookRight_mouseDown() : ButBookLeft_mouseDown(); },
      })
{
    BookLibPath = std::string("Books") + platform::Files::Separator + BookName + platform::Files::Separator;
}

ClassBook::~ClassBook() = default;

void ClassBook::LoadBook()
{
    BookLibPath = std::string("Books") + platform::Files::Separator + BookName + platform::Files::Separator;
    auto& files = platform::Runtime::get().files();
    std::string const xmlPath = BookLibPath + "0.xml";
    if (!files.exists(Area::Install, xmlPath))
        return;
    auto text = files.readText(Area::Install, xmlPath, BookTextFileLimit);
    if (!text)
        return;
    if (text->empty()) {
        platform::log("Empty book text " + xmlPath);
        return;
    }
    if (!LoadLang(*text))
        return;
    MaxPages = GetNumOfImages();
    CropUp.assign(static_cast<size_t>(MaxPages), 0);
    CropDown.assign(static_cast<size_t>(MaxPages), 0);
    LoadCropPercents();
    BuildScreen();
}

bool ClassBook::LoadLang(std::string const& XMLStr)
{
    LangCode_To_TextBoxDic.clear();
    pugi::xml_document doc;
    // The declaration names "Unicode"; the text is UTF-8 whatever it says.
    if (!doc.load_buffer(XMLStr.data(), XMLStr.size(), pugi::parse_default, pugi::encoding_utf8))
        return false;
    auto const& supported = G::LanguagesSupported;
    for (auto language : doc.document_element().child("Languages").children()) {
        if (language.type() != pugi::node_element)
            continue;
        std::string code = language.name();
        bool const offered = code == "en" || (supported && supported->contains(code));
        if (!offered)
            continue;
        StringTable table;
        for (auto line : language.children()) {
            if (line.type() != pugi::node_element)
                continue;
            std::string_view const translation = line.attribute("Translation").as_string();
            // Left out, the page falls back to its English text.
            if (translation.size() > PageTextLimit) {
                platform::log("Book text " + code + "/" + line.name() + " of " + BookName + " is longer than "
                    + std::to_string(PageTextLimit) + " bytes; it is left out");
                continue;
            }
            table[line.name()] = std::string(translation);
        }
        LangCode_To_TextBoxDic[code] = std::move(table);
    }
    return true;
}

int ClassBook::GetNumOfImages() const
{
    auto& files = platform::Runtime::get().files();
    std::string const path = BookLibPath + "0links.txt";
    if (!files.exists(Area::Install, path))
        return 0;
    auto text = files.readText(Area::Install, path, SmallBookFileLimit);
    if (!text)
        return 0;
    int count = 0;
    for (auto piece : split(*text, '\r')) {
        if (!piece.empty())
            ++count;
    }
    return count;
}

void ClassBook::LoadCropPercents()
{
    auto& files = platform::Runtime::get().files();
    std::string const path = BookLibPath + "p.txt";
    if (!files.exists(Area::Install, path))
        return;
    auto text = files.readText(Area::Install, path, SmallBookFileLimit);
    if (!text)
        return;
    size_t page = 1;
    for (auto line : split(*text, '\n')) {
        size_t const index = page - 1;
        ++page;
        if (line.empty())
            continue;
        auto fields = split(line, ',');
        if (fields.size() != 2)
            continue;
        // Lines beyond the page count still name their pages.
        if (CropUp.size() <= index) {
            CropUp.resize(index + 1, 0);
            CropDown.resize(index + 1, 0);
        }
        CropUp[index] = cropNumber(fields[0]);
        CropDown[index] = 100 - cropNumber(fields[1]);
        double const sum = CropUp[index] + CropDown[index];
        // A NaN sum compares false, so an unreadable line leaves the smallest crop alone.
        if (sum < SmallestCrop)
            SmallestCrop = sum;
    }
}

std::string ClassBook::GetStringFromLang(std::string const& StringKey) const
{
    return LookupWithFallback(LangCode_To_TextBoxDic, StringKey);
}

}
