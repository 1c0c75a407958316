/*
 * Plays a parsed scenario from start to finish and turns what happened into a JSON report. The
 * runner plants the store first, starts the session, then takes the steps in order; most steps
 * queue input in the session and run frames so the game sees it. A step that cannot go on throws
 * StepStopped from wherever it is, which ends the loop in Run, and the report is still built from
 * the state reached. Targets are resolved to screen points when a step needs them, because cells
 * and UI elements have positions only in the running game. Waits are bounded by a frame count,
 * even those given in seconds.
 */
#include "app/playtest/ScenarioRunner.h"

#include <cmath>
#include <sstream>

#include "app/playtest/Session.h"
#include "app/playtest/StateReport.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputEvent.h"
#include "engine/scene_io/JsonFieldReader.h"
#include "engine/scene_io/JsonPath.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/SaveExtension.h"
#include "model/ETutorState.h"
#include "model/GameData.h"
#include "model/PlayerData.h"

namespace playtest {

namespace {

using nlohmann::json;

// Reads one true/false field of a record by name.
class BoolField final : public engine::Fields {
  public:
    // Keeps a reference to the name, so the string must outlive this object. Holds passes a
    // condition's own name, which belongs to the scenario.
    explicit BoolField(const std::string& name) : name_(name) {}
    // Stays empty when the record describes no true/false field of that name, which keeps "no such
    // field" apart from "false".
    std::optional<bool> value;
    void Bool(const char* name, bool& v, std::uint32_t) override {
        if (name_ == name) {
            value = v;
        }
    }
    // Fields of other types are passed over, even when the name matches.
    void Int(const char*, std::int32_t&, std::uint32_t) override {}
    void Float(const char*, float&, std::uint32_t) override {}
    void String(const char*, std::string&, std::uint32_t) override {}
    void Floats(const char*, float*, int, std::uint32_t) override {}
    void Enum(const char*, std::int32_t&, const engine::EnumInfo&, std::uint32_t) override {}
    void Reference(const char*, const engine::ReferenceSlot&, std::uint32_t) override {}
    void List(const char*, engine::ListAccess&, std::uint32_t) override {}
    void Record(const char*, const engine::RecordAccess&, std::uint32_t) override {}

  private:
    const std::string& name_;
};

// Uses the stream's default number format, so 2.5 gives "2.5 s" and 3.0 gives "3 s".
std::string Seconds(double seconds) {
    std::ostringstream text;
    text << seconds << " s";
    return text.str();
}

// A step that cannot go on: the limit it reached, or a target the game does not have.
struct StepStopped {
    // Becomes the outcome's result unchanged: Failed for a limit that was reached, Invalid for a
    // target that could not be found.
    ScenarioOutcome::Result result;
    std::string message;
};

// Holds one session and the report options for one scenario. Session state carries over from step
// to step, so the order of steps matters.
class Runner {
  public:
    // Scenario labels are laid over the default ones: a label with a default's name replaces it,
    // any other is added.
    explicit Runner(const Scenario& scenario) : scenario_(scenario), session_(SessionOptions(scenario)) {
        reportOptions_.labels = DefaultLabels();
        for (const auto& [name, where] : scenario.labels) {
            reportOptions_.labels[name] = where;
        }
        reportOptions_.watch = scenario.watch;
    }

    // Only StepStopped is caught here; any other exception leaves Run without a report. Later
    // steps are skipped after a stop, since they would act on a state the scenario did not plan
    // for.
    ScenarioOutcome Run() {
        ScenarioOutcome outcome;
        json snapshots = json::array();
        json stopped = nullptr;
        // Must come before Start, so the scene loads with the planted data already in the store.
        PlantStore();
        session_.Start();
        for (const Step& step : scenario_.steps) {
            try {
                // Snapshots are taken here and not in RunStep because they need the report's
                // array. They run no frame, so they show the state exactly as the previous step
                // left it.
                if (step.kind == Step::Kind::Snapshot) {
                    json snap = CaptureState(session_, reportOptions_);
                    snap["name"] = step.name;
                    snapshots.push_back(std::move(snap));
                    continue;
                }
                RunStep(step);
            } catch (const StepStopped& stop) {
                outcome.result = stop.result;
                stopped = {
                    {"step", step.index}, {"kind", StepKindName(step.kind)}, {"message", stop.message}};
                break;
            }
        }
        // Errors are read after the last step. They turn a completed run into a failed one, but a
        // run already stopped keeps its own result, so Invalid is not hidden behind Failed.
        const std::vector<std::string> errors = session_.Errors();
        if (outcome.result == ScenarioOutcome::Result::Completed && !errors.empty()) {
            outcome.result = ScenarioOutcome::Result::Failed;
        }
        json& report = outcome.report;
        report["scenario"] = scenario_.file;
        report["seed"] = scenario_.seed;
        report["result"] = outcome.result == ScenarioOutcome::Result::Completed ? "completed"
                           : outcome.result == ScenarioOutcome::Result::Failed  ? "failed"
                                                                                : "invalid";
        report["stopped"] = stopped;
        report["snapshots"] = std::move(snapshots);
        // Taken after a stop as well, so the report shows the state in which the step gave up.
        report["final"] = CaptureState(session_, reportOptions_);
        report["errors"] = errors;
        report["log"] = session_.Log();
        return outcome;
    }

