// The autosave's write: the player's store saving the rows a busy second of play changes (40
// fragment texts, 5 integers, 5 floats of 500 entries) against bare SQLite writing the same rows
// to a file of the same schema and settings (write-ahead log, normal sync, one transaction, its
// statements prepared once), the two in turns, each on its own file in the same folder.
//   BM_Save  save_ms, sqlite_ms (medians), save_ratio, allocs_per_save and sqlite_allocs_per_save
//            (heap allocations of each side's save, SQLite's own included), slow_saves and
//            sqlite_slow_saves (saves above 4 ms, checkpoints of the log included: the store's
//            own run on its thread between saves, as between the game's autosaves)
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

#include "engine/core/CountingAllocator.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Times the same save done two ways, through KeyValueStore and through a small direct SQLite
// writer. BM_Save fills both databases with 500 rows, then in each round gives both the same 50
// keys and values and times one save after the other, swapping which goes first. The store
// receives its values before its clock starts, whereas Bare binds and writes its rows inside the
// timed part. main installs the counting memory functions before SQLite is first used, and each
// side's allocations are read as differences of one shared counter.
constexpr int TEXTS = 400, INTS = 50, FLOATS = 50;
constexpr int CHANGED_TEXTS = 40, CHANGED_NUMBERS = 5;

// SQLite's allocations, counted with the program's.
void* CountedMalloc(int n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // The extra 8 bytes hold the requested size for CountedSize. A request for 100 bytes takes 108
    // and hands out the address 8 bytes in, which keeps the 8-byte alignment SQLite requires.
    auto* p = static_cast<sqlite3_int64*>(std::malloc(static_cast<size_t>(n) + 8));
    if (!p) return nullptr;
    p[0] = n;
    return p + 1;
}
void CountedFree(void* p) {
    if (p) std::free(static_cast<sqlite3_int64*>(p) - 1);
}
void* CountedRealloc(void* p, int n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (!p) return CountedMalloc(n);
    auto* q = static_cast<sqlite3_int64*>(std::realloc(static_cast<sqlite3_int64*>(p) - 1, static_cast<size_t>(n) + 8));
    // A failed realloc leaves the old block and its header untouched, so SQLite can go on using p.
    if (!q) return nullptr;
    q[0] = n;
    return q + 1;
}
int CountedSize(void* p) { return p ? static_cast<int>((static_cast<sqlite3_int64*>(p) - 1)[0]) : 0; }
// Rounds up to a multiple of 8: 13 becomes 16, and 16 stays 16.
int Roundup(int n) { return (n + 7) & ~7; }
// Nothing needs setting up, but SQLite does not start unless this returns SQLITE_OK.
int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

std::string TextKey(int i) { return "Fragment_35_" + std::to_string(i / 20) + "_" + std::to_string(i % 20); }
std::string IntKey(int i) { return "Counter_" + std::to_string(i); }
std::string FloatKey(int i) { return "Volume_" + std::to_string(i); }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

