#pragma once

#include "platform/ArtLibrary.h"
#include "platform/Clip.h"

namespace talvani {

// A label clip of the rating panel: its one text box fills itself with the catalogue text of the
// box's own name when the clip first shows.
class ClassRatingLabel : public platform::Clip {
public:
    explicit ClassRatingLabel(platform::SymbolDef const& def);

private:
    void fill();
};

}
