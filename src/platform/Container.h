#pragma once

#include "platform/DisplayObject.h"
#include "platform/Graphics.h"

#include <vector>

namespace platform {

// Children are ordered: index 0 is drawn first, the last child is on top.
class Container : public DisplayObject {
public:
    ~Container() override;

    // Adding a child that has another parent moves it; adding it again here moves it to the top.
    void addChild(DisplayObjectPtr child);
    void addChildAt(DisplayObjectPtr child, size_t index);
    void removeChild(DisplayObject const* child);
    DisplayObjectPtr removeChildAt(size_t index);
    void removeAllChildren();
    bool contains(DisplayObject const* child) const;
    size_t numChildren() const { return m_children.size(); }
    DisplayObjectPtr const& childAt(size_t index) const { return m_children.at(index); }
    int childIndex(DisplayObject const* child) const;
    void setChildIndex(DisplayObject const* child, size_t index);
    // First direct child of that name, or null.
    DisplayObjectPtr childByName(std::string const& name) const;
    template<typename T>
    std::shared_ptr<T> child(std::string const& name) const
    {
        return std::dynamic_pointer_cast<T>(childByName(name));
    }
    std::vector<DisplayObjectPtr> const& children() const { return m_children; }

    // Whether touches may target the children; when false the container is the target itself.
    bool touchChildren() const { return m_touchChildren; }
    void setTouchChildren(bool e) { m_touchChildren = e; }

    // The drawing may be changed through the mutable reference, so taking it marks the stage.
    Graphics& graphics();
    Graphics const& graphics() const { return m_graphics; }

    Rect contentBounds() const override;
    DisplayObject* hitTest(Point stagePoint) override;

protected:
    void notifyAddedToStage() override;
    void notifyRemovedFromStage() override;

private:
    void detach(size_t index);
    std::vector<DisplayObjectPtr> m_children;
    Graphics m_graphics;
    bool m_touchChildren = true;
};

using ContainerPtr = std::shared_ptr<Container>;

// A plain drawing of filled rectangles.
class Shape : public DisplayObject {
public:
    // The drawing may be changed through the mutable reference, so taking it marks the stage.
    Graphics& graphics();
    Graphics const& graphics() const { return m_graphics; }
    Rect contentBounds() const override { return m_graphics.bounds(); }
    DisplayObject* hitTest(Point stagePoint) override;

private:
    Graphics m_graphics;
};

}
