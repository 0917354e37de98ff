/*
 * Creates a uniquely named directory under /tmp and removes it with everything in it on
 * destruction.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace talvani::server::test {

TempDir::TempDir() {
    std::string pattern = "/tmp/talvani-server-test.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace talvani::server::test
