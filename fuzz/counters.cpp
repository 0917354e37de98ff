// The two open-counter files, read and written back at a start.
#include "rating/ClassGeneral.h"
#include "state/GlobalVarContainer.h"
#include "support/FuzzInput.h"
#include "support/FuzzRuntime.h"

using talvani::GlobalVarContainer;
using G = GlobalVarContainer;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    auto& f = fuzzing::FuzzRuntime::get();
    fuzzing::FuzzInput in(data, size, 2);
    for (auto [index, name] : { std::pair { 0, G::RatingFileName }, std::pair { 1, G::OpenedAppTimesFile } }) {
        if (in.has(index))
            f.writeStorage(name, in.part(index));
        else
            f.removeStorage(name);
    }
    talvani::ClassGeneral general;
    general.WriteTimesOpen();
    // What was written back is read the same way at the next start.
    auto again = f.rt().files().readText(platform::Area::Storage, G::RatingFileName);
    if (!again)
        __builtin_trap();
    return 0;
}
