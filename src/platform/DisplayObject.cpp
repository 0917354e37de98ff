/*
 * Holds the placement, visibility and parent link that display objects share, and turns them into
 * matrices, bounds and stage lookups by walking up the parents. Setters for what is drawn compare
 * first and mark the stage only on a change. The mark travels up through markStage, where a hidden
 * ancestor stops it, and it has no effect while the topmost parent is not a stage.
 */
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
    // Static, because the caller gets a reference that must outlive this call.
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

void DisplayObject::setX(double x)
{
    if (x == m_x)
        return;
    m_x = x;
    invalidate();
}

void DisplayObject::setY(double y)
{
    if (y == m_y)
        return;
    m_y = y;
    invalidate();
}

void DisplayObject::setPosition(double x, double y)
{
    if (x == m_x && y == m_y)
        return;
    m_x = x;
    m_y = y;
    invalidate();
}

void DisplayObject::setScaleX(double s)
{
    if (s == m_scaleX)
        return;
    m_scaleX = s;
    invalidate();
}

void DisplayObject::setScaleY(double s)
{
    if (s == m_scaleY)
        return;
    m_scaleY = s;
    invalidate();
}

void DisplayObject::setScale(double s)
{
    if (s == m_scaleX && s == m_scaleY)
        return;
    m_scaleX = s;
    m_scaleY = s;
    invalidate();
}

void DisplayObject::setRotation(double degrees)
{
    if (degrees == m_rotation)
        return;
    m_rotation = degrees;
    invalidate();
}

void DisplayObject::setAlpha(double a)
{
    if (a == m_alpha)
        return;
    m_alpha = a;
    invalidate();
}

void DisplayObject::setVisible(bool v)
{
    if (v == m_visible)
        return;
    m_visible = v;
    // Not invalidate(): after hiding, m_visible is already false and that call would leave the
    // object on screen.
    markStage();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask)
{
    if (mask == m_mask)
        return;
    m_mask = std::move(mask);
    invalidate();
}

void DisplayObject::invalidate()
{
    // What happens inside a hidden object changes nothing on screen.
    if (m_visible)
        markStage();
}

void DisplayObject::markStage()
{
    Motion motion = m_motion;
    DisplayObject* top = this;
    while (top->m_parent) {
        top = top->m_parent;
        if (!top->m_visible)
            return;
        // One ambient ancestor is enough to make the change ambient, whatever the object's own
        // setting.
        if (top->m_motion == Motion::Ambient)
            motion = Motion::Ambient;
    }
    if (Stage* stage = top->asStage())
        stage->markDirty(motion);
}

bool DisplayObject::covered() const
{
    Stage* s = stage();
    return s && s->covers(*this);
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
    // Empty content has no size to scale from, so the scale stays.
    if (natural <= 0)
        return;
    // Content 200 wide set to 50 gives scale 0.25. Rotation is left out of the sum, so width() of
    // a turned object can differ from w.
    setScaleX(w / natural);
}

void DisplayObject::setHeight(double h)
{
    double natural = contentBounds().height;
    if (natural <= 0)
        return;
    setScaleY(h / natural);
}

void DisplayObject::scaleToWidth(double w)
{
    setWidth(w);
    // Copies the factor, so any earlier difference between the two scales is lost.
    setScaleY(m_scaleX);
}

void DisplayObject::scaleToHeight(double h)
{
    setHeight(h);
    setScaleX(m_scaleY);
}

void DisplayObject::centreAt(double x, double y)
{
    Rect b = boundsInParent();
    // Shifts by the distance between centres: bounds from 10, 40 wide, have their centre at 30, so
    // a target of 100 adds 70 to m_x.
    setPosition(m_x + x - (b.x + b.width / 2), m_y + y - (b.y + b.height / 2));
}

Matrix DisplayObject::stageMatrix() const
{
    Matrix m = localMatrix();
    // Each parent's matrix goes on the left, so a point passes through the object first and the
    // topmost parent last.
    for (auto* p = m_parent; p; p = p->m_parent)
        m = p->localMatrix() * m;
    return m;
}

Stage* DisplayObject::stage() const
{
    auto* top = const_cast<DisplayObject*>(this);
    while (top->m_parent)
        top = top->m_parent;
    return top->asStage();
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
