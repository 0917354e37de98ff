/*
 * Hands each text box directly inside the clip to the shared text routine when its frame script
 * runs, skipping other children.
 */
#include "rating/ClassRatingLabel.h"

#include "platform/TextBox.h"
#include "state/GlobalVarContainer.h"

namespace talvani {

ClassRatingLabel::ClassRatingLabel(platform::SymbolDef const& def)
    : Clip(def)
{
    addFrameScript(1, [this] { fill(); });
}

void ClassRatingLabel::fill()
{
    for (auto const& child : children()) {
        if (auto* box = dynamic_cast<platform::TextBox*>(child.get()))
            GlobalVarContainer::ProcessTextBox(box);
    }
}

}
