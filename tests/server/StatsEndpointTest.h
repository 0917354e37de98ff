#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/ServerProcess.h"
#include "support/TestStorage.h"

namespace talvani::server::test {

// Each test has its own storage and a server started on it.
class StatsEndpointTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TestStorage> storage_;
    std::unique_ptr<ServerProcess> server_;
};

}  // namespace talvani::server::test