  private:
    // Static because it runs while the members are still being built, before session_ exists.
    static Session::Options SessionOptions(const Scenario& scenario) {
        Session::Options options;
        options.seed = scenario.seed;
        options.frameSeconds = scenario.dt;
        options.contentRoot = scenario.contentRoot;
        options.scene = scenario.scene;
        options.levelTemplate = scenario.levelTemplate;
        return options;
    }

    // The store as the game would have left it: the record written by the game's own save code, then the
    // raw entries (which may replace it with something damaged on purpose).
    void PlantStore() {
        // Without a player record nothing is saved here, and the game starts on whatever the raw
        // entries hold. The path built below gives the reader "store" and "player" as the place of
        // the record in the scenario file.
        if (scenario_.player) {
            PlayerData record;
            const engine::JsonPath top;
            const engine::JsonPath store = top.Key("store");
            const engine::JsonPath player = store.Key("player");
            engine::JsonFieldReader().Read(record, *scenario_.player, scenario_.file, player);
            Vantor::SaveExtension::Save(record, Vantor::PlayerDataInstaller::saveKey, session_.Store());
        }
        // Written after the record: an entry under the save key has to land last to replace it.
        for (const auto& [key, value] : scenario_.entries) {
            if (std::holds_alternative<std::string>(value)) {
                session_.Store().SetString(key, std::get<std::string>(value));
            } else {
                session_.Store().SetInt(key, std::get<std::int32_t>(value));
            }
        }
        session_.Store().ResetSaves();
    }

    // Being noreturn, it lets callers use a value straight after the check that would have stopped
    // the step.
    [[noreturn]] static void Stop(ScenarioOutcome::Result result, std::string message) {
        throw StepStopped{result, std::move(message)};
    }

    // Prefix for messages: step 2 of a file "a.json" gives "a.json: steps[2]." followed by the
    // name of the step's kind.
    std::string Where(const Step& step) const {
        return scenario_.file + ": steps[" + std::to_string(step.index) + "]." +
               std::string(StepKindName(step.kind));
    }

    // Looks the target up in the session at the moment of the call, so calling again after a frame
    // follows a cell or element that moved. A pixel point is returned as it stands, with no check
    // against the screen. A cell or element that cannot be located stops the run as Invalid.
    engine::Vec2 PointOf(const Target& target, const Step& step) {
        std::optional<engine::Vec2> at;
        switch (target.kind) {
            case Target::Kind::Point:
                return target.point;
            case Target::Kind::Cell:
                at = session_.CellOnScreen(target.cell);
                if (!at) {
                    // The lookup also fails when there is no game yet; the message then speaks of
                    // a list of 0 cells.
                    GameData* game = session_.Game();
                    Stop(ScenarioOutcome::Result::Invalid,
                         Where(step) + ": cell " + std::to_string(target.cell) +
                             " is not in the attempt's list of " +
                             std::to_string(game != nullptr ? game->hexs.size() : 0) + " cells");
                }
                return *at;
            case Target::Kind::Ui:
                at = session_.UiOnScreen(target.path);
                if (!at) {
                    Stop(ScenarioOutcome::Result::Invalid, Where(step) + ": no UI element at '" +
                                                               target.path +
                                                               "' (an object with a RectTransform)");
                }
                return *at;
        }
        // Reached only by a kind outside the enum.
        return target.point;
    }

    Target CellTarget(int index) const {
        Target t;
        t.kind = Target::Kind::Cell;
        t.cell = index;
        return t;
    }

