// Builds commit explicitly; a build that fails (before or during its commit) leaves nothing in the scene.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/BuildError.h"
#include "engine/core/Fields.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace hexhold_test {

// Hooks in the order they ran, as "<hook> <path>".
std::vector<std::string>& BuildLog() {
    static std::vector<std::string> log;
    return log;
}

// Records every lifecycle hook; throws from Awake when `failAwake` is set (a copy keeps it: it is a field).
class HookRecorder : public engine::Component {
    ENGINE_OBJECT(HookRecorder, engine::Component)

  public:
    bool failAwake = false;
    // Made by this Awake at once (outside any build), like a system that spawns its helpers.
    bool spawnInAwake = false;

    void Describe(engine::Fields& f) override {
        Component::Describe(f);
        f.Field("failAwake", failAwake);
        f.Field("spawnInAwake", spawnInAwake);
    }
    void OnAttach() override { BuildLog().push_back("OnAttach " + gameObject()->Path()); }
    void Awake() override {
        BuildLog().push_back("Awake " + gameObject()->Path());
        if (spawnInAwake) {
            GetScene()->CreateGameObject("spawned")->AddComponent<HookRecorder>();
        }
        if (failAwake) {
            throw std::runtime_error("no board to stand on");
        }
    }
    void OnDestroy() override { BuildLog().push_back("OnDestroy " + gameObject()->Path()); }
    void OnDetach() override { BuildLog().push_back("OnDetach " + gameObject()->Path()); }
};
ENGINE_REGISTER(HookRecorder)

