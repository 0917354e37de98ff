/*
 * Runs the StatsEndpointTest cases on the PostgreSQL backend and names them after it.
 */
#include "StatsEndpointTest.h"

namespace talvani::server::test {

INSTANTIATE_TEST_SUITE_P(Postgres, StatsEndpointTest, ::testing::Values(Backend::Postgres),
                         [](const auto& paramInfo) { return backendName(paramInfo.param); });

}  // namespace talvani::server::test
