// The book roller: the controller's wrap-around row of book previews.
#include "shell/main.h"

namespace talvani {

void main::InitRoller() { }
void main::UpdateTitleAllTitles() { }

}
