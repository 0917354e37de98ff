#include "shell/main.h"

namespace talvani {

void RegisterArtClasses() { }

}
