#pragma once

#include "platform/Bitmap.h"
#include "platform/Clip.h"
#include "platform/Container.h"
#include "reader/PictureFit.h"

#include <array>

namespace talvani {

// The pages on either side of the one shown, where a swipe brings them in. Their pictures stay
// attached even while off the stage, so that the renderer keeps their textures ready; a page's
// text panel is laid out only when a swipe reveals it, and shows only over its own picture.
class NeighbourPages : public platform::Container {
public:
    enum class Side { Left, Right };

    NeighbourPages();

    // The page on that side (0 for none) and its picture, null while it is not decoded.
    void setPage(Side side, int page, platform::ImagePtr const& picture, PictureFit const& fit);
    int page(Side side) const { return slot(side).page; }
    bool hasPicture(Side side) const { return slot(side).picture != nullptr; }
    // That side's text panel and shadow strip, made on first use from the reader's artwork.
    platform::ClipPtr const& panel(Side side);
    platform::ClipPtr const& shadow(Side side);
    // The shown page is `offset` pixels to the right of its place; the neighbours follow it.
    void place(double offset, double pageWidth);

private:
    struct Slot {
        platform::ContainerPtr root;
        int page = 0;
        std::shared_ptr<platform::Bitmap> picture;
        platform::ClipPtr panel;
        platform::ClipPtr shadow;
    };
    Slot& slot(Side side) { return m_slots[side == Side::Left ? 0 : 1]; }
    Slot const& slot(Side side) const { return m_slots[side == Side::Left ? 0 : 1]; }
    void showPanel(Slot& s);

    std::array<Slot, 2> m_slots;
};

}
