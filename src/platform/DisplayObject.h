#pragma once

#include "platform/Geometry.h"
#include "platform/Signal.h"

#include <memory>
#include <string>

namespace platform {

class Container;
class Stage;

struct TouchEvent {
    double stageX = 0;
    double stageY = 0;
    class DisplayObject* target = nullptr;
};

// Objects are shared because screens keep them alive while detached; the parent link does not own.
// How soon a change is drawn. Scenery that drifts on its own, and everything inside it, is drawn
// on every other frame: slow drift looks the same, and a screen where nothing else moves costs
// half as much to show. Everything else is drawn on the frame it changed in.
enum class Motion { Prompt, Ambient };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    DisplayObject(DisplayObject const&) = delete;
    DisplayObject& operator=(DisplayObject const&) = delete;
    virtual ~DisplayObject();

    std::string const& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    // The symbol an instance was created from; empty for objects made in code.
    virtual std::string const& className() const;

    double x() const { return m_x; }
    double y() const { return m_y; }
    void setX(double x);
    void setY(double y);
    void setPosition(double x, double y);
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    void setScaleX(double s);
    void setScaleY(double s);
    void setScale(double s);
    // Degrees, clockwise on screen.
    double rotation() const { return m_rotation; }
    void setRotation(double degrees);
    double alpha() const { return m_alpha; }
    void setAlpha(double a);
    bool visible() const { return m_visible; }
    void setVisible(bool v);
    Motion motion() const { return m_motion; }
    void setMotion(Motion motion) { m_motion = motion; }
    // Whether this object itself can be the target of a touch.
    bool touchEnabled() const { return m_touchEnabled; }
    void setTouchEnabled(bool e) { m_touchEnabled = e; }

    // Size in the parent's coordinates: the transformed bounds of the content.
    double width() const;
    double height() const;
    // Setting a size scales the object, keeping the other side as it is.
    void setWidth(double w);
    void setHeight(double h);

    // Uniform scaling: one side set, the other by the same factor.
    void scaleToWidth(double w);
    void scaleToHeight(double h);
    // Moves the object so that the centre of its bounds lies at a point of the parent.
    void centreAt(double x, double y);

    // Bounds of the content in the object's own coordinates.
    virtual Rect contentBounds() const = 0;
    Rect boundsInParent() const;
    Rect boundsOnStage() const;

    Matrix localMatrix() const { return Matrix::compose(m_x, m_y, m_scaleX, m_scaleY, m_rotation); }
    Matrix stageMatrix() const;
    Point localToGlobal(Point p) const { return stageMatrix().apply(p); }
    Point globalToLocal(Point p) const { return stageMatrix().inverted().apply(p); }

    Container* parent() const { return m_parent; }
    // The stage this object is attached to, or null while it is off the stage.
    Stage* stage() const;
    bool onStage() const { return stage() != nullptr; }

    // A rectangular mask: only the part inside the mask object's stage bounds is drawn.
    void setMask(std::shared_ptr<DisplayObject> mask);
    std::shared_ptr<DisplayObject> const& mask() const { return m_mask; }

    // Marks the stage this object is on as changed, so the next frame is drawn. Every setter
    // calls it when its value really changes; drawing code that changes in place calls it too.
    void invalidate();
    // Whether an opaque object higher up covers the whole stage, so this one cannot be seen:
    // its animation may sleep.
    bool covered() const;

    // The deepest touch target under a stage point, or null.
    virtual DisplayObject* hitTest(Point stagePoint);

    Signal<TouchEvent const&> onPress;
    Signal<TouchEvent const&> onRelease;
    Signal<TouchEvent const&> onReleaseOutside;
    Signal<> addedToStage;
    Signal<> removedFromStage;

protected:
    friend class Container;
    virtual Stage* asStage() { return nullptr; }
    virtual void notifyAddedToStage();
    virtual void notifyRemovedFromStage();

private:
    // Marks the stage unless a parent hides this object.
    void markStage();

    std::string m_name;
    double m_x = 0;
    double m_y = 0;
    double m_scaleX = 1;
    double m_scaleY = 1;
    double m_rotation = 0;
    double m_alpha = 1;
    bool m_visible = true;
    bool m_touchEnabled = true;
    Motion m_motion = Motion::Prompt;
    Container* m_parent = nullptr;
    std::shared_ptr<DisplayObject> m_mask;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}
