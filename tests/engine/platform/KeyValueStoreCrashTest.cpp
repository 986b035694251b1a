#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "support/TempDir.h"

using engine::KeyValueStore;

namespace {

// The child: counts up, commits, then reports each committed value on the pipe.
[[noreturn]] void writeUntilKilled(const std::string& dir, int fd) {
    try {
        KeyValueStore s(dir);
        int64_t v = s.getInt("counter");
        for (;;) {
            ++v;
            if (!s.setInt("counter", v)) _exit(3);
            if (!s.setString("label", "value " + std::to_string(v))) _exit(3);
            if (::write(fd, &v, sizeof v) != sizeof v) _exit(4);
            if (v % 150 == 0) {
                s.setString("filler/" + std::to_string(v % 97), std::string(300, char('a' + v % 26)));
                s.backup();
            }
        }
    } catch (...) {
        _exit(5);
    }
}

std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    std::string out = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return out;
}

// Forks the writers. Forking from this small early process instead of the test
// itself keeps each fork and exit cheap (the test's heap grows as it runs).
[[noreturn]] void spawner(const std::string& dir, int commands, int reports) {
    pid_t writer = -1;
    char c;
    while (::read(commands, &c, 1) == 1) {
        if (c == 'S') {
            writer = ::fork();
            if (writer == 0) {
                ::close(commands);
                writeUntilKilled(dir, reports);
            }
        } else if (c == 'K' && writer > 0) {
            ::kill(writer, SIGKILL);
            int status = 0;
            ::waitpid(writer, &status, 0);
            // Written after the writer is gone, so every report of it comes before this.
            int64_t marker = WIFSIGNALED(status) ? -1 : -2;
            if (::write(reports, &marker, sizeof marker) != sizeof marker) _exit(6);
            writer = -1;
        } else if (c == 'Q') {
            break;
        }
    }
    _exit(0);
}

TEST(KeyValueStoreCrashTest, EveryReportedValueSurvivesSigkillAtRandomMoments) {
    testsupport::TempDir dir("kvcrash");
    {
        KeyValueStore s(dir.str());
        for (int i = 0; i < 97; ++i) s.setString("filler/" + std::to_string(i), std::string(300, 'z'));
    }
    int cmd[2], rep[2];
    ASSERT_EQ(::pipe(cmd), 0);
    ASSERT_EQ(::pipe(rep), 0);
    pid_t spawnerPid = ::fork();
    ASSERT_GE(spawnerPid, 0);
    if (spawnerPid == 0) {
        ::close(cmd[1]);
        ::close(rep[0]);
        spawner(dir.str(), cmd[0], rep[1]);
    }
    ::close(cmd[0]);
    ::close(rep[1]);
    auto send = [&](char c) { ASSERT_EQ(::write(cmd[1], &c, 1), 1); };

    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> killAfterMicros(0, 15000);
    int64_t lastReported = 0;
    int roundsWithReports = 0;
    char buf[4096];
    size_t have = 0;
    int64_t marker = 0;
    int64_t reportedThisRound = 0;
    // Reads what is there (waiting up to timeoutMs); false on timeout or a closed pipe.
    auto readSome = [&](int timeoutMs) {
        pollfd p{rep[0], POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        ssize_t n = ::read(rep[0], buf + have, sizeof buf - have);
        if (n <= 0) return false;
        have += size_t(n);
        size_t whole = have / sizeof(int64_t) * sizeof(int64_t);
        for (size_t off = 0; off < whole; off += sizeof(int64_t)) {
            int64_t v;
            std::memcpy(&v, buf + off, sizeof v);
            if (v < 0) {
                marker = v;
                continue;
            }
            EXPECT_GT(v, lastReported);
            lastReported = v;
            ++reportedThisRound;
        }
        std::memmove(buf, buf + whole, have - whole);
        have -= whole;
        return true;
    };

    for (int round = 0; round < 200; ++round) {
        reportedThisRound = 0;
        marker = 0;
        send('S');
        // Odd rounds count from the first report, so however slow the machine, half the
        // kills land while values are being written; even rounds also hit the opening.
        if (round % 2 == 1) {
            while (reportedThisRound == 0 && marker == 0 && readSome(5000)) {
            }
            ASSERT_GT(reportedThisRound, 0) << "round " << round << ": the writer never reported";
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(killAfterMicros(rng));
        while (std::chrono::steady_clock::now() < deadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            readSome(int(std::max<int64_t>(0, left.count())));
        }
        send('K');
        while (marker == 0 && readSome(5000)) {
        }
        ASSERT_EQ(marker, -1) << "round " << round << ": the writer was not killed (or stopped by itself)";
        if (reportedThisRound > 0) ++roundsWithReports;

        ASSERT_EQ(integrity(dir.file("prefs.db")), "ok") << "round " << round;
        KeyValueStore s(dir.str());
        ASSERT_EQ(s.openState(), KeyValueStore::OpenState::Opened) << "round " << round;
        ASSERT_FALSE(s.takeNotice()) << "round " << round;
        // At most one commit can have landed without its report.
        int64_t counter = s.getInt("counter");
        ASSERT_GE(counter, lastReported) << "round " << round << ": a reported value was lost";
        ASSERT_LE(counter, lastReported + 1) << "round " << round;
        lastReported = counter;
        // The label is written after the counter, so it never runs ahead of it.
        std::string label = s.getString("label", "value 0");
        ASSERT_EQ(label.rfind("value ", 0), 0u) << label;
        EXPECT_LE(std::stoll(label.substr(6)), counter) << label;
        if (round % 20 == 19) {
            for (auto& backup : s.backupFiles()) ASSERT_EQ(integrity(backup), "ok") << backup;
        }
        EXPECT_LE(s.backupFiles().size(), 3u);
    }
    send('Q');
    ::close(cmd[1]);
    ::close(rep[0]);
    int status = 0;
    ::waitpid(spawnerPid, &status, 0);

    std::printf("crash test: %d of 200 kills landed while writing; last value %lld\n", roundsWithReports,
                static_cast<long long>(lastReported));
    // The kills must have landed while values were being written, not only before.
    // Odd rounds always wait for a report, so this holds however loaded the machine is.
    EXPECT_GE(roundsWithReports, 100);
    EXPECT_GE(lastReported, roundsWithReports);
}

}  // namespace
