// One stored change, three ways, in one run:
//  - KeyValueStore: SQLite WAL with synchronous=NORMAL (what the game uses);
//  - the same SQL change with synchronous=FULL (an fsync on every commit), for the durability trade;
//  - rewriting the whole save file and fsyncing it, as many engines' preference stores do.
//
// The trade: with WAL + NORMAL a commit is appended to the log and handed to the OS before
// set() returns, so a crash or kill of the game never loses it (the crash test kills a writer
// 200 times to show it); only a power cut or OS crash can drop the last commits since the
// previous checkpoint, and even then the file stays intact. FULL closes that window at the
// price of one disk flush per change.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 200;  // about what the game keeps

std::string scratch(const std::string& tag) {
    auto dir = fs::temp_directory_path() / ("zorv-bench-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::map<std::string, double> g_medianUs;

// Times every change on its own; reports the median and 99th percentile.
template <class Change>
void timeChanges(benchmark::State& state, const char* name, Change change) {
    std::vector<double> us;
    us.reserve(100000);
    int64_t i = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        change(++i);
        auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(us.begin(), us.end());
    double median = us[us.size() / 2];
    state.counters["median_us"] = median;
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    g_medianUs[name] = median;
}

void BM_KeyValueStoreSetInt(benchmark::State& state) {
    std::string dir = scratch("kv");
    {
        engine::KeyValueStore store(dir);
        for (int k = 0; k < kKeys; ++k) store.setString("key/" + std::to_string(k), "value " + std::to_string(k));
        timeChanges(state, "store", [&](int64_t i) {
            if (!store.setInt("coins", i)) state.SkipWithError("set failed");
        });
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_KeyValueStoreSetInt)->MinTime(2.0);

void BM_SqliteWalFullSyncSetInt(benchmark::State& state) {
    std::string dir = scratch("full");
    sqlite3* db = nullptr;
    sqlite3_open((dir + "/prefs.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &st, nullptr);
    timeChanges(state, "sqlite FULL", [&](int64_t i) {
        sqlite3_bind_text(st, 1, "coins", 5, SQLITE_STATIC);
        sqlite3_bind_int64(st, 2, i);
        if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError("step failed");
        sqlite3_reset(st);
    });
    sqlite3_finalize(st);
    sqlite3_close(db);
    fs::remove_all(dir);
}
BENCHMARK(BM_SqliteWalFullSyncSetInt)->MinTime(2.0);

void BM_RewriteWholeSaveFileAndFsync(benchmark::State& state) {
    std::string dir = scratch("file");
    std::map<std::string, std::string> values;
    for (int k = 0; k < kKeys; ++k) values["key/" + std::to_string(k)] = "value " + std::to_string(k);
    const std::string path = dir + "/prefs.txt";
    std::string text;
    timeChanges(state, "rewrite+fsync", [&](int64_t i) {
        values["coins"] = std::to_string(i);
        text.clear();
        for (auto& [k, v] : values) text += k + "=" + v + "\n";
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size()) || ::fsync(fd) != 0)
            state.SkipWithError("write failed");
        if (fd >= 0) ::close(fd);
    });
    fs::remove_all(dir);
}
BENCHMARK(BM_RewriteWholeSaveFileAndFsync)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto has = [](const char* n) { return g_medianUs.count(n) != 0; };
    if (has("store")) {
        std::printf("\nmedian per change: store %.2f us", g_medianUs["store"]);
        for (const char* other : {"sqlite FULL", "rewrite+fsync"})
            if (has(other))
                std::printf(", %s %.2f us (%.0fx the store)", other, g_medianUs[other],
                            g_medianUs[other] / g_medianUs["store"]);
        std::printf("\n");
    }
    return 0;
}
