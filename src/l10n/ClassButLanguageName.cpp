/*
 * Looks up the note's text box only when the frame script runs and has GlobalVarContainer fill it.
 */
#include "l10n/ClassButLanguageName.h"

#include "state/GlobalVarContainer.h"

namespace talvani {

ClassButLanguageName::ClassButLanguageName(platform::SymbolDef const& def)
    : Clip(def)
{
    addFrameScript(2, [this] {
        auto box = std::dynamic_pointer_cast<platform::TextBox>(timelineChild("NotHumans"));
        GlobalVarContainer::ProcessTextBox(box.get());
    });
}

}
