#include "music/ClassMusicLoad.h"

#include "shell/GlobalVarContainer.h"

namespace talvani {

ClassMusicLoad::ClassMusicLoad() = default;

void ClassMusicLoad::Destroy()
{
    GlobalVarContainer::CleanDisplayObject(this);
}

}
