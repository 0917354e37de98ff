/*
 * Runs the StatsEndpointTest cases on the SQLite backend and names them after it.
 */
#include "StatsEndpointTest.h"

namespace talvani::server::test {

INSTANTIATE_TEST_SUITE_P(Sqlite, StatsEndpointTest, ::testing::Values(Backend::Sqlite),
                         [](const auto& paramInfo) { return backendName(paramInfo.param); });

}  // namespace talvani::server::test
