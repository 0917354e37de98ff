// The statistics writer's cost per batch on SQLite: rows as children send them while reading
// (a new page of a known session most of the time), in batches of the size a load of 64
// connections gives. The figure that matters is the time per row.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <unistd.h>

#include "storage/PageViewTable.h"
#include "storage/SeenSessions.h"
#include "storage/SessionMemory.h"
#include "storage/SqliteDatabase.h"

namespace {

using namespace talvani::server;

class Children {
public:
    PageView next(std::int64_t nowMs) {
        auto& child = children_[next_++ % children_.size()];
        if (++child.page > child.last) {
            child.page = 1;
            child.book = books_[random_() % books_.size()];
            child.last = 8 + static_cast<int>(random_() % 5);
            if (random_() % 4 == 0) {
                child.session = static_cast<int>(random_() % 1'000'000);
            }
        }
        return PageView{nowMs, child.country, child.language, child.book, child.page, child.session,
                        child.page == child.last ? LastPage::Yes : LastPage::No};
    }

private:
    struct Child {
        int session;
        std::string country = "de";
        std::string language = "de";
        std::string book = "Magic_Box";
        int page = 0;
        int last = 10;
    };
    std::mt19937 random_{7};
    std::vector<std::string> books_{"Popo_and_the_rabbit", "Tim_is_going_to_Kindergarten", "Who_Is_Better",
                                    "Mini_Wants_To_Play", "Magic_Box", "The_Flying_Unicorns"};
    std::vector<Child> children_ = [this] {
        std::vector<Child> all;
        for (int i = 0; i < 200; ++i) {
            all.push_back(Child{static_cast<int>(random_() % 1'000'000)});
        }
        return all;
    }();
    std::size_t next_ = 0;
};

enum class Writer { Shared, Sole };

void insertBatches(benchmark::State& state, Writer writer) {
    const auto dir = std::filesystem::temp_directory_path() / ("talvani-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        SqliteDatabase database(dir / "stats.sqlite", writer == Writer::Sole ? Writers::One : Writers::Many);
        PageViewTable table(database);
        table.createSchema();
        SeenSessions seen;
        SessionMemory memory;
        Children children;
        const auto batch = static_cast<std::size_t>(state.range(0));
        const std::int64_t now = 1'760'000'000'000;
        std::vector<PageView> views(batch);
        for (auto _ : state) {
            for (auto& view : views) {
                view = children.next(now);
            }
            if (writer == Writer::Shared) {
                table.insert(views, &seen);
            } else if (!table.insert(views, memory)) {
                state.SkipWithError("the memory gave up");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(batch));
    }
    std::filesystem::remove_all(dir);
}
// Several servers on one database: the database's "seen" rows count each session once.
BENCHMARK_CAPTURE(insertBatches, shared, Writer::Shared)->Arg(1)->Arg(32)->Arg(256)->Unit(benchmark::kMicrosecond);
// One server on its SQLite file, which keeps the counted sessions in memory.
BENCHMARK_CAPTURE(insertBatches, sole, Writer::Sole)->Arg(1)->Arg(32)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
