#include "reader/NeighbourPages.h"

#include "platform/Runtime.h"

namespace talvani {

namespace {

platform::ClipPtr createSymbol(std::string const& name)
{
    auto clip = platform::Runtime::get().art().create(name);
    clip->setName(name);
    clip->setTouchEnabled(false);
    clip->setTouchChildren(false);
    return clip;
}

}

NeighbourPages::NeighbourPages()
{
    setName("NeighbourPages");
    setTouchEnabled(false);
    setTouchChildren(false);
    for (auto& s : m_slots) {
        s.root = std::make_shared<platform::Container>();
        s.root->setTouchEnabled(false);
        addChild(s.root);
    }
    m_slots[0].root->setName("LeftPage");
    m_slots[1].root->setName("RightPage");
}

void NeighbourPages::setPage(Side side, int page, platform::ImagePtr const& picture, PictureFit const& fit)
{
    Slot& s = slot(side);
    s.page = page;
    bool const same = s.picture && s.picture->image() == picture;
    if (!same && s.picture) {
        s.root->removeChild(s.picture.get());
        s.picture.reset();
    }
    if (picture && !same) {
        s.picture = std::make_shared<platform::Bitmap>(picture);
        s.picture->setName("Page" + std::to_string(page));
        s.picture->setTouchEnabled(false);
        s.root->addChildAt(s.picture, 0);
    }
    if (s.picture) {
        s.picture->setWidth(fit.width);
        s.picture->setHeight(fit.height);
        s.picture->setPosition(fit.x, fit.y);
    }
    // A page's text never shows without its picture.
    bool const text = s.picture != nullptr && s.panel && s.panel->parent();
    if (s.panel)
        s.panel->setVisible(text);
    if (s.shadow)
        s.shadow->setVisible(text);
}

void NeighbourPages::showPanel(Slot& s)
{
    if (!s.panel) {
        s.panel = createSymbol("ClassTextLayout");
        s.shadow = createSymbol("ClassShadow");
        s.root->addChild(s.panel);
        s.root->addChild(s.shadow);
    }
    s.panel->setVisible(s.picture != nullptr);
    s.shadow->setVisible(s.picture != nullptr);
}

platform::ClipPtr const& NeighbourPages::panel(Side side)
{
    showPanel(slot(side));
    return slot(side).panel;
}

platform::ClipPtr const& NeighbourPages::shadow(Side side)
{
    showPanel(slot(side));
    return slot(side).shadow;
}

void NeighbourPages::place(double offset, double pageWidth)
{
    slot(Side::Left).root->setX(offset - pageWidth);
    slot(Side::Right).root->setX(offset + pageWidth);
}

}