    // Tests a condition against the present state without running a frame, so RunUntil can ask
    // between frames.
    bool Holds(const Condition& condition) {
        switch (condition.kind) {
            case Condition::Kind::Flag: {
                GameData* game = session_.Game();
                // Without a game a flag has no value, so waiting for false does not succeed here
                // either.
                if (game == nullptr) {
                    return false;
                }
                BoolField field(condition.name);
                game->Describe(field);
                // The first test matters: an unknown name leaves the value empty and the condition
                // unmet, whichever value was asked for.
                return field.value && *field.value == condition.value;
            }
            case Condition::Kind::Tutorial: {
                PlayerData* player = session_.Player();
                // Compares the name of the player's current step; condition.value plays no part.
                return player != nullptr &&
                       engine::EnumTraits<ETutorState>::Info().NameOf(
                           static_cast<std::int32_t>(player->tutorState)) == condition.name;
            }
            case Condition::Kind::Shown: {
                const engine::GameObject* object = session_.Scene().Find(condition.name);
                // A missing object counts as hidden. Waiting for "hidden" therefore succeeds both
                // when the object is inactive and when it does not exist.
                return (object != nullptr && object->ActiveInHierarchy()) == condition.value;
            }
        }
        return false;
    }

    // Game time stands still while the game pauses it; no wait in seconds may then hang the run.
    int SafetyFrames(double seconds) const {
        // Twenty times the frames the wait would need at full pace, plus 600. With dt 0.25, a wait
        // of 2 seconds needs 8 frames and gets 8 * 20 + 600 = 760. Divides by dt, which must be
        // above zero.
        return static_cast<int>(std::ceil(seconds / scenario_.dt)) * 20 + 600;
    }

    // Input is sent before Frame because it arrives in the next frame. Press, Move, Release, Tap
    // and Pinch read the target without a check, so it must be set for them; Wheel can do without.
    void RunStep(const Step& step) {
        switch (step.kind) {
            case Step::Kind::Frames:
                for (int i = 0; i < step.frames; ++i) {
                    session_.Frame();
                }
                return;
            case Step::Kind::Seconds: {
                // The small allowance keeps a rounding shortfall in the summed game time from
                // costing an extra frame.
                const double until = session_.GameTime() + step.seconds - 1e-6;
                const int safety = SafetyFrames(step.seconds);
                for (int i = 0; session_.GameTime() < until; ++i) {
                    if (i >= safety) {
                        Stop(ScenarioOutcome::Result::Failed,
                             Where(step) + ": game time did not advance by " + Seconds(step.seconds) +
                                 " within " + std::to_string(safety) + " frames");
                    }
                    session_.Frame();
                }
                return;
            }
            case Step::Kind::Until:
                RunUntil(step);
                return;
            case Step::Kind::Press:
                session_.Send(engine::InputEvent::PointerDown(PointOf(*step.target, step)));
                session_.Frame();
                return;
            case Step::Kind::Move:
                session_.Send(engine::InputEvent::PointerMove(PointOf(*step.target, step)));
                session_.Frame();
                return;
            case Step::Kind::Release:
                session_.Send(engine::InputEvent::PointerUp(PointOf(*step.target, step)));
                session_.Frame();
                return;
            case Step::Kind::Tap: {
                // Taken once, so the finger lifts where it came down even if the frame between
                // moves the target.
                const engine::Vec2 at = PointOf(*step.target, step);
                session_.Send(engine::InputEvent::TouchBegin(0, at));
                // Down and up go into separate frames, so the game has a frame in which the finger
                // is held.
                session_.Frame();
                session_.Send(engine::InputEvent::TouchEnd(0, at));
                session_.Frame();
                return;
            }
            case Step::Kind::Drag:
                Drag(step);
                return;
            case Step::Kind::Wheel:
                // The move and the wheel reach the game in the same frame, the move queued first.
                if (step.target) {
                    session_.Send(engine::InputEvent::PointerMove(PointOf(*step.target, step)));
                }
                session_.Send(engine::InputEvent::Wheel(step.notches));
                session_.Frame();
                return;
            case Step::Kind::Pinch:
                Pinch(step);
                return;
            case Step::Kind::Stall:
                // Runs no frame itself; the jump shows in the first frame of a later step.
                session_.Stall(step.seconds);
                return;
            case Step::Kind::Restart:
                session_.Restart();
                return;
            // Nothing to do: Run takes the snapshot before it would get here.
            case Step::Kind::Snapshot:
                return;
        }
    }

