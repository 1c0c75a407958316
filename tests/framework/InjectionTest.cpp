#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "TestSystems.h"
#include "framework/BootstrapAccess.h"
#include "framework/InjectionsInstaller.h"

namespace framework_test {
namespace {

using Vantor::GameStateID;

class InjectionTest : public FrameworkFixture {
  protected:
    void Build() {
        engine::Scene::BuildScope build(scene);
        bootstrap = MakeFramework({GameStateID::Game});
        injections = bootstrap->gameObject()->GetComponent<Vantor::InjectionsInstaller>();
        engine::GameObject* state = MakeState("State", GameStateID::Game);
        probe = MakeSystem<InjectProbeSystem>("Probe", state);
        probe->designerConfig = &otherConfig;
        probe->configs = {&otherConfig};
        base = MakeSystem<PrivateBaseSystem>("Base", state);
        derived = MakeSystem<PrivateDerivedSystem>("Derived", state);
        build.Commit();
    }

    GameConfig otherConfig;
    TestAsset firstAsset;
    TestAsset secondAsset;
    Vantor::Bootstrap* bootstrap = nullptr;
    Vantor::InjectionsInstaller* injections = nullptr;
    InjectProbeSystem* probe = nullptr;
    PrivateBaseSystem* base = nullptr;
    PrivateDerivedSystem* derived = nullptr;
};

TEST_F(InjectionTest, EveryFittingFieldTakesTheLastFittingItem) {
    Build();
    injections->additionalInjections = {&firstAsset, &secondAsset};
    Frame();
    EXPECT_EQ(probe->Player(), bootstrap->PlayerData());
    // The designer's asset is replaced by the bootstrap's configuration.
    EXPECT_EQ(probe->designerConfig, &config);
    // Two assets of one class: the second stays; the most general field ends with the last item of all.
    EXPECT_EQ(probe->asset, &secondAsset);
    EXPECT_EQ(probe->anything, &secondAsset);
    // Lists are not fields of an injectable type.
    EXPECT_EQ(probe->configs, (std::vector<GameConfig*>{&otherConfig}));
}

TEST_F(InjectionTest, WithoutAdditionalAssetsTheGeneralFieldEndsWithThePlayerRecord) {
    Build();
    Frame();
    EXPECT_EQ(probe->anything, bootstrap->PlayerData());
    EXPECT_EQ(probe->asset, nullptr);
}

TEST_F(InjectionTest, AFieldABaseClassKeepsPrivateIsNotSeenBySubclasses) {
    Build();
    Frame();
    // The class's own private field is injected; a subclass sees only what its base shares.
    EXPECT_EQ(base->Hidden(), &config);
    EXPECT_EQ(base->Shared(), &config);
    EXPECT_EQ(derived->Hidden(), nullptr);
    EXPECT_EQ(derived->Shared(), &config);
}

TEST_F(InjectionTest, OnlyRegisteredSystemsAreInjected) {
    Build();
    InjectProbeSystem* unregistered = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        engine::GameObject* off = Make("Off");
        unregistered = off->AddComponent<InjectProbeSystem>();
        off->SetActive(false);
        build.Commit();
    }
    Frame();
    EXPECT_EQ(unregistered->designerConfig, nullptr);
    EXPECT_EQ(unregistered->Player(), nullptr);
}

}  // namespace
}  // namespace framework_test
