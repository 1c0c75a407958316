// A process killed in the middle of writing must leave every entry whole: either the value before
// the write or the value after it, and every write that had returned must still be there.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SqliteStore.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

constexpr int kKeys = 8;
constexpr int kRounds = 30;

std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

// Payloads come from a small pool built once, so the writer spends its time inside SQLite, where
// a kill can tear something, rather than generating bytes.
constexpr std::uint64_t kPatterns = 16;

std::string Pattern(std::uint64_t pattern) {
    const std::size_t length = 20000 + static_cast<std::size_t>(pattern * 7919) % 180000;
    std::string bytes(length, '\0');
    std::uint64_t state = pattern * 0x9E3779B97F4A7C15ull + 1;
    for (char& c : bytes) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        c = static_cast<char>('a' + state % 26);
    }
    return bytes;
}

const std::string& PooledPattern(std::uint64_t pattern) {
    static const std::vector<std::string> pool = [] {
        std::vector<std::string> patterns;
        for (std::uint64_t i = 0; i < kPatterns; ++i) {
            patterns.push_back(Pattern(i));
        }
        return patterns;
    }();
    return pool[pattern];
}

// "<seq> <length> <hash>|<payload>": the header alone says what the whole value must be.
std::string MakeValue(std::uint64_t seq) {
    const std::string& payload = PooledPattern(seq % kPatterns);
    char header[80];
    std::snprintf(header, sizeof header, "%llu %zu %llu|", static_cast<unsigned long long>(seq),
                  payload.size(), static_cast<unsigned long long>(Fnv1a(payload)));
    return header + payload;
}

// The seq of a complete value, or nothing when the value is torn or damaged in any way.
std::optional<std::uint64_t> CheckValue(const std::string& value) {
    unsigned long long seq = 0;
    unsigned long long hash = 0;
    std::size_t length = 0;
    int headerLength = 0;
    if (std::sscanf(value.c_str(), "%llu %zu %llu|%n", &seq, &length, &hash, &headerLength) != 3 ||
        headerLength == 0) {
        return std::nullopt;
    }
    const std::string_view payload = std::string_view(value).substr(static_cast<std::size_t>(headerLength));
    if (payload.size() != length || Fnv1a(payload) != hash || payload != PooledPattern(seq % kPatterns)) {
        return std::nullopt;
    }
    return seq;
}

// Child: write values forever, reporting each seq on the pipe once SetString has returned.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& folder, std::uint64_t firstSeq, int ackFd) {
    try {
        SqliteStore store(folder);
        for (std::uint64_t seq = firstSeq; seq < firstSeq + 100000; ++seq) {
            store.SetString("value" + std::to_string(seq % kKeys), MakeValue(seq));
            store.SetInt("last", static_cast<std::int32_t>(seq));
            if (write(ackFd, &seq, sizeof seq) != static_cast<ssize_t>(sizeof seq)) {
                _exit(3);
            }
        }
    } catch (...) {
        _exit(2);
    }
    _exit(0);  // Ran out of work before being killed; the parent treats this as a failure.
}

// Kills and reaps the child if the test stops early, so no writer outlives the test.
struct ChildGuard {
    pid_t pid;
    ~ChildGuard() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

TEST(SqliteCrashTest, KilledWriterLeavesOnlyWholeValues) {
    hexhold_test::TempFolder temp;
    PooledPattern(0);  // Build the pool before forking so every child starts writing at once.
    std::mt19937 random(20240601u);
    // Per key, the newest seq whose write had returned in the writer; 0 while none has.
    std::array<std::uint64_t, kKeys> acked{};
    std::uint64_t lastAcked = 0;
    const auto noteAck = [&](std::uint64_t seq) {
        acked[seq % kKeys] = seq;
        lastAcked = seq;
    };

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            WriteUntilKilled(temp.Path(), static_cast<std::uint64_t>(round + 1) * 1000000u, pipeFds[1]);
        }
        close(pipeFds[1]);
        ChildGuard guard{child};

        // Let the child write a few values, then kill it at a random point of its write cycle:
        // anywhere up to two cycle lengths after an acknowledgement.
        const int acksBeforeKill = std::uniform_int_distribution<int>(2, 12)(random);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::chrono::steady_clock::time_point firstAck;
        for (int acks = 0; acks < acksBeforeKill;) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the writer made no progress";
            pollfd waitFor{pipeFds[0], POLLIN, 0};
            if (poll(&waitFor, 1, 10) <= 0) {
                continue;
            }
            std::uint64_t seq = 0;
            if (read(pipeFds[0], &seq, sizeof seq) != static_cast<ssize_t>(sizeof seq)) {
                break;  // The writer closed the pipe by ending itself; the status check below fails.
            }
            noteAck(seq);
            if (acks++ == 0) {
                firstAck = std::chrono::steady_clock::now();
            }
        }
        const auto cycle = (std::chrono::steady_clock::now() - firstAck) / std::max(1, acksBeforeKill - 1);
        std::this_thread::sleep_for(cycle * std::uniform_real_distribution<double>(0.0, 2.0)(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        guard.pid = -1;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended before it was killed, status " << status;
        // Every seq still in the pipe was acknowledged before the kill.
        std::uint64_t seq = 0;
        while (read(pipeFds[0], &seq, sizeof seq) == static_cast<ssize_t>(sizeof seq)) {
            noteAck(seq);
        }
        close(pipeFds[0]);
        ASSERT_NE(lastAcked, 0u);

        SqliteStore store(temp.Path());
        for (int key = 0; key < kKeys; ++key) {
            const std::string name = "value" + std::to_string(key);
            if (acked[key] == 0 && !store.HasKey(name)) {
                continue;  // Never written, or its first write was cut off.
            }
            const std::optional<std::uint64_t> stored = CheckValue(store.GetString(name, ""));
            ASSERT_TRUE(stored.has_value()) << name << " holds a torn or missing value";
            EXPECT_EQ(*stored % kKeys, static_cast<std::uint64_t>(key)) << name;
            // A write that had returned is never lost; a later one may have landed too.
            EXPECT_GE(*stored, acked[key]) << name;
        }
        EXPECT_GE(static_cast<std::uint64_t>(store.GetInt("last", 0)), lastAcked);
    }
}

}  // namespace
}  // namespace engine
