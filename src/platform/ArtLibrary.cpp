/*
 * Turns the XML artwork library into symbol definitions and makes clips from them by name. Parsing
 * goes from symbol to child to key frames, and every child ends up with one ready state per frame,
 * so no tween has to be worked out later. Helpers report bad input by throwing LibraryError, which
 * load catches, and a failed load leaves the earlier symbols in place. Classes linked to symbols
 * sit in a registry shared by all libraries, while picture data comes from a separate text list
 * and is kept apart from the symbols.
 */
#include "platform/ArtLibrary.h"

#include "platform/Files.h"
#include "platform/Log.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>

namespace platform {

namespace {

// The map is built on first use, so a class may register itself from a static initialiser in
// another source file without depending on initialisation order.
std::map<std::string, ArtLibrary::Factory>& registry()
{
    static std::map<std::string, ArtLibrary::Factory> factories;
    return factories;
}

// Thrown inside the parser only; load() turns it into a log line and a false result.
struct LibraryError {
    std::string message;
};

// An absent attribute gives the fallback, but one that is there must be a finite number from end
// to end: "12px", "" and "nan" all throw. As NaN can't come from the file, placement can use it as
// the mark for "not given".
double number(pugi::xml_node node, char const* name, double fallback)
{
    auto attr = node.attribute(name);
    if (!attr)
        return fallback;
    char const* text = attr.value();
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value))
        throw LibraryError { std::string("Bad number ") + name + "=\"" + text + "\"" };
    return value;
}

// The words are matched exactly, so "True" is an error and not a silent fallback.
bool flag(pugi::xml_node node, char const* name, bool fallback)
{
    auto attr = node.attribute(name);
    if (!attr)
        return fallback;
    std::string v = attr.value();
    if (v == "true" || v == "1" || v == "yes")
        return true;
    if (v == "false" || v == "0" || v == "no")
        return false;
    throw LibraryError { std::string("Bad flag ") + name + "=\"" + v + "\"" };
}

uint32_t colour(pugi::xml_node node, uint32_t fallback)
{
    auto attr = node.attribute("color");
    if (!attr)
        return fallback;
    std::string v = attr.value();
    // Just the form "#RRGGBB" is taken: "#FF8000" gives 0xFF8000, while the short form "#F80"
    // fails on its length.
    if (v.size() == 7 && v[0] == '#') {
        char* end = nullptr;
        unsigned long rgb = std::strtoul(v.c_str() + 1, &end, 16);
        if (*end == '\0')
            return static_cast<uint32_t>(rgb);
    }
    throw LibraryError { "Bad color \"" + v + "\"" };
}

// "1", "2-6", "1,3-4"; an absent list means every frame.
std::vector<bool> presence(pugi::xml_node node, int frames)
{
    auto attr = node.attribute("frames");
    if (!attr)
        return std::vector<bool>(static_cast<size_t>(frames), true);
    // With 5 frames, "1,3-4" gives true, false, true, true, false. Overlapping ranges do no harm,
    // as they set the same entries again.
    std::vector<bool> present(static_cast<size_t>(frames), false);
    std::string list = attr.value();
    size_t pos = 0;
    // The test is <= so that the empty part after a trailing comma is still looked at and
    // rejected; an empty list fails in the same way.
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        std::string part = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        char* end = nullptr;
        long first = std::strtol(part.c_str(), &end, 10);
        long last = first;
        // For "2-6" the first strtol stops at the dash and the second reads on after it, leaving
        // end at the close of the part. Anything left over there makes the list invalid.
        if (*end == '-')
            last = std::strtol(end + 1, &end, 10);
        if (part.empty() || *end != '\0' || first < 1 || last < first || last > frames)
            throw LibraryError { "Bad frame list \"" + list + "\"" };
        for (long f = first; f <= last; ++f)
            present[static_cast<size_t>(f - 1)] = true;
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    return present;
}

struct Placement {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
};

// Whatever the node leaves out is taken from base, which lets a key frame state just what changes.
Placement placement(pugi::xml_node node, Placement base)
{
    Placement p = base;
    p.x = number(node, "x", base.x);
    p.y = number(node, "y", base.y);
    double uniform = number(node, "scale", std::nan(""));
    if (!std::isnan(uniform)) {
        p.scaleX = uniform;
        p.scaleY = uniform;
    }
    // The axis attributes are read after the uniform one and win over it: scale="2" with
    // scaleX="3" gives 3 across and 2 down.
    p.scaleX = number(node, "scaleX", p.scaleX);
    p.scaleY = number(node, "scaleY", p.scaleY);
    p.rotation = number(node, "rotation", base.rotation);
    p.alpha = number(node, "alpha", base.alpha);
    return p;
}

