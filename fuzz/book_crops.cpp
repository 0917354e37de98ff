// A book's p.txt: the crop allowances, for a page count given by the input's first part.
#include "reader/ClassBook.h"
#include "support/FuzzInput.h"
#include "support/FuzzRuntime.h"

#include <algorithm>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    auto& f = fuzzing::FuzzRuntime::get();
    fuzzing::FuzzInput in(data, size, 2);
    size_t pages = in.part(0).empty() ? 0 : static_cast<unsigned char>(in.part(0)[0]) % 64;
    f.writeInstall("Books/Fuzzed/p.txt", in.part(1));
    talvani::ClassBook book("Fuzzed");
    book.MaxPages = static_cast<int>(pages);
    book.CropUp.assign(pages, 0);
    book.CropDown.assign(pages, 0);
    book.LoadCropPercents();
    // The reader indexes both lists by page: they must stay the same length.
    if (book.CropUp.size() != book.CropDown.size() || book.CropUp.size() < pages)
        __builtin_trap();
    return 0;
}