    // The condition is tested before the first frame and before the limit. One that already holds
    // costs no frames, and one met by the last allowed frame still counts: with a limit of 3
    // frames there are four tests.
    void RunUntil(const Step& step) {
        const double started = session_.GameTime();
        // For a limit in seconds this is only the backstop for game time that stands still.
        const int maxFrames = step.limitInSeconds ? SafetyFrames(step.seconds) : step.frames;
        for (int i = 0;; ++i) {
            if (Holds(step.condition)) {
                return;
            }
            const bool timeUp = step.limitInSeconds && session_.GameTime() - started >= step.seconds - 1e-6;
            if (timeUp || i >= maxFrames) {
                std::string what =
                    step.condition.kind == Condition::Kind::Flag ? "flag " + step.condition.name
                    : step.condition.kind == Condition::Kind::Tutorial
                        ? "tutorial step " + step.condition.name
                        : "'" + step.condition.name + "' " + (step.condition.value ? "shown" : "hidden");
                // Tells the two waits on a flag apart, as in "flag winFail false not reached
                // within 90 frames".
                if (step.condition.kind == Condition::Kind::Flag && !step.condition.value) {
                    what += " false";
                }
                Stop(ScenarioOutcome::Result::Failed,
                     Where(step) + ": " + what + " not reached within " +
                         (timeUp ? Seconds(step.seconds) : std::to_string(i) + " frames"));
            }
            session_.Frame();
        }
    }

    // A finger on the first cell, moving through each following cell in turn, lifted on the last. The points
    // are taken again every frame, so a camera that moves meanwhile does not throw the finger off the board.
    void Drag(const Step& step) {
        // Needs at least one cell. With a single cell the finger comes down, stays for one frame
        // and lifts in the next.
        engine::Vec2 at = PointOf(CellTarget(step.cells[0]), step);
        session_.Send(engine::InputEvent::TouchBegin(0, at));
        session_.Frame();
        for (std::size_t c = 1; c < step.cells.size(); ++c) {
            for (int k = 1; k <= step.framesPerCell; ++k) {
                const engine::Vec2 from = PointOf(CellTarget(step.cells[c - 1]), step);
                const engine::Vec2 to = PointOf(CellTarget(step.cells[c]), step);
                // Runs up to exactly 1, so the finger reaches the cell itself: with 4 frames per
                // cell it stands at 0.25, 0.5, 0.75 and 1 of the way.
                const float t = static_cast<float>(k) / static_cast<float>(step.framesPerCell);
                at = from + (to - from) * t;
                session_.Send(engine::InputEvent::TouchMove(0, at));
                session_.Frame();
            }
        }
        // Lifts at the last point sent, without looking the cell up again.
        session_.Send(engine::InputEvent::TouchEnd(0, at));
        session_.Frame();
    }

    // Two fingers side by side around the target, drawn apart (or together) in even steps, then lifted.
    void Pinch(const Step& step) {
        // Taken once, unlike in Drag: the fingers keep their centre even if the view changes under
        // them.
        const engine::Vec2 centre = PointOf(*step.target, step);
        // Places both fingers, half the distance to each side: 200 pixels around x = 500 gives 400
        // and 600. They use ids 1 and 2, apart from the id 0 of Tap and Drag.
        auto fingers = [&](float distance, bool begin) {
            const engine::Vec2 half(distance * 0.5f, 0.0f);
            session_.Send(begin ? engine::InputEvent::TouchBegin(1, centre - half)
                                : engine::InputEvent::TouchMove(1, centre - half));
            session_.Send(begin ? engine::InputEvent::TouchBegin(2, centre + half)
                                : engine::InputEvent::TouchMove(2, centre + half));
        };
        fingers(step.fromDistance, true);
        session_.Frame();
        // Kept outside the loop because the lift below needs the last spread; with no frames to
        // run that is fromDistance.
        float distance = step.fromDistance;
        for (int k = 1; k <= step.frames; ++k) {
            // From 100 to 200 in 4 frames gives 125, 150, 175 and 200.
            distance = step.fromDistance + (step.toDistance - step.fromDistance) * static_cast<float>(k) /
                                               static_cast<float>(step.frames);
            fingers(distance, false);
            session_.Frame();
        }
        const engine::Vec2 half(distance * 0.5f, 0.0f);
        session_.Send(engine::InputEvent::TouchEnd(1, centre - half));
        session_.Send(engine::InputEvent::TouchEnd(2, centre + half));
        session_.Frame();
    }

    // A reference, so the scenario must outlive the runner.
    const Scenario& scenario_;
    Session session_;
    ReportOptions reportOptions_;
};

}  // namespace

// The runner lives for this call alone. Its session closes the game after the outcome has been
// built, so errors raised while closing are not in the report.
ScenarioOutcome RunScenario(const Scenario& scenario) {
    return Runner(scenario).Run();
}

}  // namespace playtest
