#include "StatsEndpointTest.h"

namespace talvani::server::test {

INSTANTIATE_TEST_SUITE_P(Postgres, StatsEndpointTest, ::testing::Values(Backend::Postgres),
                         [](const auto& info) { return backendName(info.param); });

}  // namespace talvani::server::test
