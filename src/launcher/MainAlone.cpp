// Runs the main module without the launcher: the module then waits for its own first resize.
#include "platform/host/ModuleLoader.h"
#include "platform/host/Program.h"
#include "state/GlobalVarContainer.h"

int main(int argc, char** argv)
{
    return platform::runProgram(argc, argv, "talvani-main", [](platform::Runtime& rt, platform::Options const&) {
        talvani::GlobalVarContainer::ApplyDeploymentSettings();
        auto content = platform::loadModule(rt.files().path(platform::Area::Install, "Talvani1"));
        if (!content)
            return;
        rt.stage().setFrameRate(content->frameRate);
        rt.stage().addChild(content->root);
    });
}
