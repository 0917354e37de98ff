// The program: the launcher with its splash, which loads and shows the main module.
#include "launcher/Preloader2.h"
#include "platform/host/Program.h"
#include "state/GlobalVarContainer.h"

int main(int argc, char** argv)
{
    return platform::runProgram(argc, argv, "talvani", [](platform::Runtime& rt, platform::Options const&) {
        talvani::GlobalVarContainer::ApplyDeploymentSettings();
        rt.stage().setFrameRate(60);
        rt.stage().addChild(talvani::Preloader2::Create(talvani::Preloader2::InstallDirModule()));
    });
}
