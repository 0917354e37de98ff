/*
 * Builds display objects from a symbol definition and steps them through numbered frames. The
 * constructor creates the timeline children once and fills out one state per frame; after that,
 * frame changes go through showFrame, which attaches, detaches, places and orders those children
 * and then runs the frame's step. tick drives playback and the delayed step of frame 1, and
 * m_firstFramePending, shared by the two, keeps that step from running twice at the start.
 */
#include "platform/Clip.h"

#include "platform/ArtLibrary.h"
#include "platform/Bitmap.h"
#include "platform/Runtime.h"
#include "platform/TextBox.h"

#include <algorithm>

namespace platform {

namespace {

TextAlign alignFrom(std::string const& a)
{
    if (a == "center")
        return TextAlign::Center;
    if (a == "right")
        return TextAlign::Right;
    return TextAlign::Left;
}

DisplayObjectPtr makeChild(ChildDef const& def)
{
    DisplayObjectPtr object;
    switch (def.kind) {
    case ChildDef::Kind::Instance:
        // Without a runtime there is no art library to ask, so an empty clip takes the instance's
        // place.
        object = Runtime::exists() ? Runtime::get().art().create(def.symbol) : std::make_shared<Clip>();
        break;
    case ChildDef::Kind::Picture: {
        PictureInfo info = Runtime::exists() ? Runtime::get().art().picture(def.src) : PictureInfo {};
        object = std::make_shared<Bitmap>("art/" + def.src, def.width, def.height, Rect { info.x, info.y, info.width, info.height },
            info.opaque ? Opacity::Opaque : Opacity::Transparent);
        break;
    }
    case ChildDef::Kind::Text: {
        auto box = std::make_shared<TextBox>(def.width, def.height);
        TextFormat format;
        format.size = def.fontSize;
        format.color = def.color;
        format.align = alignFrom(def.align);
        format.font = def.font;
        box->setDefaultTextFormat(format);
        box->setWrap(def.wrap ? Wrap::Words : Wrap::None);
        box->setMultiline(def.multiline);
        box->setLineHeight(def.lineHeightIsSize ? LineHeight::EqualsSize : LineHeight::Font);
        box->setEmbedFonts(def.embed);
        box->setVerticalAlign(VerticalAlign::Middle);
        box->setText(def.placeholder);
        object = box;
        break;
    }
    case ChildDef::Kind::Rect: {
        auto shape = std::make_shared<Shape>();
        shape->graphics().fillRect({ 0, 0, def.width, def.height }, def.color, 1);
        object = shape;
        break;
    }
    }
    object->setName(def.name);
    object->setTouchEnabled(def.touch);
    // Pictures, texts and rectangles carry their own offset; instances are placed by x and y too.
    object->setPosition(def.x, def.y);
    object->setScaleX(def.scaleX);
    object->setScaleY(def.scaleY);
    object->setRotation(def.rotation);
    object->setAlpha(def.alpha);
    return object;
}

}

Clip::Clip() = default;

Clip::Clip(SymbolDef const& def)
    : m_className(def.name)
    , m_totalFrames(std::max(1, def.frames))
{
    m_timeline.reserve(def.children.size());
    for (auto const& childDef : def.children) {
        TimelineChild child;
        child.object = makeChild(childDef);
        child.states = childDef.frames;
        // No states listed means the child shows on all frames, and with animated false its
        // placement from makeChild stays.
        if (child.states.empty())
            child.states.assign(static_cast<size_t>(m_totalFrames), FrameState { .present = true });
        // A short list holds its last state: 2 states in a 5-frame clip make frames 3 to 5 repeat
        // the second. A longer list is cut, so showFrame can index by frame without a check.
        child.states.resize(static_cast<size_t>(m_totalFrames), child.states.back());
        m_timeline.push_back(std::move(child));
    }
    // Attaches the children of frame 1 but leaves its step pending for tick or the first go-to.
    showFrame(1, false);
}

void Clip::gotoAndStop(int frame)
{
    m_playing = false;
    showFrame(frame, true);
}

void Clip::gotoAndPlay(int frame)
{
    // Set before the frame is shown, so a step that calls stop() has the last word. A one-frame
    // clip does not play.
    m_playing = m_totalFrames > 1;
    showFrame(frame, true);
}

void Clip::addFrameScript(int frame, std::function<void()> step)
{
    // Replaces an earlier step of the same frame. Nothing runs now, even if that frame is showing.
    m_frameScripts[frame] = std::move(step);
}

void Clip::tick()
{
    // This tick is spent on the first frame's step; advancing starts with the next one.
    if (m_firstFramePending) {
        m_firstFramePending = false;
        if (m_currentFrame == 1) {
            if (auto it = m_frameScripts.find(1); it != m_frameScripts.end()) {
                // The copy keeps the function alive if the step replaces its own entry through
                // addFrameScript.
                auto step = it->second;
                step();
            }
        }
        return;
    }
    if (!m_playing)
        return;
    int next = m_currentFrame >= m_totalFrames ? 1 : m_currentFrame + 1;
    showFrame(next, true);
}

DisplayObjectPtr Clip::timelineChild(std::string const& name) const
{
    for (auto const& child : m_timeline) {
        if (child.object->name() == name)
            return child.object;
    }
    return nullptr;
}

void Clip::showFrame(int frame, bool runScript)
{
    frame = std::clamp(frame, 1, m_totalFrames);
    bool changed = frame != m_currentFrame;
    m_currentFrame = frame;
    if (changed)
        invalidate();
    // Read before it is cleared: gotoAndStop(1) on a new clip changes no frame, yet must run the
    // step once, and tick then finds nothing pending.
    bool firstShowing = m_firstFramePending;
    if (runScript)
        m_firstFramePending = false;
    size_t index = static_cast<size_t>(frame - 1);
    // Present timeline children keep their layer order below the children added in code.
    size_t slot = 0;
    for (auto& child : m_timeline) {
        auto const& state = child.states[index];
        DisplayObject* object = child.object.get();
        if (!state.present) {
            // m_timeline still holds the object, so detaching does not destroy it.
            if (object->parent() == this)
                removeChild(object);
            continue;
        }
        if (state.animated) {
            object->setPosition(state.x, state.y);
            object->setScaleX(state.scaleX);
            object->setScaleY(state.scaleY);
            object->setRotation(state.rotation);
            object->setAlpha(state.alpha);
        }
        // slot counts only present children: with A, B, C and B absent, A goes to 0 and C to 1.
        if (object->parent() != this)
            addChildAt(child.object, slot);
        else if (static_cast<size_t>(childIndex(object)) != slot)
            setChildIndex(object, slot);
        ++slot;
    }
    // A go-to of the frame already shown does not run its step again.
    if (!runScript || (!changed && !firstShowing))
        return;
    if (auto it = m_frameScripts.find(frame); it != m_frameScripts.end()) {
        auto step = it->second;
        step();
    }
}

}
