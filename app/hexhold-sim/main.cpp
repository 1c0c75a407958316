// Headless runner: the game without a screen, on a simulated clock. The same seed, content and input give the
// same output every time.
//
//   hexhold-sim --scenario FILE.json [--out REPORT.json]
//       runs a scenario (docs/scenario-format.md) and prints its report as one JSON document; exit code 0
//       when it ran to its end, 1 when a limit was reached or the game reported errors, 2 for a bad scenario
//   hexhold-sim --bot [--idle] [--levels A..B] [--seed S] [--max-seconds T] [--upgrades auto|none]
//       a built-in player plays from a new store (with --idle it only starts each level), one JSON line per
//       level:
//       {"level":N,"result":"won"|"lost"|"timeout","seconds":...,"frames":...,"peakUnits":...,"hash":"..."}
//   hexhold-sim --soak N [--levels A..B] [--seed S] [--max-seconds T] [--warmup W] [--upgrades auto|none]
//       N bot-played attempts of the levels in turn (default 1..15, 60 game seconds each), looking for leaks:
//       one JSON line per attempt with the engine's counters after the reload and after the program closed;
//       exit code 0 when nothing grew after the first W attempts (default 3), 1 with the counter and the
//       attempt named on stderr when something did or the game reported an error (docs/reliability.md)
//   hexhold-sim --replay FILE [--content DIR]
//       plays a recorded attempt and prints its final state hash; exit code 0 when it matches the recorded
//       one, 1 when it does not, 2 when the recording cannot be played (unreadable, or made with other
//       content)
//   hexhold-sim [scene] [--frames N] [--seed S] [--input SCRIPT] [--content DIR]
//       loads a scene, feeds it a scripted input and prints what the scene logs
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/playtest/Bot.h"
#include "app/playtest/Recording.h"
#include "app/playtest/Replay.h"
#include "app/playtest/Scenario.h"
#include "app/playtest/ScenarioRunner.h"
#include "app/playtest/Soak.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene_io/ContentError.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/Services.h"
#include "engine/store/MemoryStore.h"
#include "framework/Store.h"

namespace {

struct Arguments {
    std::string scenario;
    std::string out;
    std::string replay;
    bool bot = false;
    playtest::BotOptions botOptions;
    bool levelsGiven = false;
    bool maxSecondsGiven = false;
    int soak = 0;
    int warmup = 3;
    std::string scene;
    int frames = 120;
    std::uint64_t seed = 1;
    std::string inputScript;
    std::filesystem::path content;
};

[[noreturn]] void Usage(const std::string& problem) {
    std::cerr
        << "hexhold-sim: " << problem << "\n"
        << "usage: hexhold-sim --scenario FILE.json [--out REPORT.json]\n"
        << "       hexhold-sim --bot [--idle] [--levels A..B] [--seed S] [--max-seconds T] [--upgrades "
           "auto|none]\n"
        << "       hexhold-sim --soak N [--levels A..B] [--seed S] [--max-seconds T] [--warmup W] "
           "[--upgrades auto|none]\n"
        << "       hexhold-sim --replay FILE [--content DIR]\n"
        << "       hexhold-sim [scene] [--frames N] [--seed S] [--input SCRIPT] [--content DIR]\n"
        << "  scene    a content path such as scenes/demo (default: the first scene of the build list)\n";
    std::exit(2);
}

long long ParseNumber(const std::string& flag, const char* text) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || value < 0) {
        Usage(flag + " expects a whole number >= 0, got '" + text + "'");
    }
    return value;
}

