/*
 * Works out which child hides the whole stage by itself, so that what lies below it can be
 * skipped, and holds the stage's size, color and named events. coverPath() searches the tree from
 * the top down and keeps its answer as child indices until markDirty() drops it, so a change to
 * the tree that never reaches markDirty() would leave a stale cover. covers() builds the same kind
 * of path for an object and compares the two.
 */
#include "platform/Stage.h"

#include "platform/Bitmap.h"

#include <algorithm>

namespace platform {

namespace {

bool axisAligned(Matrix const& m)
{
    // Under rotation or skew the bounds of a mapped rectangle can contain the stage while its
    // corners stay bare, so only moving and positive scaling count.
    return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
}

bool fillsCover(Graphics const& graphics, Matrix const& m, Rect const& stage)
{
    if (!axisAligned(m))
        return false;
    // One fill has to cover the stage alone. Two halves side by side are not added up, which may
    // miss a cover but never hides something visible.
    for (auto const& fill : graphics.fills()) {
        if (fill.alpha >= 1 && m.mapRect(fill.rect).containsRect(stage))
            return true;
    }
    return false;
}

bool coversStage(DisplayObject const& object, Matrix const& m, Rect const& stage)
{
    if (auto const* bitmap = dynamic_cast<Bitmap const*>(&object))
        return bitmap->opaque() && axisAligned(m) && m.mapRect(bitmap->contentBounds()).containsRect(stage);
    if (auto const* shape = dynamic_cast<Shape const*>(&object))
        return fillsCover(shape->graphics(), m, stage);
    return false;
}

// Searches from the top of the drawing order down; `path` ends at the cover when one is found.
bool findCover(Container const& container, Matrix const& m, Rect const& stage, std::vector<size_t>& path)
{
    auto const& children = container.children();
    for (size_t i = children.size(); i-- > 0;) {
        DisplayObject const& child = *children[i];
        // Translucent, hidden or clipped content cannot hide what lies below it.
        if (!child.visible() || child.alpha() < 1 || child.mask() || children[i] == container.mask())
            continue;
        Matrix cm = m * child.localMatrix();
        // The index goes on before the tests, so a match here or deeper leaves the full path in
        // place; a child that fails takes its index off again.
        path.push_back(i);
        if (coversStage(child, cm, stage))
            return true;
        if (auto const* inner = dynamic_cast<Container const*>(&child)) {
            if (findCover(*inner, cm, stage, path))
                return true;
            // Its own drawing lies below its children.
            if (fillsCover(inner->graphics(), cm, stage))
                return true;
        }
        path.pop_back();
    }
    return false;
}

}

Stage::Stage()
{
    setName("stage");
}

void Stage::resize(double width, double height, double fullWidth, double fullHeight)
{
    m_width = width;
    m_height = height;
    m_fullWidth = fullWidth;
    m_fullHeight = fullHeight;
    markDirty();
    // Emitted last, so listeners already read the new sizes. There is no check for an unchanged
    // size.
    onResize.emit();
}

void Stage::setColor(uint32_t rgb)
{
    if (rgb == m_color)
        return;
    m_color = rgb;
    markDirty();
}

std::vector<size_t> const& Stage::coverPath()
{
    if (m_coverKnown)
        return m_coverPath;
    // Set before the size check, so a stage without area keeps its empty answer too, until the
    // next markDirty().
    m_coverKnown = true;
    m_coverPath.clear();
    if (m_width <= 0 || m_height <= 0)
        return m_coverPath;
    findCover(*this, Matrix {}, { 0, 0, m_width, m_height }, m_coverPath);
    return m_coverPath;
}

bool Stage::covers(DisplayObject const& object)
{
    auto const& cover = coverPath();
    if (cover.empty())
        return false;
    std::vector<size_t> path;
    for (DisplayObject const* o = &object; o->parent(); o = o->parent())
        path.push_back(static_cast<size_t>(o->parent()->childIndex(o)));
    std::reverse(path.begin(), path.end());
    // The first differing index decides, since lower siblings are drawn first. With the cover at
    // {2, 1}, an object at {1, 5} is hidden (1 < 2) and one at {2, 3} is not (3 > 1).
    for (size_t k = 0; k < path.size() && k < cover.size(); ++k) {
        if (path[k] != cover[k])
            return path[k] < cover[k];
    }
    // The cover itself, what lies inside it, and what holds it are all seen.
    return false;
}

Subscription Stage::subscribe(std::string const& type, std::function<void()> handler)
{
    auto& signal = m_events[type];
    if (!signal)
        signal = std::make_unique<Signal<>>();
    return signal->subscribe(std::move(handler));
}

void Stage::dispatch(std::string const& type)
{
    auto it = m_events.find(type);
    if (it == m_events.end())
        return;
    it->second->emit();
}

}