enum class Ease { Linear, Sine, In, Out };

Ease easeOf(pugi::xml_node key)
{
    std::string e = key.attribute("ease").as_string("linear");
    if (e == "linear")
        return Ease::Linear;
    if (e == "sine")
        return Ease::Sine;
    if (e == "in")
        return Ease::In;
    if (e == "out")
        return Ease::Out;
    throw LibraryError { "Bad ease \"" + e + "\"" };
}

// Maps tween progress from 0..1 onto 0..1, with both ends fixed. Halfway, Sine and Linear give
// 0.5, In gives 0.25 and Out gives 0.75.
double eased(Ease ease, double t)
{
    switch (ease) {
    case Ease::Sine:
        return 0.5 - 0.5 * std::cos(std::numbers::pi * t);
    case Ease::In:
        return t * t;
    case Ease::Out:
        return 1 - (1 - t) * (1 - t);
    case Ease::Linear:
        break;
    }
    return t;
}

struct Key {
    int frame;
    Placement at;
    // The ease of the tween that leaves this key.
    Ease ease;
};

Placement between(Placement const& a, Placement const& b, double t)
{
    // Rotation is mixed as a plain number, not along the shorter way round: halfway from 350 to 10
    // is 180.
    auto mix = [t](double u, double v) { return u + (v - u) * t; };
    return { mix(a.x, b.x), mix(a.y, b.y), mix(a.scaleX, b.scaleX), mix(a.scaleY, b.scaleY), mix(a.rotation, b.rotation),
        mix(a.alpha, b.alpha) };
}

// Needs at least one key, with frames strictly rising; parseChild checks the order, which also
// keeps the division below from having a zero divisor. Frames before the first key or after the
// last hold that key's placement. With linear keys at frame 1 (x 0) and frame 5 (x 100), frame 2
// has t = 0.25 and x = 25.
Placement sample(std::vector<Key> const& keys, int frame)
{
    if (frame <= keys.front().frame)
        return keys.front().at;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        auto const& a = keys[i];
        auto const& b = keys[i + 1];
        if (frame < b.frame) {
            double t = double(frame - a.frame) / double(b.frame - a.frame);
            return between(a.at, b.at, eased(a.ease, t));
        }
    }
    return keys.back().at;
}

// The child turns and scales about its pivot, so the position moves to keep the pivot in place.
FrameState stateOf(Placement p, double pivotX, double pivotY)
{
    Matrix m = Matrix::compose(0, 0, p.scaleX, p.scaleY, p.rotation);
    Point turned = m.apply({ pivotX, pivotY });
    FrameState s;
    s.present = true;
    s.animated = true;
    // With x 5, pivot x 10 and scale 2, no rotation, the pivot lands at 20, so the position
    // becomes 5 + 10 - 20 = -5. The pivot then shows at -5 + 20 = 15, the same place as unscaled.
    s.x = p.x + pivotX - turned.x;
    s.y = p.y + pivotY - turned.y;
    s.scaleX = p.scaleX;
    s.scaleY = p.scaleY;
    s.rotation = p.rotation;
    s.alpha = p.alpha;
    return s;
}

// An unknown element gives nullopt instead of throwing, because the caller can name the symbol in
// its message.
std::optional<ChildDef::Kind> kindOf(std::string const& element)
{
    if (element == "instance")
        return ChildDef::Kind::Instance;
    if (element == "picture")
        return ChildDef::Kind::Picture;
    if (element == "text")
        return ChildDef::Kind::Text;
    if (element == "rect")
        return ChildDef::Kind::Rect;
    return std::nullopt;
}

std::string alignOf(pugi::xml_node node)
{
    std::string a = node.attribute("align").as_string("left");
    // Start-aligned boxes follow the paragraph direction, which the text fitting sets.
    if (a == "start")
        return "left";
    if (a == "left" || a == "center" || a == "right")
        return a;
    throw LibraryError { "Bad align \"" + a + "\"" };
}