Arguments Parse(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                Usage(arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--scenario") {
            args.scenario = value();
        } else if (arg == "--bot") {
            args.bot = true;
        } else if (arg == "--idle") {
            args.botOptions.idle = true;
        } else if (arg == "--levels") {
            const std::string range = value();
            const std::size_t dots = range.find("..");
            if (dots == std::string::npos) {
                Usage("--levels expects A..B, got '" + range + "'");
            }
            args.botOptions.firstLevel = static_cast<int>(ParseNumber(arg, range.substr(0, dots).c_str()));
            args.botOptions.lastLevel = static_cast<int>(ParseNumber(arg, range.substr(dots + 2).c_str()));
            if (args.botOptions.firstLevel < 1 || args.botOptions.lastLevel < args.botOptions.firstLevel) {
                Usage("--levels expects 1 <= A <= B, got '" + range + "'");
            }
            args.levelsGiven = true;
        } else if (arg == "--max-seconds") {
            args.botOptions.maxSeconds = static_cast<double>(ParseNumber(arg, value()));
            if (args.botOptions.maxSeconds < 1) {
                Usage("--max-seconds expects a whole number of game seconds >= 1");
            }
            args.maxSecondsGiven = true;
        } else if (arg == "--soak") {
            args.soak = static_cast<int>(ParseNumber(arg, value()));
            if (args.soak < 1) {
                Usage("--soak expects a number of attempts >= 1");
            }
        } else if (arg == "--warmup") {
            args.warmup = static_cast<int>(ParseNumber(arg, value()));
        } else if (arg == "--upgrades") {
            const std::string mode = value();
            if (mode != "auto" && mode != "none") {
                Usage("--upgrades expects auto or none, got '" + mode + "'");
            }
            args.botOptions.upgrades = mode == "auto";
        } else if (arg == "--replay") {
            args.replay = value();
        } else if (arg == "--out") {
            args.out = value();
        } else if (arg == "--frames") {
            args.frames = static_cast<int>(ParseNumber(arg, value()));
        } else if (arg == "--seed") {
            args.seed = static_cast<std::uint64_t>(ParseNumber(arg, value()));
        } else if (arg == "--input") {
            args.inputScript = value();
        } else if (arg == "--content") {
            args.content = value();
        } else if (arg == "--help" || arg == "-h") {
            Usage("help");
        } else if (!arg.empty() && arg[0] == '-') {
            Usage("unknown option " + arg);
        } else if (args.scene.empty()) {
            args.scene = arg;
        } else {
            Usage("more than one scene given");
        }
    }
    if (!args.out.empty() && args.scenario.empty()) {
        Usage("--out only with --scenario");
    }
    if (!args.scenario.empty() &&
        (!args.scene.empty() || !args.inputScript.empty() || !args.content.empty())) {
        Usage("--scenario takes its scene, input and content from the scenario file");
    }
    return args;
}

