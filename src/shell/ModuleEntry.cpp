// The main module's entry point: the launcher (or the program that runs the module alone)
// calls it once when the module file is loaded; it constructs the controller.
#include "platform/host/ModuleLoader.h"
#include "shell/main.h"

extern "C" __attribute__((visibility("default"))) void talvani_module_create(platform::ModuleContent* out)
{
    out->frameRate = talvani::main::FrameRate;
    out->root = talvani::main::Create();
}