// Reads the attributes common to all kinds, then those of its own kind, and last works out the
// state for each frame. The element's own placement serves a child without keys directly, and
// otherwise is the starting point for the first key.
ChildDef parseChild(pugi::xml_node node, ChildDef::Kind kind, int frames)
{
    ChildDef c;
    c.kind = kind;
    c.name = node.attribute("name").as_string();
    Placement base = placement(node, {});
    c.x = base.x;
    c.y = base.y;
    c.scaleX = base.scaleX;
    c.scaleY = base.scaleY;
    c.rotation = base.rotation;
    c.alpha = base.alpha;
    c.width = number(node, "w", 0);
    c.height = number(node, "h", 0);
    c.touch = flag(node, "touch", true);

    switch (kind) {
    case ChildDef::Kind::Instance:
        c.symbol = node.attribute("symbol").as_string();
        if (c.symbol.empty())
            throw LibraryError { "Instance " + c.name + " names no symbol" };
        break;
    case ChildDef::Kind::Picture:
        c.src = node.attribute("src").as_string();
        // The source is a file name in the art folder: nothing that climbs out of it.
        if (c.src.empty() || c.src.find("..") != std::string::npos || c.src.front() == '/')
            throw LibraryError { "Bad picture source \"" + c.src + "\"" };
        break;
    case ChildDef::Kind::Text:
        c.color = colour(node, 0x000000);
        c.fontSize = number(node, "size", 12);
        c.align = alignOf(node);
        c.wrap = flag(node, "wrap", false);
        c.multiline = flag(node, "multiline", false);
        c.lineHeightIsSize = std::string(node.attribute("lineHeight").as_string()) == "size";
        c.embed = flag(node, "embed", true);
        c.font = node.attribute("font").as_string("Droid Sans Fallback");
        c.placeholder = node.attribute("placeholder").as_string();
        break;
    case ChildDef::Kind::Rect:
        c.color = colour(node, 0x000000);
        break;
    }

    std::vector<Key> keys;
    Placement previous = base;
    for (auto key : node.children("key")) {
        // A missing or non-numeric frame reads as 0 and so fails the range check below.
        int frame = key.attribute("frame").as_int(0);
        if (frame < 1 || frame > frames)
            throw LibraryError { "Key frame " + std::to_string(frame) + " of " + c.name + " outside 1.." + std::to_string(frames) };
        if (!keys.empty() && frame <= keys.back().frame)
            throw LibraryError { "Keys of " + c.name + " are not in frame order" };
        // Keys build on one another: an x given at the first key stays in force at later keys
        // until one of them gives a new x.
        previous = placement(key, previous);
        keys.push_back({ frame, previous, easeOf(key) });
    }
    double pivotX = number(node, "pivotX", 0);
    double pivotY = number(node, "pivotY", 0);

    auto present = presence(node, frames);
    c.frames.resize(static_cast<size_t>(frames));
    for (int f = 1; f <= frames; ++f) {
        auto& state = c.frames[static_cast<size_t>(f - 1)];
        if (!keys.empty())
            state = stateOf(sample(keys, f), pivotX, pivotY);
        else
            state
                = { .present = true, .x = c.x, .y = c.y, .scaleX = c.scaleX, .scaleY = c.scaleY, .rotation = c.rotation, .alpha = c.alpha };
        // This must follow the assignment above, since both branches mark the frame as present. A
        // hidden frame still gets its placement.
        state.present = present[static_cast<size_t>(f - 1)];
    }
    return c;
}

SymbolDef parseSymbol(pugi::xml_node node)
{
    SymbolDef def;
    def.name = node.attribute("name").as_string();
    if (def.name.empty())
        throw LibraryError { "A symbol without a name" };
    // The frame count has to be settled before the children are read, because it sizes their
    // per-frame lists and bounds their key frames. Without the attribute a symbol has one frame.
    def.frames = node.attribute("frames").as_int(1);
    if (def.frames < 1)
        throw LibraryError { "Symbol " + def.name + " has no frames" };
    for (auto child : node.children()) {
        // Stray text between elements is skipped, whereas an unknown element fails the whole
        // library.
        if (child.type() != pugi::node_element)
            continue;
        auto kind = kindOf(child.name());
        if (!kind)
            throw LibraryError { "Unknown element <" + std::string(child.name()) + "> in " + def.name };
        def.children.push_back(parseChild(child, *kind, def.frames));
    }
    return def;
}

}

bool ArtLibrary::load(std::string const& xmlText)
{
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(xmlText.data(), xmlText.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        log(std::string("Art library unreadable: ") + parsed.description() + " at " + std::to_string(parsed.offset));
        return false;
    }
    auto root = doc.child("library");
    if (!root) {
        log("Art library has no <library>");
        return false;
    }
    // Symbols are gathered in a local map and moved into the member only once all checks have
    // passed.
    std::map<std::string, SymbolDef> symbols;
    try {
        for (auto node : root.children("symbol")) {
            auto def = parseSymbol(node);
            // The name is copied out because def is moved from in the next statement, while the
            // error message still needs it.
            std::string name = def.name;
            if (!symbols.emplace(name, std::move(def)).second)
                throw LibraryError { "Symbol " + name + " is defined twice" };
        }
        // References are checked after all symbols are read, so a symbol may use one defined
        // further down.
        for (auto const& [name, def] : symbols) {
            for (auto const& child : def.children) {
                if (child.kind == ChildDef::Kind::Instance && !symbols.contains(child.symbol))
                    throw LibraryError { "Symbol " + name + " uses unknown symbol " + child.symbol };
            }
        }
    } catch (LibraryError const& e) {
        log("Art library: " + e.message);
        return false;
    }
    m_symbols = std::move(symbols);
    return true;
}

