#pragma once

#include "platform/ArtLibrary.h"
#include "platform/Clip.h"

namespace talvani {

// A language button: frame 1 the name alone, frame 2 the name and the machine-translation note,
// which fills itself by its own name when the frame shows.
class ClassButLanguageName : public platform::Clip {
public:
    explicit ClassButLanguageName(platform::SymbolDef const& def);
};

}
