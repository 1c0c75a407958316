/*
 * Plays many attempts one after another and stops at the first sign that the game reports errors,
 * fails to reload or keeps growing. Each attempt has the bot play one level, then reloads the game
 * scene inside the still running session and reads the engine's counters at three moments: after
 * the reload, once the scene has started, and after the bot is done. Each moment has ceilings of
 * its own, because the counts are comparable only between like states. Memory is judged as a trend
 * over the readings taken after each attempt.
 */
#include "app/playtest/Soak.h"

#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "app/playtest/Session.h"
#include "app/playtest/SoakCheck.h"
#include "engine/scene_io/SceneManager.h"

namespace playtest {

namespace {

// Frames the reloaded scene runs before its errors are read: its objects start and the level is placed.
constexpr int kFramesAfterReload = 3;
// Memory is judged this often during the run, and once more at its end.
constexpr int kMemoryCheckEvery = 25;

// Counts a megabyte as 1024 * 1024 bytes: 1.5 gives 1572864.
std::int64_t Bytes(double megabytes) {
    return static_cast<std::int64_t>(megabytes * 1024.0 * 1024.0);
}

// Searching backwards from position 0 can match only at the start, so the rest of a long line is
// not scanned.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

// One object on one line, with the seconds fixed to three decimals: 12.3456 is written as 12.346.
std::string SoakAttempt::JsonLine() const {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", result.seconds);
    return "{\"attempt\":" + std::to_string(attempt) + ",\"level\":" + std::to_string(result.level) +
           ",\"seed\":" + std::to_string(seed) + ",\"result\":\"" + result.result +
           "\",\"seconds\":" + seconds + ",\"warnings\":" + std::to_string(warnings) +
           ",\"afterReload\":" + afterReload.Json() + ",\"afterStart\":" + afterStart.Json() +
           ",\"afterClose\":" + afterClose.Json() + "}";
}

// An empty failure text in the outcome means no check failed; attempts then holds the number of
// the last one played.
SoakOutcome RunSoak(const SoakOptions& options, const std::function<void(const SoakAttempt&)>& onAttempt) {
    SoakOutcome outcome;
    // Levels 3 to 5 make 3. It is used as a divisor below, so lastLevel must not lie below
    // firstLevel.
    const int levels = options.lastLevel - options.firstLevel + 1;
    CountCeiling afterReload(options.warmup);
    CountCeiling afterClose(options.warmup);
    // Once the reloaded scene has started it holds a level, which the attempt's result chose: readings are
    // compared with the first one of the same level.
    std::map<int, CountCeiling> afterStart;
    // Reserved up front: the run's own bookkeeping must not show in the heap it measures.
    std::vector<std::int64_t> heap;
    std::vector<std::int64_t> resident;
    heap.reserve(static_cast<std::size_t>(options.attempts));
    resident.reserve(static_cast<std::size_t>(options.attempts));

    // Heap is judged first, and resident memory only if the heap passes, so one failure is
    // reported at a time.
    auto memory = [&]() -> std::optional<std::string> {
        if (auto failed = CheckMemoryTrend(heap, options.warmup, Bytes(options.heapToleranceMb),
                                           "heap memory after the program closed")) {
            return failed;
        }
        return CheckMemoryTrend(resident, options.warmup, Bytes(options.residentToleranceMb),
                                "resident memory after the program closed");
    };

    for (int i = 0; i < options.attempts; ++i) {
        SoakAttempt attempt;
        attempt.attempt = i + 1;
        // The seed goes up by one after each full round of levels. With levels 3 to 5 and seed 10,
        // attempts 1 to 3 play levels 3, 4 and 5 on seed 10, and attempt 4 plays level 3 on seed
        // 11.
        attempt.seed = options.seed + static_cast<std::uint64_t>(i / levels);
        BotOptions bot;
        bot.firstLevel = options.firstLevel + i % levels;
        bot.lastLevel = bot.firstLevel;
        bot.seed = attempt.seed;
        bot.maxSeconds = options.maxSeconds;
        bot.upgrades = options.upgrades;
        bot.contentRoot = options.contentRoot;
        const std::string label = "attempt " + std::to_string(attempt.attempt) + " (level " +
                                  std::to_string(bot.firstLevel) + ", seed " + std::to_string(attempt.seed) +
                                  ")";
        // Filled inside the callback, while the session can still be read. If the callback finds
        // no running session, reloaded stays false and the attempt fails below.
        std::vector<std::string> errors;
        bool reloaded = false;

        PlayLevels(bot, [&](const LevelResult& result) {
            attempt.result = result;
            Session* session = Session::Active();
            if (session == nullptr || !session->Running()) {
                return;
            }
            // As the result screen's buttons do: the game scene again, on the progress the attempt left.
            engine::SceneManager::LoadScene(0);
            // The load is only requested above and is carried out by frames; three are allowed for
            // it.
            for (int frame = 0; frame < 3 && engine::SceneManager::HasPendingLoad(); ++frame) {
                session->Frame();
            }
            reloaded = !engine::SceneManager::HasPendingLoad();
            // Read before the further frames run, so it stays apart from the reading of the
            // started scene.
            attempt.afterReload = ReadEngineCounters(&session->Scene());
            for (int frame = 0; frame < kFramesAfterReload; ++frame) {
                session->Frame();
            }
            attempt.afterStart = ReadEngineCounters(&session->Scene());
            // Copied, since errors logged by the game are added to those the frame loop reported.
            errors = session->Errors();
            for (const std::string& line : session->Log()) {
                if (StartsWith(line, "error: ")) {
                    // Cuts off the 7 characters of "error: ".
                    errors.push_back(line.substr(7));
                } else if (StartsWith(line, "warning: ")) {
                    // Warnings are counted for the attempt's line but do not fail the run.
                    ++attempt.warnings;
                }
            }
        });
        attempt.afterClose = ReadEngineCounters(nullptr);
        outcome.attempts = attempt.attempt;
        // Called before any check, so an attempt that fails is still handed to the caller.
        if (onAttempt) {
            onAttempt(attempt);
        }

        // Errors come before the missing reload, as an error may be what kept the scene from
        // loading.
        if (!errors.empty()) {
            outcome.failure = label + ": the game reported an error: " + errors.front();
            return outcome;
        }
        if (!reloaded) {
            outcome.failure = label + ": the scene did not reload after the level";
            return outcome;
        }
        heap.push_back(attempt.afterClose.heapBytes);
        resident.push_back(attempt.afterClose.residentBytes);
        // A win moves the progress on: after winning level 4 the reloaded scene holds level 5,
        // otherwise level 4 again.
        const int placed = attempt.result.result == "won" ? bot.firstLevel + 1 : bot.firstLevel;
        std::optional<std::string> failed = afterReload.Add(attempt.afterReload, "after the reload", label);
        if (!failed) {
            // Makes a ceiling the first time a level is placed and finds the same one again
            // afterwards. It gets 1 instead of the run's warmup because each level is measured
            // against its own first reading.
            failed = afterStart.try_emplace(placed, 1).first->second.Add(
                attempt.afterStart, "once the reloaded scene had started level " + std::to_string(placed),
                label);
        }
        if (!failed) {
            failed = afterClose.Add(attempt.afterClose, "after the program closed", label);
        }
        // With 60 attempts, memory is judged after attempts 25, 50 and 60.
        if (!failed && (attempt.attempt % kMemoryCheckEvery == 0 || i + 1 == options.attempts)) {
            failed = memory();
        }
        if (failed) {
            outcome.failure = *failed;
            return outcome;
        }
    }
    return outcome;
}

}  // namespace playtest
