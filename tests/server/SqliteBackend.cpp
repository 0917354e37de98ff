#include "StatsEndpointTest.h"

namespace talvani::server::test {

INSTANTIATE_TEST_SUITE_P(Sqlite, StatsEndpointTest, ::testing::Values(Backend::Sqlite),
                         [](const auto& info) { return backendName(info.param); });

}  // namespace talvani::server::test