namespace {

using engine::BuildError;
using engine::GameObject;
using engine::Scene;
using Strings = std::vector<std::string>;

Strings RootNames(const Scene& scene) {
    Strings names;
    for (const auto& root : scene.Roots()) {
        if (root->IsAlive()) {
            names.push_back(root->Name());
        }
    }
    return names;
}

HookRecorder* Recorder(Scene& scene, const std::string& name, GameObject* parent = nullptr) {
    return scene.CreateGameObject(name, parent != nullptr ? parent->transform() : nullptr)
        ->AddComponent<HookRecorder>();
}

// Runs `f` and returns the BuildError it must throw.
template <class F>
BuildError ExpectBuildError(F&& f) {
    try {
        f();
    } catch (const BuildError& e) {
        return e;
    }
    ADD_FAILURE() << "no BuildError was thrown";
    return BuildError("", "", "", "");
}

class BuildScopeTest : public ::testing::Test {
  protected:
    BuildScopeTest() {
        BuildLog().clear();
        previousSink_ = engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    ~BuildScopeTest() override { engine::Log::SetSink(previousSink_); }

    Scene scene;
    Strings logged;

  private:
    engine::Log::Sink previousSink_;
};

TEST_F(BuildScopeTest, AnAwakeThatThrowsRollsTheWholeBuildBackAndNamesTheObjectAndClass) {
    Recorder(scene, "keep");
    BuildLog().clear();
    const BuildError error = ExpectBuildError([&] {
        Scene::BuildScope scope(scene);
        Recorder(scene, "a");
        GameObject* b = scene.CreateGameObject("b");
        Recorder(scene, "child", b)->failAwake = true;
        Recorder(scene, "c");
        scope.Commit();
    });
    EXPECT_EQ(error.ObjectPath(), "/b/child");
    EXPECT_EQ(error.ClassName(), "HookRecorder");
    EXPECT_STREQ(error.what(), "Awake of HookRecorder on /b/child failed: no board to stand on");

    EXPECT_EQ(RootNames(scene), Strings{"keep"});
    EXPECT_EQ(scene.FindObjectsOfType<HookRecorder>(true).size(), 1u);
    // Everything was attached before anything woke; only what woke is told it is destroyed, and everything
    // attached is detached. c never woke.
    EXPECT_EQ(BuildLog(),
              (Strings{"OnAttach /a", "OnAttach /b/child", "OnAttach /c", "Awake /a", "Awake /b/child",
                       "OnDestroy /a", "OnDetach /a", "OnDetach /b/child", "OnDetach /c"}));
    // Nothing of the build is waiting for its Start.
    for (engine::Component* c : scene.TakePendingStarts()) {
        EXPECT_EQ(c->gameObject()->Name(), "keep");
    }
    scene.CollectGarbage();  // the rolled-back objects are freed cleanly (checked under ASan)
}

TEST_F(BuildScopeTest, ObjectsMadeByAnAwakeOfAFailedBuildGoWithIt) {
    EXPECT_THROW(
        {
            Scene::BuildScope scope(scene);
            Recorder(scene, "spawner")->spawnInAwake = true;
            Recorder(scene, "broken")->failAwake = true;
            scope.Commit();
        },
        BuildError);
    EXPECT_TRUE(RootNames(scene).empty());
    EXPECT_EQ(BuildLog(),
              (Strings{"OnAttach /spawner", "OnAttach /broken", "Awake /spawner", "OnAttach /spawned",
                       "Awake /spawned", "Awake /broken", "OnDestroy /spawner", "OnDetach /spawner",
                       "OnDetach /broken", "OnDestroy /spawned", "OnDetach /spawned"}));
}

TEST_F(BuildScopeTest, AScopeLeftWithoutCommitDropsItsPartWithoutAnyHook) {
    GameObject* keep = scene.CreateGameObject("keep");
    BuildLog().clear();
    EXPECT_THROW(
        {
            Scene::BuildScope outer(scene);
            Recorder(scene, "outer");
            {
                Scene::BuildScope inner(scene);
                Recorder(scene, "inner");
                keep->AddComponent<HookRecorder>();
                inner.Commit();  // handed to the outer scope, not woken yet
            }
            EXPECT_TRUE(BuildLog().empty());
            throw std::runtime_error("the level file ended early");
        },
        std::runtime_error);
    EXPECT_EQ(RootNames(scene), Strings{"keep"});
    EXPECT_EQ(keep->GetComponent<HookRecorder>(), nullptr);
    EXPECT_TRUE(BuildLog().empty());

    // An inner scope that is left uncommitted takes only its own part.
    {
        Scene::BuildScope outer(scene);
        Recorder(scene, "kept");
        {
            Scene::BuildScope inner(scene);
            Recorder(scene, "dropped");
        }
        outer.Commit();
    }
    EXPECT_EQ(RootNames(scene), (Strings{"keep", "kept"}));
    EXPECT_EQ(BuildLog(), (Strings{"OnAttach /kept", "Awake /kept"}));
}

TEST_F(BuildScopeTest, CommittingTwiceIsAnError) {
    Scene::BuildScope scope(scene);
    scope.Commit();
    EXPECT_THROW(scope.Commit(), std::logic_error);
}

TEST_F(BuildScopeTest, ACopyWhoseAwakeThrowsLeavesNoHalfCopy) {
    GameObject* unit = scene.CreateGameObject("unit");
    Recorder(scene, "body", unit);
    Recorder(scene, "weapon", unit)->failAwake = true;  // after it woke: only the copy fails
    BuildLog().clear();

    const BuildError error = ExpectBuildError([&] { engine::Instantiate(*unit); });
    EXPECT_EQ(error.ObjectPath(), "/unit/weapon");
    ASSERT_EQ(RootNames(scene), Strings{"unit"});
    EXPECT_EQ(scene.Roots()[0].get(), unit);
    EXPECT_EQ(scene.FindObjectsOfType<HookRecorder>().size(), 2u);  // the original's, untouched
    EXPECT_EQ(BuildLog(), (Strings{"OnAttach /unit/body", "OnAttach /unit/weapon", "Awake /unit/body",
                                   "Awake /unit/weapon", "OnDestroy /unit/body", "OnDetach /unit/body",
                                   "OnDetach /unit/weapon"}));
    EXPECT_TRUE(logged.empty());
}

}  // namespace
}  // namespace hexhold_test