// The pointer refers into the map and stays valid until a later successful load replaces the
// symbols.
SymbolDef const* ArtLibrary::find(std::string const& name) const
{
    auto it = m_symbols.find(name);
    return it == m_symbols.end() ? nullptr : &it->second;
}

std::vector<std::string> ArtLibrary::names() const
{
    std::vector<std::string> out;
    out.reserve(m_symbols.size());
    for (auto const& [name, def] : m_symbols)
        out.push_back(name);
    return out;
}

ClipPtr ArtLibrary::create(std::string const& name) const
{
    SymbolDef const* def = find(name);
    SymbolDef missing;
    if (!def) {
        log("Unknown symbol " + name);
        missing.name = name;
        def = &missing;
    }
    // A linked class is made even without artwork, so code that expects its type still gets it.
    auto& factories = registry();
    // An empty factory counts as unregistered, as calling an empty std::function would throw.
    if (auto it = factories.find(name); it != factories.end() && it->second)
        return it->second(*def);
    return std::make_shared<Clip>(*def);
}

void ArtLibrary::registerClass(std::string const& name, Factory factory)
{
    // Registering a name again replaces its earlier factory.
    registry()[name] = std::move(factory);
}

bool ArtLibrary::loadInstalled(Files const& files)
{
    // The picture list is optional: without it, pictures take the default PictureInfo. A missing
    // library, however, is a failure.
    if (auto list = files.readText(Area::Install, "art/pictures.txt"))
        loadPictureList(*list);
    auto library = files.readText(Area::Install, "art/library.xml");
    if (!library) {
        log("Missing art/library.xml");
        return false;
    }
    return load(*library);
}

void ArtLibrary::loadPictureList(std::string const& text)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, opacity;
        double w = 0, h = 0, x = 0, y = 0, dw = 0, dh = 0;
        // The sizes must be positive because the first two are divisors below. A bad line is
        // logged and skipped, and the rest of the list still counts.
        if (!(fields >> name >> w >> h >> x >> y >> dw >> dh >> opacity) || w <= 0 || h <= 0 || dw <= 0 || dh <= 0) {
            log("Bad picture list line: " + line);
            continue;
        }
        // A line "a.png 200 100 20 10 100 50 opaque" becomes x 0.1, y 0.1, width 0.5 and height
        // 0.5, opaque. Any other last word means not opaque. Entries are added to those already
        // held, and a repeated name takes the later values.
        m_pictures[name] = { x / w, y / h, dw / w, dh / h, opacity == "opaque" };
    }
}

PictureInfo ArtLibrary::picture(std::string const& src) const
{
    auto it = m_pictures.find(src);
    return it == m_pictures.end() ? PictureInfo {} : it->second;
}

std::vector<std::string> ArtLibrary::picturesOf(std::vector<std::string> const& symbols) const
{
    std::vector<std::string> out;
    std::set<std::string> seenSymbols, seenPictures;
    // The list serves as a stack taken from the back, so it is filled in reverse to handle the
    // first requested symbol first.
    std::vector<std::string> todo(symbols.rbegin(), symbols.rend());
    while (!todo.empty()) {
        std::string name = std::move(todo.back());
        todo.pop_back();
        // A symbol reached by several routes is expanded once, which also ends the walk if symbols
        // contain each other.
        if (!seenSymbols.insert(name).second)
            continue;
        SymbolDef const* def = find(name);
        if (!def)
            continue;
        for (auto const& child : def->children) {
            if (child.kind == ChildDef::Kind::Picture && seenPictures.insert(child.src).second)
                out.push_back("art/" + child.src);
            else if (child.kind == ChildDef::Kind::Instance)
                todo.push_back(child.symbol);
        }
    }
    return out;
}

void ArtLibrary::prefetch(std::vector<std::string> const& symbols) const
{
    // Without a prefetcher the request is dropped and the symbols are not walked.
    if (m_prefetcher)
        m_prefetcher(picturesOf(symbols));
}

}
