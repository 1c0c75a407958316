/*
 * Tests the sound and haptics switches at two levels: SettingsData working directly on a store,
 * and the SettingsUI panel in a loaded demonstration scene driven by taps. The first test hands
 * SettingsData its own MemoryStore, the refused-write test puts a RefusingStore in place through a
 * Scope, and the panel tests read the fixture's store. That store outlives Close and a second Open
 * within a test, which is how a restart is played.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SnippetsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/TextLabel.h"
#include "engine/ui/Image.h"
#include "snippets/settings/SettingsData.h"
#include "snippets/settings/SettingsUI.h"
#include "support/RefusingStore.h"

namespace snippets_test {
namespace {

using Snippets::Settings::SettingsData;
using Snippets::Settings::SettingsUI;

constexpr const char* kSound = "game.sound.state";
constexpr const char* kHaptic = "game.haptic.state";

TEST(SettingsDataTest, StoredValuesReadAsOnOnlyWhenOneAndSwitchingWritesOneOrZero) {
    struct Case {
        const char* name;
        // A missing entry reads as on, a stored value as on when it is 1. Switching writes the
        // opposite of what was read, so a stored 2 reads as off and becomes 1.
        std::optional<std::int32_t> stored;
        bool on;
        std::int32_t afterSwitch;
    };
    const std::vector<Case> cases = {
        {"no entry", std::nullopt, true, 0},
        {"1", 1, true, 0},
        {"0", 0, false, 1},
        {"2", 2, false, 1},
        {"-1", -1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MemoryStore store;
        if (c.stored) {
            store.SetInt(kSound, *c.stored);
            store.SetInt(kHaptic, *c.stored);
        }
        SettingsData data(&store);
        EXPECT_EQ(data.SoundState(), c.on);
        EXPECT_EQ(data.HapticState(), c.on);
        EXPECT_EQ(store.Size(), c.stored ? 2u : 0u) << "reading writes nothing";

        data.SwitchSound();
        // 99 is neither 0 nor 1 nor any stored case, so a missing entry cannot pass for a written
        // one.
        EXPECT_EQ(store.GetInt(kSound, 99), c.afterSwitch);
        // Without an entry this expects the fallback 99, so the key must still be absent; a stored
        // 2 must still be 2, not tidied to 0 or 1.
        EXPECT_EQ(store.GetInt(kHaptic, 99), c.stored.value_or(99)) << "the haptics entry is left alone";
        data.SwitchHaptic();
        EXPECT_EQ(store.GetInt(kHaptic, 99), c.afterSwitch);
        EXPECT_EQ(store.GetInt(kSound, 99), c.afterSwitch);
    }
}

// A store that refuses writes (a full browser storage): the switch holds, the refusal is reported once, a
// panel opened again in the same run shows the newest choice, and the next write that goes through keeps it.
TEST_F(SnippetsFixture, ARefusedSwitchIsReportedOnceShownAgainWithinTheRunAndKeptByTheNextWrite) {
    hexhold_test::RefusingStore refusing;
    Vantor::Tools::Store::Scope scope(refusing);
    refusing.refuse = true;
    {
        SettingsData data;
        // From the default on, three switches give off, on, off. The odd count leaves a state that
        // differs from the default, so a lost choice would show.
        data.SwitchSound();
        data.SwitchSound();
        data.SwitchSound();
        EXPECT_FALSE(data.SoundState());
    }
    // Three refusals against one warning: later switches still try to write, and just the report
    // is held back.
    EXPECT_EQ(refusing.refused, 3);
    EXPECT_EQ(Logged(engine::LogLevel::Warning).size(), 1u);
    EXPECT_FALSE(refusing.HasKey(kSound));
    // A new object over a store without the sound entry would read on by default, so off has to
    // come from state kept outside the first object.
    EXPECT_FALSE(SettingsData().SoundState()) << "read back within the run";

    refusing.refuse = false;
    SettingsData later;
    later.SwitchHaptic();
    EXPECT_EQ(refusing.GetInt(kSound, 99), 0) << "the refused switch is written with the next write";
    EXPECT_EQ(refusing.GetInt(kHaptic, 99), 0);
    EXPECT_EQ(Logged(engine::LogLevel::Warning).size(), 1u);
}

class SettingsUITest : public SnippetsFixture {
  protected:
    SettingsUI* Panel() { return runtime->GetScene().FindObjectOfType<SettingsUI>(true); }
    // Expects the button to exist under the panel and to carry an Image, as neither lookup is
    // tested for null.
    std::string Picture(const std::string& button) {
        return runtime->GetScene().Find("/Canvas/Panel/" + button)->GetComponent<engine::Image>()->sprite;
    }
    bool Shown(const std::string& path) { return runtime->GetScene().Find(path)->ActiveInHierarchy(); }
};

TEST_F(SettingsUITest, EachClickSwitchesStoresTellsAndShowsOneSwitchOnly) {
    Open("scenes/settings_demo");
    SettingsUI* panel = Panel();
    ASSERT_NE(panel, nullptr);
    std::vector<bool> sound;
    std::vector<bool> haptic;
    // The recorders start after the first frame, so they hold what the taps cause. Comparing whole
    // vectors also catches a doubled or misordered event.
    panel->OnSoundStateChanged.Subscribe([&sound](bool on) { sound.push_back(on); });
    panel->OnHapticStateChanged.Subscribe([&haptic](bool on) { haptic.push_back(on); });

    // First run: both on, the enabled pictures, nothing written.
    EXPECT_TRUE(panel->SoundState());
    EXPECT_TRUE(panel->HapticState());
    EXPECT_EQ(Picture("SoundButton"), "sprites/settings/sound_on");
    EXPECT_EQ(Picture("HapticButton"), "sprites/settings/haptic_on");
    EXPECT_EQ(store.Size(), 0u);

    Tap("/Canvas/Panel/SoundButton");
    EXPECT_EQ(store.GetInt(kSound, 99), 0);
    EXPECT_FALSE(store.HasKey(kHaptic));
    EXPECT_EQ(sound, std::vector<bool>{false});
    EXPECT_EQ(Picture("SoundButton"), "sprites/settings/sound_off");
    EXPECT_EQ(Picture("HapticButton"), "sprites/settings/haptic_on");

    Tap("/Canvas/Panel/SoundButton");
    EXPECT_EQ(store.GetInt(kSound, 99), 1);
    EXPECT_EQ(sound, (std::vector<bool>{false, true}));
    EXPECT_EQ(Picture("SoundButton"), "sprites/settings/sound_on");

    Tap("/Canvas/Panel/HapticButton");
    EXPECT_EQ(store.GetInt(kHaptic, 99), 0);
    // A single entry after three taps shows that the two sound taps raised no haptics event.
    EXPECT_EQ(haptic, std::vector<bool>{false});
    EXPECT_EQ(Picture("HapticButton"), "sprites/settings/haptic_off");
    // The bytes C2 B7 are the UTF-8 form of the middle dot.
    EXPECT_EQ(runtime->GetScene().Find("/Canvas/Status")->GetComponent<engine::TextLabel>()->text,
              "Sound on  \xC2\xB7  Haptics off");

    // The next start reads what was stored.
    Close();
    Open("scenes/settings_demo");
    // Close destroyed the objects behind `panel`, so the panel is looked up again in the new
    // scene.
    EXPECT_TRUE(Panel()->SoundState());
    EXPECT_FALSE(Panel()->HapticState());
    EXPECT_EQ(Picture("HapticButton"), "sprites/settings/haptic_off");
}

TEST_F(SettingsUITest, TheDemonstrationClosesThePanelWithItsCloseButtonAndOpensItAgain) {
    Open("scenes/settings_demo");
    EXPECT_TRUE(Shown("/Canvas/Panel"));
    EXPECT_FALSE(Shown("/Canvas/OpenButton"));
    Tap("/Canvas/Panel/CloseButton");
    EXPECT_FALSE(Shown("/Canvas/Panel"));
    EXPECT_TRUE(Shown("/Canvas/OpenButton"));
    Tap("/Canvas/OpenButton");
    EXPECT_TRUE(Shown("/Canvas/Panel"));
    EXPECT_FALSE(Shown("/Canvas/OpenButton"));
    // Closing and reopening the panel must not store a preference.
    EXPECT_EQ(store.Size(), 0u);
}

}  // namespace
}  // namespace snippets_test
