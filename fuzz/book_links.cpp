// A book's 0links.txt: the page count is read from the file in the book folder.
#include "reader/ClassBook.h"
#include "support/FuzzRuntime.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    auto& f = fuzzing::FuzzRuntime::get();
    f.writeInstall("Books/Fuzzed/0links.txt", std::string_view(reinterpret_cast<char const*>(data), size));
    talvani::ClassBook book("Fuzzed");
    int pages = book.GetNumOfImages();
    if (pages < 0)
        __builtin_trap();
    return 0;
}
