#include "platform/DisplayObject.h"

#include "platform/Container.h"
#include "platform/Stage.h"

#include <atomic>

namespace platform {

std::atomic<long> g_liveDisplayObjects { 0 };

DisplayObject::DisplayObject()
{
    ++g_liveDisplayObjects;
}

DisplayObject::~DisplayObject()
{
    --g_liveDisplayObjects;
}

std::string const& DisplayObject::className() const
{
    static const std::string none;
    return none;
}

Rect DisplayObject::boundsInParent() const
{
    return localMatrix().mapRect(contentBounds());
}

Rect DisplayObject::boundsOnStage() const
{
    return stageMatrix().mapRect(contentBounds());
}

double DisplayObject::width() const
{
    return boundsInParent().width;
}

double DisplayObject::height() const
{
    return boundsInParent().height;
}

void DisplayObject::setWidth(double w)
{
    double natural = contentBounds().width;
    if (natural <= 0)
        return;
    m_scaleX = w / natural;
}

void DisplayObject::setHeight(double h)
{
    double natural = contentBounds().height;
    if (natural <= 0)
        return;
    m_scaleY = h / natural;
}

void DisplayObject::scaleToWidth(double w)
{
    setWidth(w);
    m_scaleY = m_scaleX;
}

void DisplayObject::scaleToHeight(double h)
{
    setHeight(h);
    m_scaleX = m_scaleY;
}

void DisplayObject::centreAt(double x, double y)
{
    Rect b = boundsInParent();
    m_x += x - (b.x + b.width / 2);
    m_y += y - (b.y + b.height / 2);
}

Matrix DisplayObject::stageMatrix() const
{
    Matrix m = localMatrix();
    for (auto* p = m_parent; p; p = p->m_parent)
        m = p->localMatrix() * m;
    return m;
}

Stage* DisplayObject::stage() const
{
    DisplayObject const* top = this;
    while (top->m_parent)
        top = top->m_parent;
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

DisplayObject* DisplayObject::hitTest(Point stagePoint)
{
    if (!m_visible || !m_touchEnabled)
        return nullptr;
    Point local = globalToLocal(stagePoint);
    return contentBounds().contains(local) ? this : nullptr;
}

void DisplayObject::notifyAddedToStage()
{
    addedToStage.emit();
}

void DisplayObject::notifyRemovedFromStage()
{
    removedFromStage.emit();
}

}
