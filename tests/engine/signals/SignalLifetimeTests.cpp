// Signals outlive scenes; the listeners of a scene's objects must not. These run a real scene load, so
// the destroyed components' memory is really freed before the next dispatch (ASan sees any call into it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/signals/Signal.h"
#include "engine/signals/Signals.h"

namespace hexhold_test {

class PingSignal : public engine::Signal<int> {};
class PongSignal : public engine::Signal<> {};

int g_calls = 0;

// Adds its listener in Awake and never removes it: the bug the hub has to survive.
class ForgetfulListener : public engine::Component {
    ENGINE_OBJECT(ForgetfulListener, engine::Component)

  public:
    void Awake() override {
        engine::Signals::Get<PingSignal>().AddListener(this, &ForgetfulListener::OnPing);
    }
    void OnPing(int value) { g_calls += value + static_cast<int>(payload.size()); }
    std::string payload =
        std::string(32, 'x');  // a heap block of its own, so a stale call reads freed memory
};
ENGINE_REGISTER(ForgetfulListener)

// The same bug with a lambda keyed by its component.
class ForgetfulKeyedListener : public engine::Component {
    ENGINE_OBJECT(ForgetfulKeyedListener, engine::Component)

  public:
    void Awake() override {
        engine::Signals::Get<PongSignal>().AddListener(
            this, "pong", [this] { g_calls += static_cast<int>(payload.size()); });
    }
    std::string payload = std::string(32, 'y');
};
ENGINE_REGISTER(ForgetfulKeyedListener)

// Removes what it added, as every system must: no warning for it.
class TidyListener : public engine::Component {
    ENGINE_OBJECT(TidyListener, engine::Component)

  public:
    void Awake() override { engine::Signals::Get<PingSignal>().AddListener(this, &TidyListener::OnPing); }
    void OnDestroy() override {
        engine::Signals::Get<PingSignal>().RemoveListener(this, &TidyListener::OnPing);
    }
    void OnPing(int /*value*/) { ++g_calls; }
};
ENGINE_REGISTER(TidyListener)

namespace {

class SignalLifetime : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls = 0;
        previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
            if (level == engine::LogLevel::Warning) {
                warnings.emplace_back(message);
            }
        });
    }
    void TearDown() override {
        engine::Log::SetSink(previous_);
        engine::Signals::ResetAllForTests();
    }

    static engine::Runtime::Options Options() {
        engine::Runtime::Options options;
        options.contentRoot = HEXHOLD_FIXTURES_DIR "/signals";
        return options;
    }

    std::vector<std::string> warnings;

  private:
    engine::Log::Sink previous_;
};

TEST_F(SignalLifetime, AListenerLeftBehindByADestroyedComponentIsDroppedWithOneWarning) {
    engine::Runtime runtime(Options());
    runtime.LoadScene("scenes/listeners");
    runtime.RunFrame();
    auto& ping = engine::Signals::Get<PingSignal>();
    auto& pong = engine::Signals::Get<PongSignal>();
    ping.Dispatch(1);
    pong.Dispatch();
    EXPECT_EQ(g_calls, (1 + 32) + 1 + 32) << "alive, every listener is called";

    engine::SceneManager::LoadScene("scenes/other");
    runtime.RunFrames(2);  // the load, then a frame after it: the old components are freed
    ASSERT_NE(runtime.GetScene().Find("/Other"), nullptr);
    EXPECT_EQ(ping.ListenerCount(), 1u)
        << "the tidy listener removed itself; the forgetful one is still listed";

    g_calls = 0;
    ping.Dispatch(1);
    pong.Dispatch();
    EXPECT_EQ(g_calls, 0);
    EXPECT_EQ(ping.ListenerCount(), 0u);
    EXPECT_EQ(pong.ListenerCount(), 0u);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("ForgetfulListener"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("ForgetfulKeyedListener"), std::string::npos) << warnings[1];

    ping.Dispatch(1);
    pong.Dispatch();
    EXPECT_EQ(warnings.size(), 2u) << "one warning per forgotten listener, not one per dispatch";
}

TEST_F(SignalLifetime, AListenerOfADestroyedObjectIsNotCalledEvenBeforeItsMemoryIsFreed) {
    engine::Runtime runtime(Options());
    runtime.LoadScene("scenes/listeners");
    runtime.RunFrame();
    engine::Scene& scene = runtime.GetScene();
    scene.Destroy(scene.Find("/Forgetful"));
    scene.ProcessPendingDestroys();  // dead now, freed only at the end of the frame
    g_calls = 0;
    engine::Signals::Get<PingSignal>().Dispatch(1);
    EXPECT_EQ(g_calls, 1) << "only the tidy listener, whose object lives";
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SignalLifetime, ANewObjectListeningAtAFreedAddressIsNotMistakenForTheOldOne) {
    engine::Runtime runtime(Options());
    auto& ping = engine::Signals::Get<PingSignal>();
    // Whether the allocator hands the same address back is up to it; the hub must be right either way.
    for (int i = 0; i < 8; ++i) {
        runtime.LoadScene("scenes/listeners");
        runtime.RunFrame();
        g_calls = 0;
        ping.Dispatch(0);
        EXPECT_EQ(g_calls, 32 + 1) << "load " << i << ": the live forgetful and tidy listeners, once each";
    }
}

}  // namespace
}  // namespace hexhold_test
