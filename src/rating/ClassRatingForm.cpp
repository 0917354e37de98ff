#include "rating/ClassRatingForm.h"

#include "shell/GlobalVarContainer.h"

namespace talvani {

ClassRatingForm::ClassRatingForm() = default;

void ClassRatingForm::Destroy()
{
    GlobalVarContainer::CleanDisplayObject(this);
}

}
