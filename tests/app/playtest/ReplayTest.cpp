// An attempt recorded as the desktop program records it — on a clock read once per frame, beginning mid-run
// after a scene reload, with taps and a drag through the input path — plays again to the same state hash; a
// changed input changes the hash; other content is refused; only the newest recordings are kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/playtest/ContentVersion.h"
#include "app/playtest/ObservedStore.h"
#include "app/playtest/Recording.h"
#include "app/playtest/Replay.h"
#include "board/HexComponent.h"
#include "engine/gfx/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene_io/SceneManager.h"
#include "framework/Bootstrap.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/SaveExtension.h"
#include "framework/Store.h"
#include "model/GameData.h"
#include "model/PlayerData.h"
#include "support/TempFolder.h"

namespace playtest {
namespace {

const std::filesystem::path kContent = HEXHOLD_SOURCE_DIR "/content";

// The desktop program's loop without the window: a system clock stood in for by uneven frame times.
class RecordedProgram {
  public:
    RecordedProgram(const std::filesystem::path& folder, int keep)
        : recorder_(folder, ContentVersion(kContent), 77, keep) {
        // On the second level, past the tutorial, so a drag may send units from the start.
        PlayerData veteran;
        veteran.tutorState = ETutorState::endTutorial;
        veteran.firstStart = false;
        veteran.level = 1;
        veteran.levelUI = 2;
        Vantor::SaveExtension::Save(veteran, Vantor::PlayerDataInstaller::saveKey, store_);
        clock_.Set(TicksOf(3.25));
        engine::Runtime::Options options;
        options.clock = &clock_;
        options.contentRoot = kContent;
        options.seed = 77;
        runtime_ = std::make_unique<engine::Runtime>(options);
        recorder_.Attach(*runtime_);
        runtime_->LoadBuildScene(0);
        recorder_.BeginAttempt(*runtime_, store_);
    }
    ~RecordedProgram() { runtime_->Quit(); }

    void Frame() {
        // 14 to 20 ms, unevenly, as a real display gives.
        clock_.Set(clock_.Tick() + TicksOf(0.014 + 0.002 * static_cast<double>(frame_++ % 4)));
        recorder_.BeginFrame(clock_.Tick());
        runtime_->RunFrame();
        if (recorder_.SceneLoadedThisFrame()) {
            recorder_.BeginAttempt(*runtime_, store_);
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    void Send(const engine::InputEvent& e) { runtime_->InputEvents().Add(e); }
    engine::Vec2 Cell(int index) {
        GameData* game = runtime_->GetScene().FindObjectOfType<Vantor::Bootstrap>(true)->GameData();
        const engine::Vec3 p =
            engine::Camera::Main(runtime_->GetScene())
                ->WorldToScreenPoint(
                    game->hexs[static_cast<std::size_t>(index)].Get()->transform()->Position());
        return {p.x, p.y};
    }
    // The n-th cell of `owner` in list order, -1 when there is none.
    int CellOf(EHexType owner, int n) {
        GameData* game = runtime_->GetScene().FindObjectOfType<Vantor::Bootstrap>(true)->GameData();
        for (std::size_t i = 0; i < game->hexs.size(); ++i) {
            if (game->hexs[i].Get()->hexType == owner && n-- == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void Finish() { recorder_.Finish(*runtime_); }
    const std::filesystem::path& LastWritten() const { return recorder_.LastWritten(); }

  private:
    ObservedStore store_{Vantor::PlayerDataInstaller::saveKey};
    Vantor::Tools::Store::Scope scope_{store_};
    TickClock clock_;
    AttemptRecorder recorder_;
    std::unique_ptr<engine::Runtime> runtime_;
    int frame_ = 0;
};

std::vector<std::filesystem::path> Recordings(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        files.push_back(e.path());
    }
    return files;
}

std::string Replayed(const Recording& recording) {
    ReplayRun run(recording, kContent);
    while (run.Step()) {
    }
    return run.Hash();
}

TEST(ReplayTest, ARecordedAttemptPlaysAgainToTheSameHash) {
    hexhold_test::TempFolder folder("replay");
    std::filesystem::path second;
    {
        RecordedProgram program(folder.Path(), 20);
        program.Frames(40);
        // The first attempt ends with a reload of the game scene; the second begins mid-run.
        engine::SceneManager::LoadScene(0);
        program.Frame();
        ASSERT_FALSE(program.LastWritten().empty());
        program.Frames(5);
        const engine::Vec2 middle(540.0f, 960.0f);
        program.Send(engine::InputEvent::TouchBegin(0, middle));
        program.Frame();
        program.Send(engine::InputEvent::TouchEnd(0, middle));
        program.Frames(90);
        // Units from one own cell to another: always allowed, whatever borders what.
        const int own = program.CellOf(EHexType::player, 0);
        const int other = program.CellOf(EHexType::player, 1);
        ASSERT_GE(own, 0);
        ASSERT_GE(other, 0);
        program.Send(engine::InputEvent::PointerDown(program.Cell(own)));
        program.Frames(2);
        for (int k = 1; k <= 12; ++k) {
            const engine::Vec2 a = program.Cell(own);
            const engine::Vec2 b = program.Cell(other);
            program.Send(engine::InputEvent::PointerMove(a + (b - a) * (static_cast<float>(k) / 12.0f)));
            program.Frame();
        }
        program.Send(engine::InputEvent::PointerUp(program.Cell(other)));
        program.Frames(120);
        program.Finish();
        second = program.LastWritten();
    }
    ASSERT_EQ(Recordings(folder.Path()).size(), 2u);
    for (const auto& file : Recordings(folder.Path())) {
        const Recording recording = ReadRecording(file);
        ASSERT_FALSE(recording.finalHash.empty());
        EXPECT_EQ(Replayed(recording), recording.finalHash) << file;
    }
    Recording changed = ReadRecording(second);
    EXPECT_GT(changed.checkpoint.time.frameCount, 40) << "the second attempt began mid-run";
    bool removed = false;
    for (RecordedFrame& frame : changed.frames) {
        if (!frame.events.empty() && frame.events[0].type == engine::InputEventType::PointerUp) {
            frame.events.clear();
            removed = true;
        }
    }
    ASSERT_TRUE(removed);
    EXPECT_NE(Replayed(changed), changed.finalHash) << "without the release the units never leave";
}

TEST(ReplayTest, OtherContentIsRefusedAndOnlyTheNewestAreKept) {
    hexhold_test::TempFolder folder("replay");
    {
        RecordedProgram program(folder.Path(), 2);
        for (int attempt = 0; attempt < 3; ++attempt) {
            program.Frames(3);
            engine::SceneManager::LoadScene(0);
            program.Frame();
        }
        program.Finish();
    }
    const auto files = Recordings(folder.Path());
    ASSERT_EQ(files.size(), 2u);
    Recording recording = ReadRecording(files[0]);
    recording.contentVersion = "0123456789abcdef";
    try {
        ReplayRun run(recording, kContent);
        ADD_FAILURE() << "a replay of other content ran";
    } catch (const ReplayRefused& e) {
        EXPECT_NE(std::string(e.what()).find("recorded with other content"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace playtest