struct Bare {
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    explicit Bare(const fs::path& file) {
        sqlite3_open(file.c_str(), &db);
        Exec(db, "PRAGMA journal_mode=WAL");
        Exec(db, "PRAGMA synchronous=NORMAL");
        // Must run before the insert is prepared, because SQLite looks up the table when it
        // compiles the statement.
        Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
        // A key already present is updated in place, so the rounds keep the table at 500 rows.
        sqlite3_prepare_v2(db,
                           "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, &put, nullptr);
        sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
        sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    }
    ~Bare() {
        // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones.
        sqlite3_finalize(put);
        sqlite3_finalize(begin);
        sqlite3_finalize(commit);
        sqlite3_close(db);
    }
    // Callers pass kind 0 for integers, 1 for floats and 2 for texts. A non-null text is bound
    // whatever the kind, and number is then ignored.
    void Put(const std::string& key, int kind, const std::string* text, double number) {
        // SQLITE_STATIC makes SQLite read the caller's bytes without copying them, so key and text
        // must stay alive until Run has stepped the statement.
        sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(put, 2, kind);
        if (text)
            sqlite3_bind_text(put, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        else if (kind == 0)
            sqlite3_bind_int(put, 3, static_cast<int>(number));
        else
            sqlite3_bind_double(put, 3, number);
        Run(put);
    }
    // These statements return no rows, so one step completes each. The reset is needed before new
    // values can be bound.
    static void Run(sqlite3_stmt* stmt) {
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_Save(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("sw_bench_store_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<std::string> texts, ints, floats;
    for (int i = 0; i < TEXTS; ++i) texts.push_back(TextKey(i));
    for (int i = 0; i < INTS; ++i) ints.push_back(IntKey(i));
    for (int i = 0; i < FLOATS; ++i) floats.push_back(FloatKey(i));
    const std::vector<std::string> values = {"AAAAAAAAAAAAAAAA", "AQAAAAAAAAAAAAAA"};
    {
        // The enclosing block closes both databases before the folder is removed.
        engine::KeyValueStore store;
        if (!store.Open(folder / "prefs.db")) {
            state.SkipWithError("the store did not open");
            return;
        }
        Bare bare(folder / "bare.db");
        for (int i = 0; i < TEXTS; ++i) store.SetString(texts[static_cast<size_t>(i)], values[0]);
        for (int i = 0; i < INTS; ++i) store.SetInt(ints[static_cast<size_t>(i)], i);
        for (int i = 0; i < FLOATS; ++i) store.SetFloat(floats[static_cast<size_t>(i)], 0.5f);
        store.Save();
        // One transaction for all the rows; otherwise each Put would commit on its own.
        Exec(bare.db, "BEGIN IMMEDIATE");
        for (int i = 0; i < TEXTS; ++i) bare.Put(texts[static_cast<size_t>(i)], 2, &values[0], 0);
        for (int i = 0; i < INTS; ++i) bare.Put(ints[static_cast<size_t>(i)], 0, nullptr, i);
        for (int i = 0; i < FLOATS; ++i) bare.Put(floats[static_cast<size_t>(i)], 1, nullptr, 0.5);
        Exec(bare.db, "COMMIT");

        std::vector<double> ours, theirs;
        long long ourAllocations = 0, theirAllocations = 0;
        int slow = 0, bareSlow = 0, round = 0;
        auto saveOurs = [&] {
            const long long before = g_allocations.load();
            const auto t0 = Clock::now();
            store.Save();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            ourAllocations += g_allocations.load() - before;
            // Stored after the counter is read, so that the vector's growth is not charged to the
            // save.
            ours.push_back(ms);
            if (ms > 4.0) ++slow;
        };
        auto saveBare = [&](int first, const std::string& value, int number) {
            const long long before = g_allocations.load();
            const auto t0 = Clock::now();
            Bare::Run(bare.begin);
            for (int k = 0; k < CHANGED_TEXTS; ++k) bare.Put(texts[static_cast<size_t>((first + k) % TEXTS)], 2, &value, 0);
            for (int k = 0; k < CHANGED_NUMBERS; ++k) {
                bare.Put(ints[static_cast<size_t>((first + k) % INTS)], 0, nullptr, number);
                bare.Put(floats[static_cast<size_t>((first + k) % FLOATS)], 1, nullptr, number * 0.25);
            }
            // By default SQLite checkpoints inside the commit that takes its log past 1000 pages,
            // so now and then this one call carries that cost too.
            Bare::Run(bare.commit);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            theirAllocations += g_allocations.load() - before;
            theirs.push_back(ms);
            if (ms > 4.0) ++bareSlow;
        };
        for (auto _ : state) {
            // Each round moves on by 40 texts: round 3 starts at 120 and round 10 is back at 0.
            // The numbers wrap at 50, so round 3 writes entries 20 to 24.
            const int first = (round * CHANGED_TEXTS) % TEXTS;
            const std::string& value = values[static_cast<size_t>(round % 2)];
            const int number = round;
            // The time between two autosaves (a second or more in the game), in which the store's
            // checkpoint thread folds its log into the file: not part of either save.
            store.WaitForCheckpoint();
            // What the frame changed: not part of either save.
            for (int k = 0; k < CHANGED_TEXTS; ++k) store.SetString(texts[static_cast<size_t>((first + k) % TEXTS)], value);
            for (int k = 0; k < CHANGED_NUMBERS; ++k) {
                store.SetInt(ints[static_cast<size_t>((first + k) % INTS)], number);
                // Quarters of this size fit a float exactly, so both sides store the same value.
                store.SetFloat(floats[static_cast<size_t>((first + k) % FLOATS)], static_cast<float>(number * 0.25));
            }
            if (round++ % 2 == 0) {
                saveOurs();
                saveBare(first, value, number);
            } else {
                saveBare(first, value, number);
                saveOurs();
            }
        }
        const double o = Median(ours), b = Median(theirs);
        state.counters["save_ms"] = o;
        state.counters["sqlite_ms"] = b;
        state.counters["save_ratio"] = b > 0 ? o / b : 0;
        state.counters["allocs_per_save"] = static_cast<double>(ourAllocations) / static_cast<double>(ours.size());
        state.counters["sqlite_allocs_per_save"] = static_cast<double>(theirAllocations) / static_cast<double>(theirs.size());
        state.counters["slow_saves"] = slow;
        state.counters["sqlite_slow_saves"] = bareSlow;
    }
    fs::remove_all(folder);
}
// The fixed count spares the trial calls the library makes to choose one. Its printed time covers
// the whole round, with both saves and the wait, so compare the counters instead.
BENCHMARK(BM_Save)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    static const sqlite3_mem_methods counted = {CountedMalloc, CountedFree, CountedRealloc, CountedSize, Roundup, Init, Shutdown, nullptr};
    // Has to come before any database is opened: SQLite rejects this setting once it is
    // initialised.
    sqlite3_config(SQLITE_CONFIG_MALLOC, &counted);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
