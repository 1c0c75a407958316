/*
 * Exercises the framework helpers with small literal inputs: list helpers, command undo, direction
 * maths, scene lookups, field reflection, the data inspector and contact relays. The plain cases
 * call the helpers directly, while those on UtilitiesSceneTest create objects through the fixture
 * and read them back. Cases that draw random numbers seed the shared generator first, so a failure
 * can be repeated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "TestSystems.h"
#include "engine/loop/Random.h"
#include "framework/CollectionExtensions.h"
#include "framework/CollisionListener.h"
#include "framework/CommandProcessor.h"
#include "framework/CorvexExtensions.h"
#include "framework/DataDrawer.h"
#include "framework/FieldsDump.h"
#include "framework/MathExtentions.h"
#include "framework/ReflectionExtensions.h"

namespace framework_test {
namespace {

using Strings = std::vector<std::string>;
using Vantor::CollectionExtensions;
using Vantor::Extensions::MathExtentions;

TEST(CollectionExtensionsTest, PushKeepsTheNewestItemsWithinMaxCount) {
    Strings list;
    CollectionExtensions::Push(list, std::string("a"), 3);
    CollectionExtensions::Push(list, std::string("b"), 3);
    CollectionExtensions::Push(list, std::string("c"), 3);
    EXPECT_EQ(list, (Strings{"a", "b", "c"}));
    // The fourth push exceeds the limit of 3, so "a" leaves from the front and the rest keep their
    // insertion order.
    CollectionExtensions::Push(list, std::string("d"), 3);
    EXPECT_EQ(list, (Strings{"b", "c", "d"}));
    // A limit of 0 is refused with an exception; it does not mean "unlimited" or "leave the list
    // empty".
    EXPECT_THROW(CollectionExtensions::Push(list, std::string("e"), 0), std::out_of_range);
}

TEST(CollectionExtensionsTest, GetRandomStaysInItsRange) {
    engine::Random::InitState(7);
    std::vector<int> list = {0, 1, 2, 3, 4};
    std::set<int> seen;
    // Three values are possible, so 200 draws make it practically certain that each turns up and
    // the exact set comparison below can hold.
    for (int i = 0; i < 200; ++i) {
        int index = -1;
        // Each element equals its own position, so the returned value can be checked against the
        // index written to the out parameter. With a start of 2 and an end of 0 the draws cover 2,
        // 3 and 4: an end of 0 stands for the end of the list.
        const int value = CollectionExtensions::GetRandom(list, index, 2, 0);
        EXPECT_EQ(value, index);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // The upper bound is exclusive: the range from 1 to 2 holds index 1 alone, so the result is
    // fixed whatever the generator gives.
    EXPECT_EQ(CollectionExtensions::GetRandom(list, 1, 2), 1);

    std::vector<int> empty;
    // An empty list, an end beyond the five elements and a negative start all throw; bounds are
    // not clamped to the list.
    EXPECT_THROW(CollectionExtensions::GetRandom(empty), std::out_of_range);
    EXPECT_THROW(CollectionExtensions::GetRandom(list, 3, 9), std::out_of_range);
    EXPECT_THROW(CollectionExtensions::GetRandom(list, -1, 2), std::out_of_range);
}

// A command that writes one line to a shared log when it is done and one when it is undone, so a
// test can compare the exact order of calls.
class Recording final : public Vantor::ICommand {
  public:
    Recording(std::string name, Strings& log) : name_(std::move(name)), log_(log) {}
    void Execute() override { log_.push_back("do " + name_); }
    void Undo() override { log_.push_back("undo " + name_); }

  private:
    std::string name_;
    // Held by reference, so the log has to outlive the command; the test declares its log before
    // the processor, which is therefore destroyed first.
    Strings& log_;
};

TEST(CommandProcessorTest, UndoTakesBackTheOldestCommand) {
    Strings log;
    Vantor::CommandProcessor processor(4);
    processor.Process(std::make_shared<Recording>("A", log));
    processor.Process(std::make_shared<Recording>("B", log));
    // Undo works first in, first out: A was processed before B and is taken back before it, unlike
    // the usual undo stack. The third call finds nothing left and adds no line.
    processor.Undo();
    processor.Undo();
    processor.Undo();
    EXPECT_EQ(log, (Strings{"do A", "do B", "undo A", "undo B"}));
}

TEST(MathExtentionsTest, PercentIsNotClamped) {
    // The result is (value - min) / (max - min): 15 gives 5 / 10 = 0.5, and 25 gives 15 / 10 =
    // 1.5, which stays above 1.
    EXPECT_FLOAT_EQ(MathExtentions::GetPercentOfValueInRange(15, 10, 20), 0.5f);
    EXPECT_FLOAT_EQ(MathExtentions::GetPercentOfValueInRange(25, 10, 20), 1.5f);
}

// Adds nothing to the fixture but a suite name of its own, under which the scene-based cases are
// grouped.
class UtilitiesSceneTest : public FrameworkFixture {};

TEST_F(UtilitiesSceneTest, DirectionsBetweenTransforms) {
    engine::Transform* from = Make("From")->transform();
    engine::Transform* to = Make("To")->transform();
    from->SetPosition({1, 1, 1});
    to->SetPosition({1, 1, 1});
    // Coinciding positions have no direction; the helper must give the zero vector here, not the
    // NaN of a division by zero length.
    EXPECT_EQ(MathExtentions::GetDirectionNormalized(*from, *to), engine::Vec3(0.0f));
    to->SetPosition({4, 5, 1});
    EXPECT_EQ(MathExtentions::GetDirection(*from, *to), engine::Vec3(3, 4, 0));
    // The offset (3, 4, 0) has length 5, so the unit vector is (0.6, 0.8, 0); neither fraction is
    // exact in binary, hence the tolerance.
    const engine::Vec3 unit = MathExtentions::GetDirectionNormalized(*from, *to);
    EXPECT_NEAR(unit.x, 0.6f, 1e-6f);
    EXPECT_NEAR(unit.y, 0.8f, 1e-6f);
    EXPECT_EQ(MathExtentions::GetDirectionIgnoreY(*from, *to), engine::Vec3(3, 0, 0));
    // Y is dropped before normalising: (3, 0, 0) becomes (1, 0, 0). Normalising first would leave
    // 0.6 in x.
    EXPECT_EQ(MathExtentions::GetDirectionNormalizedIgnoreY(*from, *to), engine::Vec3(1, 0, 0));
}

TEST_F(UtilitiesSceneTest, SceneLookupsAndEnumNames) {
    SystemA* a = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        // This decoy carries the same component, is made first and is switched off, so finding `a`
        // below shows that the lookup passes over inactive objects.
        Make("Off")->AddComponent<SystemA>()->gameObject()->SetActive(false);
        a = Make("On")->AddComponent<SystemA>();
        build.Commit();
    }
    SystemA* found = nullptr;
    Vantor::CorvexExtensions::FindOnScene(found);
    EXPECT_EQ(found, a);
    // A null argument falls back to the scene search, which gives the active component.
    EXPECT_EQ(Vantor::CorvexExtensions::FindOrUse<SystemA>(nullptr), a);
    SystemA* mine = a;
    EXPECT_EQ(Vantor::CorvexExtensions::FindOrUse(mine), a);

    EXPECT_EQ(Vantor::CorvexExtensions::GetName(ETutorState::waitingLevel_3), "waitingLevel_3");
    // A value without a registered name comes back as its number in text form, not as an empty
    // string or an exception.
    EXPECT_EQ(Vantor::CorvexExtensions::GetName(static_cast<ETutorState>(99)), "99");
    EXPECT_EQ(Vantor::CorvexExtensions::GetNames(std::vector<Vantor::GameStateID>{
                  Vantor::GameStateID::Result, Vantor::GameStateID::Loading}),
              (Strings{"Result", "Loading"}));
    engine::Random::InitState(3);
    for (int i = 0; i < 50; ++i) {
        const float value = Vantor::CorvexExtensions::FromMinMax({2.0f, 3.0f});
        // Both ends are accepted, so this checks the range and not whether 3.0 itself can be
        // drawn.
        EXPECT_GE(value, 2.0f);
        EXPECT_LE(value, 3.0f);
    }
}

TEST(ReflectionExtensionsTest, FieldsByNameAndInstancesByClassName) {
    PlayerData data;
    data.levelUI = 4;
    data.tutorState = ETutorState::attack;
    EXPECT_EQ(Vantor::ReflectionExtensions::FetchField<std::int32_t>(data, "levelUI"), 4);
    EXPECT_EQ(Vantor::ReflectionExtensions::FetchField<ETutorState>(data, "tutorState"), ETutorState::attack);
    EXPECT_TRUE(Vantor::ReflectionExtensions::HasField(data, "money"));
    EXPECT_FALSE(Vantor::ReflectionExtensions::HasField(data, "gems"));
    // An unknown name and a wrong type fail with the same exception. levelUI was read as a 32-bit
    // integer above, so asking for it as float throws; the value is not converted.
    EXPECT_THROW(Vantor::ReflectionExtensions::FetchField<float>(data, "gems"), std::invalid_argument);
    EXPECT_THROW(Vantor::ReflectionExtensions::FetchField<float>(data, "levelUI"), std::invalid_argument);

    std::unique_ptr<engine::Object> made = Vantor::ReflectionExtensions::CreateInstance("PlayerData");
    // CreateInstance returns the base type, so the cast is what proves that the name led to the
    // right class.
    ASSERT_NE(dynamic_cast<PlayerData*>(made.get()), nullptr);
    EXPECT_THROW(Vantor::ReflectionExtensions::CreateInstance("NoSuchClass"), std::invalid_argument);
    EXPECT_THROW(Vantor::ReflectionExtensions::CreateInstance("Installer"), std::invalid_argument);
}

TEST_F(UtilitiesSceneTest, TheDataInspectorShowsTheLiveRecords) {
    Vantor::Bootstrap* bootstrap = nullptr;
    engine::GameObject* inspector = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        bootstrap = MakeFramework({Vantor::GameStateID::Game});
        MakeState("State", Vantor::GameStateID::Game);
        inspector = Make("Inspector");
        // Only the drawer component is added here; the "PlayerData" and "GameData" children looked
        // up later must exist once the scope is committed and a frame has run.
        inspector->AddComponent<Vantor::Tools::DatasDrawer>();
        build.Commit();
    }
    Frame();
    // The streamed message is evaluated only when the assertion fails, which is when the list has
    // a first entry to show.
    ASSERT_TRUE(loop.Errors().empty()) << loop.Errors()[0];
    auto* player = inspector->FindChild("PlayerData")->GetComponent<Vantor::Tools::PlayerDataDrawer>();
    auto* game = inspector->FindChild("GameData")->GetComponent<Vantor::Tools::GameDataDrawer>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(game, nullptr);
    // These compare pointers: the drawers must refer to the bootstrap's own records, not to copies
    // of them.
    EXPECT_EQ(player->data, bootstrap->PlayerData());
    EXPECT_EQ(game->data, bootstrap->GameData());
    // Changed after the frame and read back without running another, so Text() has to build its
    // output from the record at the time of the call.
    bootstrap->GameData()->gemCount = 75;
    EXPECT_NE(game->Text().find("gemCount: 75"), std::string::npos) << game->Text();
    EXPECT_NE(player->Text().find("tutorState: installHex"), std::string::npos) << player->Text();
}

TEST_F(UtilitiesSceneTest, ContactRelaysRaiseTheirEventsWithTheOtherBody) {
    auto* listener = Make("Body")->AddComponent<Vantor::CollisionListener>();
    engine::Transform* other = Make("Other")->transform();
    std::vector<engine::Transform*> entered;
    // Only the trigger event has a subscriber, so the single entry expected below also shows that
    // a collision is not passed on as a trigger.
    listener->TriggerEnterEvent.Subscribe([&](engine::Transform* t) { entered.push_back(t); });
    listener->OnTriggerEnter(other);
    listener->OnCollisionEnter(other);  // nobody listens: nothing happens
    EXPECT_EQ(entered, std::vector<engine::Transform*>{other});
}

}  // namespace
}  // namespace framework_test
