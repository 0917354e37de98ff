#pragma once

#include "platform/Container.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

// The root of the display tree: the window, or the device's screen.
class Stage final : public Container {
public:
    Stage();

    // Current size of the stage in pixels.
    double stageWidth() const { return m_width; }
    double stageHeight() const { return m_height; }
    double fullScreenWidth() const { return m_fullWidth; }
    double fullScreenHeight() const { return m_fullHeight; }
    // The runtime reports a new size; the resize notice goes out to its listeners.
    void resize(double width, double height, double fullWidth, double fullHeight);
    Signal<> onResize;

    enum class Align { Center, TopLeft };
    enum class ScaleMode { ShowAll, NoScale };
    void setAlign(Align a) { m_align = a; }
    void setScaleMode(ScaleMode m) { m_scaleMode = m; }
    Align align() const { return m_align; }
    ScaleMode scaleMode() const { return m_scaleMode; }

    uint32_t color() const { return m_color; }
    void setColor(uint32_t rgb);

    // Whether anything on the stage changed since the last drawn frame.
    bool dirty() const { return m_dirty; }
    void markDirty(Motion motion = Motion::Prompt)
    {
        m_dirty = true;
        m_coverKnown = false;
        if (motion == Motion::Prompt)
            m_promptChange = true;
    }
    // Whether all that changed since the last drawn frame is ambient scenery.
    bool onlyAmbientChanged() const { return m_dirty && !m_promptChange; }
    void clearDirty()
    {
        m_dirty = false;
        m_promptChange = false;
    }

    // The topmost object whose opaque content covers the whole stage, as the child indices
    // from the stage down to it; empty when nothing covers the stage. Everything drawn before
    // it cannot be seen, so it is neither drawn nor animated.
    std::vector<size_t> const& coverPath();
    // Whether an object lies wholly below the cover.
    bool covers(DisplayObject const& object);
    double frameRate() const { return m_frameRate; }
    void setFrameRate(double fps) { m_frameRate = fps > 0 ? fps : m_frameRate; }

    double mouseX() const { return m_mouseX; }
    double mouseY() const { return m_mouseY; }
    void setPointer(double x, double y)
    {
        m_mouseX = x;
        m_mouseY = y;
    }

    // Application events by type name: delivered at once, in subscription order; an event
    // nobody listens to is lost. The runtime also sends "activate" and "deactivate" here.
    [[nodiscard]] Subscription subscribe(std::string const& type, std::function<void()> handler);
    void dispatch(std::string const& type);

    // Gesture-mode touch input: recorded only, the app uses single-pointer press and release.
    void setGestureInput(bool on) { m_gestureInput = on; }

    Rect contentBounds() const override { return { 0, 0, m_width, m_height }; }

protected:
    Stage* asStage() override { return this; }

private:
    double m_width = 0;
    double m_height = 0;
    double m_fullWidth = 0;
    double m_fullHeight = 0;
    Align m_align = Align::Center;
    ScaleMode m_scaleMode = ScaleMode::ShowAll;
    uint32_t m_color = 0xFFFFFF;
    double m_frameRate = 24;
    double m_mouseX = 0;
    double m_mouseY = 0;
    bool m_gestureInput = false;
    bool m_dirty = true;
    bool m_promptChange = true;
    bool m_coverKnown = false;
    std::vector<size_t> m_coverPath;
    std::map<std::string, std::unique_ptr<Signal<>>> m_events;
};

}
