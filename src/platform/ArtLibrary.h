#pragma once

#include "platform/Clip.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One child of a symbol as the artwork library describes it.
struct ChildDef {
    enum class Kind { Instance, Picture, Text, Rect };
    Kind kind = Kind::Instance;
    std::string name;
    std::string symbol; // Instance: the nested symbol's name
    std::string src; // Picture: file under the install dir's art/ folder
    bool opaque = false; // Picture: every pixel opaque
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
    std::shared_ptr<T> create(std::string const& name) const { return std::dynamic_pointer_cast<T>(create(name)); }

    static void registerClass(std::string const& name, Factory factory);

private:
    std::map<std::string, SymbolDef> m_symbols;
};

}
