#pragma once

#include "platform/Clip.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Files;

// One child of a symbol as the artwork library describes it.
struct ChildDef {
    enum class Kind { Instance, Picture, Text, Rect };
    Kind kind = Kind::Instance;
    std::string name;
    std::string symbol; // Instance: the nested symbol's name
    std::string src; // Picture: file under the install dir's art/ folder
    double x = 0, y = 0, width = 0, height = 0; // Picture, Text, Rect: design rectangle
    double scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    uint32_t color = 0xFFFFFF;
    // Text box design.
    double fontSize = 12;
    std::string align = "left"; // left, center, right
    bool wrap = false;
    bool multiline = false;
    bool lineHeightIsSize = false;
    bool embed = true;
    std::string font = "Droid Sans Fallback";
    std::string placeholder;
    bool touch = true;
    // Per frame (index 0 = frame 1): present and, where animated, the placement.
    std::vector<FrameState> frames;
};

struct SymbolDef {
    std::string name;
    int frames = 1;
    std::vector<ChildDef> children;
};

// What the build learnt of one picture file: the part of its design rectangle that holds the
// drawing (the file holds only that part) and whether every pixel is opaque.
struct PictureInfo {
    // Fractions of the design rectangle.
    double x = 0, y = 0, width = 1, height = 1;
    bool opaque = false;
};

// Symbols of art/library.xml, created by name. A symbol may be linked to a C++ class: creating it
// by name then creates that class, whose constructor receives the definition.
class ArtLibrary {
public:
    using Factory = std::function<ClipPtr(SymbolDef const&)>;

    // Reads the library; returns false (and logs why) when the file is missing or malformed.
    bool load(std::string const& xmlText);
    bool has(std::string const& name) const { return m_symbols.contains(name); }
    SymbolDef const* find(std::string const& name) const;
    std::vector<std::string> names() const;

    // Unknown names log "Unknown symbol NAME" and give an empty clip of that class name.
    ClipPtr create(std::string const& name) const;
    template<typename T>
    std::shared_ptr<T> create(std::string const& name) const
    {
        return std::dynamic_pointer_cast<T>(create(name));
    }

    static void registerClass(std::string const& name, Factory factory);

    // Reads art/library.xml and art/pictures.txt of the install dir; false (logged) without a library.
    bool loadInstalled(Files const& files);
    // Reads art/pictures.txt, the build's list of the picture files.
    void loadPictureList(std::string const& text);
    // A picture file as the list describes it; the whole rectangle, not opaque, when unlisted.
    PictureInfo picture(std::string const& src) const;
    // Every picture file that the symbols use, nested symbols included, as paths of the install dir.
    std::vector<std::string> picturesOf(std::vector<std::string> const& symbols) const;

    // Asks for the pictures of these symbols to be decoded ahead, on a worker, so that the first
    // frame that shows them does not wait for them. The program sets how.
    void prefetch(std::vector<std::string> const& symbols) const;
    void setPrefetcher(std::function<void(std::vector<std::string> const&)> prefetcher) { m_prefetcher = std::move(prefetcher); }

private:
    std::map<std::string, SymbolDef> m_symbols;
    std::map<std::string, PictureInfo> m_pictures;
    std::function<void(std::vector<std::string> const&)> m_prefetcher;
};

}
