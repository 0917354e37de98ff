/*
 * Keeps an ordered list of children and holds the parent links in step with it, so that redraw
 * marks, coordinates and touches can travel through the tree. Adding and removing compare whether
 * the child was on a stage before and after, and signal only a real change, down the whole
 * subtree. Hit testing runs the list from its end, so the topmost object wins.
 */
#include "platform/Container.h"

#include <algorithm>

namespace platform {

// Children can outlive the container through other shared pointers, so their raw parent links are
// cleared here.
Container::~Container()
{
    for (auto& child : m_children)
        child->m_parent = nullptr;
}

void Container::addChild(DisplayObjectPtr child)
{
    if (!child)
        return;
    // Taking the child out first leaves one fewer: with 3 children already including it, the top
    // place is 2.
    size_t index = m_children.size();
    if (child->m_parent == this)
        --index;
    addChildAt(std::move(child), index);
}

void Container::addChildAt(DisplayObjectPtr child, size_t index)
{
    if (!child || child.get() == this)
        return;
    // The place it leaves and the place it takes both change on screen.
    child->invalidate();
    // Asked while the old parent link still holds; a move between two parents on the same stage
    // then signals nothing.
    bool wasOnStage = child->onStage();
    if (auto* old = child->m_parent) {
        auto it = std::find(old->m_children.begin(), old->m_children.end(), child);
        if (old == this) {
            // Moving within this container: no stage notices.
            m_children.erase(it);
            m_children.insert(m_children.begin() + static_cast<long>(std::min(index, m_children.size())), child);
            invalidate();
            return;
        }
        old->m_children.erase(it);
        child->m_parent = nullptr;
    }
    m_children.insert(m_children.begin() + static_cast<long>(std::min(index, m_children.size())), child);
    child->m_parent = this;
    invalidate();
    // Handlers run last, when list and parent link already agree.
    bool nowOnStage = onStage();
    if (nowOnStage && !wasOnStage)
        child->notifyAddedToStage();
    else if (!nowOnStage && wasOnStage)
        child->notifyRemovedFromStage();
}

void Container::detach(size_t index)
{
    // Held here because the list may own the last reference, and the child is still needed for its
    // signal.
    DisplayObjectPtr child = m_children[index];
    invalidate();
    bool wasOnStage = child->onStage();
    m_children.erase(m_children.begin() + static_cast<long>(index));
    child->m_parent = nullptr;
    if (wasOnStage)
        child->notifyRemovedFromStage();
}

void Container::removeChild(DisplayObject const* child)
{
    int index = childIndex(child);
    if (index >= 0)
        detach(static_cast<size_t>(index));
}

DisplayObjectPtr Container::removeChildAt(size_t index)
{
    if (index >= m_children.size())
        return nullptr;
    DisplayObjectPtr child = m_children[index];
    detach(index);
    return child;
}

void Container::removeAllChildren()
{
    while (!m_children.empty())
        detach(0);
}

bool Container::contains(DisplayObject const* child) const
{
    for (auto* p = child; p; p = p->parent()) {
        if (p == this)
            return true;
    }
    return false;
}

int Container::childIndex(DisplayObject const* child) const
{
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == child)
            return static_cast<int>(i);
    }
    return -1;
}

void Container::setChildIndex(DisplayObject const* child, size_t index)
{
    int from = childIndex(child);
    if (from < 0 || static_cast<size_t>(from) == index)
        return;
    // The index counts places after the removal: in A, B, C, moving A to 2 gives B, C, A. An index
    // past the end means the top.
    DisplayObjectPtr keep = m_children[static_cast<size_t>(from)];
    m_children.erase(m_children.begin() + from);
    m_children.insert(m_children.begin() + static_cast<long>(std::min(index, m_children.size())), keep);
    invalidate();
}

Graphics& Container::graphics()
{
    invalidate();
    return m_graphics;
}

DisplayObjectPtr Container::childByName(std::string const& name) const
{
    for (auto& child : m_children) {
        if (child->name() == name)
            return child;
    }
    return nullptr;
}

Rect Container::contentBounds() const
{
    Rect r = m_graphics.bounds();
    // Hidden children count towards the bounds too.
    for (auto& child : m_children)
        r = r.united(child->boundsInParent());
    return r;
}

DisplayObject* Container::hitTest(Point stagePoint)
{
    if (!visible())
        return nullptr;
    if (!m_touchChildren) {
        if (!touchEnabled())
            return nullptr;
        // Any content under the point makes the container itself the target.
        auto snapshot = m_children;
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
            if (!(*it)->visible())
                continue;
            // Here a child's whole bounding box counts, not its own hit test.
            if ((*it)->boundsOnStage().contains(stagePoint))
                return this;
        }
        return m_graphics.contains(globalToLocal(stagePoint)) ? this : nullptr;
    }
    // The container's own touchEnabled is not asked yet, so a disabled container still passes
    // touches to its children.
    auto snapshot = m_children;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if (auto* target = (*it)->hitTest(stagePoint))
            return target;
    }
    if (touchEnabled() && m_graphics.contains(globalToLocal(stagePoint)))
        return this;
    return nullptr;
}

void Container::notifyAddedToStage()
{
    DisplayObject::notifyAddedToStage();
    // Handlers may change the list, so a copy is walked, and the parent check passes over children
    // that one of them took away.
    auto snapshot = m_children;
    for (auto& child : snapshot) {
        if (child->parent() == this)
            child->notifyAddedToStage();
    }
}

void Container::notifyRemovedFromStage()
{
    DisplayObject::notifyRemovedFromStage();
    auto snapshot = m_children;
    for (auto& child : snapshot) {
        if (child->parent() == this)
            child->notifyRemovedFromStage();
    }
}

Graphics& Shape::graphics()
{
    invalidate();
    return m_graphics;
}

DisplayObject* Shape::hitTest(Point stagePoint)
{
    if (!visible() || !touchEnabled())
        return nullptr;
    return m_graphics.contains(globalToLocal(stagePoint)) ? this : nullptr;
}

}
