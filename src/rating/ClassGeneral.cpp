#include "rating/ClassGeneral.h"

#include "shell/GlobalVarContainer.h"

namespace talvani {

ClassGeneral::ClassGeneral() = default;

void ClassGeneral::Destroy()
{
    GlobalVarContainer::CleanDisplayObject(this);
}

}
