#pragma once

#include "platform/Container.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct SymbolDef;

// Placement of a timeline child on one frame.
struct FrameState {
    bool present = false;
    // The placement, applied only where the child is animated; otherwise code may move it freely.
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool animated = false;
};

// A symbol instance with numbered frames from 1. Timeline children are created once with the
// instance, so references to them stay valid; a frame attaches the children it shows and
// detaches the others. Children added in code are not managed by the timeline.
class Clip : public Container {
public:
    Clip();
    explicit Clip(SymbolDef const& def);

    std::string const& className() const override { return m_className; }

    int totalFrames() const { return m_totalFrames; }
    int currentFrame() const { return m_currentFrame; }
    bool isPlaying() const { return m_playing; }

    // Frame numbers outside 1..totalFrames are clamped.
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    void play() { m_playing = m_totalFrames > 1; }
    void stop() { m_playing = false; }

    // A frame step runs when its frame shows. For the first frame of a new clip it runs at the
    // first frame tick while the clip is on the stage, so the creator can size and place it first.
    void addFrameScript(int frame, std::function<void()> step);

    // Called once per frame tick by the runtime for clips on the stage.
    void tick();
    // The first frame's step has not run yet.
    bool firstFramePending() const { return m_firstFramePending; }

    // Timeline child by name across all frames, attached or not.
    DisplayObjectPtr timelineChild(std::string const& name) const;

private:
    struct TimelineChild {
        DisplayObjectPtr object;
        std::vector<FrameState> states;
    };
    void showFrame(int frame, bool runScript);

    std::string m_className;
    int m_totalFrames = 1;
    int m_currentFrame = 1;
    bool m_playing = false;
    bool m_firstFramePending = true;
    std::vector<TimelineChild> m_timeline;
    std::map<int, std::function<void()>> m_frameScripts;
};

using ClipPtr = std::shared_ptr<Clip>;

}
