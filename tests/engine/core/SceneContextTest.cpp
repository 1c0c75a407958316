// A scene's context holds state of modules the core does not know; it dies with the scene, after the
// scene's objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneContext.h"

namespace hexhold_test {
namespace {

using engine::Scene;

std::vector<std::string>& ContextLog() {
    static std::vector<std::string> log;
    return log;
}

// Stands in for a module's world: it records when it is made and destroyed, and how many objects its scene
// still had then.
template <int N>
class ModuleState {
  public:
    explicit ModuleState(Scene& scene) : scene_(scene) {
        ContextLog().push_back("made " + std::to_string(N));
    }
    ~ModuleState() {
        ContextLog().push_back("destroyed " + std::to_string(N) + " with " +
                               std::to_string(scene_.Roots().size()) + " roots left");
    }
    int value = 0;

  private:
    Scene& scene_;
};

TEST(SceneContext, IsMadeOnFirstUseKeptPerSceneAndDiesWithTheSceneAfterItsObjects) {
    ContextLog().clear();
    {
        Scene scene;
        scene.CreateGameObject("board");
        EXPECT_EQ(scene.Context().Find<ModuleState<1>>(), nullptr) << "finding never makes one";
        scene.Context().Get<ModuleState<1>>().value = 7;
        scene.Context().Get<ModuleState<2>>();
        EXPECT_EQ(scene.Context().Get<ModuleState<1>>().value, 7) << "one per scene and type";
        {
            Scene other;
            EXPECT_EQ(other.Context().Get<ModuleState<1>>().value, 0) << "each scene has its own";
        }
        EXPECT_EQ(ContextLog(),
                  (std::vector<std::string>{"made 1", "made 2", "made 1", "destroyed 1 with 0 roots left"}));
        ContextLog().clear();
    }
    EXPECT_EQ(ContextLog(),
              (std::vector<std::string>{"destroyed 2 with 0 roots left", "destroyed 1 with 0 roots left"}));
}

TEST(SceneContext, ADroppedContextStartsAfreshOnTheNextUse) {
    Scene scene;
    scene.Context().Get<ModuleState<3>>().value = 5;
    scene.Context().Drop<ModuleState<3>>();
    EXPECT_EQ(scene.Context().Find<ModuleState<3>>(), nullptr);
    EXPECT_EQ(scene.Context().Get<ModuleState<3>>().value, 0);
    scene.Context().Drop<ModuleState<4>>();  // dropping what was never made is harmless
}

}  // namespace
}  // namespace hexhold_test