int RunReplayFile(const Arguments& args) {
    try {
        playtest::Recording recording = playtest::ReadRecording(args.replay);
        const std::string recorded = recording.finalHash;
        playtest::ReplayRun replay(std::move(recording), args.content.empty()
                                                             ? std::filesystem::path(HEXHOLD_CONTENT_DIR)
                                                             : args.content);
        while (replay.Step()) {
        }
        const std::string hash = replay.Hash();
        std::cout << "{\"replay\":" << nlohmann::json(args.replay).dump()
                  << ",\"frames\":" << replay.GetRecording().frames.size() << ",\"hash\":\"" << hash
                  << "\",\"recorded\":\"" << recorded << "\"}\n";
        if (!recorded.empty() && recorded != hash) {
            std::cerr << "hexhold-sim: the replay ended in another state than the recorded run\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "hexhold-sim: cannot replay: " << e.what() << '\n';
        return 2;
    }
}

int RunSoak(const Arguments& args) {
    playtest::SoakOptions options;
    options.attempts = args.soak;
    if (args.levelsGiven) {
        options.firstLevel = args.botOptions.firstLevel;
        options.lastLevel = args.botOptions.lastLevel;
    }
    if (args.maxSecondsGiven) {
        options.maxSeconds = args.botOptions.maxSeconds;
    }
    options.seed = args.seed;
    options.warmup = args.warmup;
    options.upgrades = args.botOptions.upgrades;
    options.contentRoot = args.content.string();
    playtest::SoakOutcome outcome;
    try {
        outcome = playtest::RunSoak(options, [](const playtest::SoakAttempt& attempt) {
            std::cout << attempt.JsonLine() << std::endl;
        });
    } catch (const std::exception& e) {
        std::cerr << "hexhold-sim: soak: " << e.what() << '\n';
        return 1;
    }
    if (!outcome.Passed()) {
        std::cerr << "hexhold-sim: soak failed after " << outcome.attempts
                  << " attempt(s): " << outcome.failure << '\n';
        return 1;
    }
    std::cerr << "hexhold-sim: soak passed: " << outcome.attempts
              << " attempts, nothing grew after the first " << options.warmup << '\n';
    return 0;
}

int RunScenarioFile(const Arguments& args) {
    playtest::Scenario scenario;
    try {
        scenario = playtest::LoadScenario(args.scenario);
    } catch (const engine::ContentError& e) {
        std::cerr << "hexhold-sim: bad scenario: " << e.what() << '\n';
        return 2;
    }
    playtest::ScenarioOutcome outcome;
    try {
        outcome = playtest::RunScenario(scenario);
    } catch (const engine::ContentError& e) {
        // The scenario names content that cannot be loaded (a scene or content folder that is not there).
        std::cerr << "hexhold-sim: bad scenario " << args.scenario << ": " << e.what() << '\n';
        return 2;
    }
    const std::string text = outcome.report.dump(2);
    std::cout << text << '\n';
    if (!args.out.empty()) {
        std::ofstream out(args.out, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        if (!out.flush()) {
            std::cerr << "hexhold-sim: cannot write the report to " << args.out << '\n';
            return 1;
        }
    }
    if (outcome.report["stopped"].is_object()) {
        std::cerr << "hexhold-sim: " << outcome.report["stopped"]["message"].get<std::string>() << '\n';
    }
    return outcome.ExitCode();
}

// Accepts "scenes/demo", "content/scenes/demo.json" or a path ending in .json below the content root.
std::string ContentPathOf(std::string scene) {
    if (scene.size() > 5 && scene.compare(scene.size() - 5, 5, ".json") == 0) {
        scene.resize(scene.size() - 5);
    }
    const std::string prefix = "content/";
    if (scene.rfind(prefix, 0) == 0) {
        scene = scene.substr(prefix.size());
    }
    return scene;
}

}  // namespace

int main(int argc, char** argv) {
    const Arguments args = Parse(argc, argv);
    if (!args.scenario.empty()) {
        return RunScenarioFile(args);
    }
    if (!args.replay.empty()) {
        return RunReplayFile(args);
    }
    if (args.soak > 0) {
        return RunSoak(args);
    }
    if (args.bot) {
        playtest::BotOptions options = args.botOptions;
        options.seed = args.seed;
        options.contentRoot = args.content.string();
        try {
            playtest::PlayLevels(options, [](const playtest::LevelResult& level) {
                std::cout << level.JsonLine() << std::endl;
            });
        } catch (const std::exception& e) {
            std::cerr << "hexhold-sim: " << e.what() << '\n';
            return 1;
        }
        return 0;
    }
    engine::Log::SetSink([](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Info) {
            std::cout << message << '\n';
        } else {
            std::cerr << (level == engine::LogLevel::Error ? "error: " : "warning: ") << message << '\n';
        }
    });
    try {
        engine::Runtime::Options options;
        options.seed = args.seed;
        options.contentRoot =
            args.content.empty() ? std::filesystem::path(HEXHOLD_CONTENT_DIR) : args.content;
        // The game's progress store: in memory, so every headless run starts from a new player.
        engine::MemoryStore store;
        Vantor::Tools::Store::Scope storeScope(store);
        // Analytics and haptics are recorded and reported at the end: nothing leaves the machine.
        auto analytics = std::make_shared<engine::RecordingAnalytics>();
        auto haptics = std::make_shared<engine::RecordingHaptics>();
        engine::Services::SetAnalytics(analytics);
        engine::Services::SetHaptics(haptics);
        engine::Runtime runtime(options);

        std::unique_ptr<engine::ScriptedInput> input;
        if (!args.inputScript.empty()) {
            input =
                std::make_unique<engine::ScriptedInput>(engine::ScriptedInput::FromFile(args.inputScript));
            runtime.SetInputSource(input.get());
        }
        if (args.scene.empty()) {
            runtime.LoadBuildScene(0);
        } else {
            runtime.LoadScene(ContentPathOf(args.scene));
        }
        std::cout << "hexhold-sim: " << engine::SceneManager::ActiveScenePath() << ", seed " << args.seed
                  << ", " << args.frames << " frames\n";
        runtime.RunFrames(args.frames);
        runtime.Quit();
        int objects = 0;
        runtime.GetScene().Walk([&](engine::GameObject*) {
            ++objects;
            return true;
        });
        std::cout << "hexhold-sim: " << objects << " objects in the scene\n";
        for (const engine::AnalyticsEvent& event : analytics->Events()) {
            std::cout << "analytics: " << event.name << " " << event.value << '\n';
        }
        for (const engine::HapticPattern pattern : haptics->Played()) {
            std::cout << "haptic: " << engine::PatternName(pattern) << '\n';
        }
        const auto errors = runtime.Loop().ErrorCount();
        std::cout << "hexhold-sim: done after " << args.frames << " frames, " << errors << " error(s)\n";
        return errors == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "hexhold-sim: " << e.what() << '\n';
        return 1;
    }
}
