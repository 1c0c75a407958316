// Pointer events on colliders, frame by frame, through a camera looking down at two cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/input/InputAccumulator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PointerEvents.h"

namespace engine {
namespace {

// Logs every pointer callback the test components get as "object:event" and compares the log frame
// by frame. The fixture points g_log at its own log_ while it lives, the recorders append to it,
// and Frame clears it, runs one ProcessPointerEvents step and returns a copy. The hovered collider
// is remembered by the scene's PhysicsWorld between steps, so the frames of one test build on each
// other and cannot be reordered freely.
std::vector<std::string>* g_log = nullptr;

class PointerRecorder : public Component {
    ENGINE_OBJECT(PointerRecorder, Component)

  public:
    void OnMouseDown() override { g_log->push_back(gameObject()->Name() + ":down"); }
    void OnMouseEnter() override { g_log->push_back(gameObject()->Name() + ":enter"); }
};
ENGINE_REGISTER(PointerRecorder)

class SecondRecorder : public Component {
    ENGINE_OBJECT(SecondRecorder, Component)

  public:
    void OnMouseDown() override { g_log->push_back(gameObject()->Name() + ":down2"); }
};
ENGINE_REGISTER(SecondRecorder)

// Destroys, on a press, what the test asks: its own object or the components after it.
class Destroyer : public Component {
    ENGINE_OBJECT(Destroyer, Component)

  public:
    // The log entry is written before anything is destroyed: with wholeObject set,
    // DestroyImmediate takes down the object this handler belongs to, so neither gameObject() nor
    // a member may be used after it.
    void OnMouseDown() override {
        g_log->push_back(gameObject()->Name() + ":destroying");
        if (wholeObject) {
            GetScene()->DestroyImmediate(gameObject());
        } else {
            GetScene()->DestroyImmediate(gameObject()->GetComponent<PointerRecorder>());
        }
    }
    bool wholeObject = true;
};
ENGINE_REGISTER(Destroyer)

class PointerEventsTest : public ::testing::Test {
  protected:
    // The camera hangs 20 above the origin, pitched 90 degrees to look straight down. The boxes
    // are 3 wide with centres 5 apart, so A covers x from -1.5 to 1.5 and B from 3.5 to 6.5. The
    // gap between them holds the point x = 2.5 that Between aims at.
    PointerEventsTest() {
        Scene::SetActive(&scene_);
        g_log = &log_;
        GameObject* camera = scene_.CreateGameObject("Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition(Vec3(0, 20, 0));
        camera->transform()->SetEulerAngles(Vec3(90, 0, 0));
        camera_ = camera->AddComponent<Camera>();
        a_ = Cell("A", Vec3(0, 0, 0));
        b_ = Cell("B", Vec3(5, 0, 0));
    }
    ~PointerEventsTest() override {
        // This body runs before the members are destroyed, and log_ goes before scene_, so the
        // global must let go of the log here rather than point at a dead vector while the scene is
        // torn down.
        g_log = nullptr;
        Scene::SetActive(nullptr);
    }

    GameObject* Cell(const std::string& name, Vec3 position) {
        GameObject* go = scene_.CreateGameObject(name);
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(Vec3(3, 0.5f, 3));
        go->AddComponent<PointerRecorder>();
        return go;
    }

    // Reads the object's transform, so it needs a living object; a test that destroys its target
    // has to take the position beforehand.
    Vec2 Over(GameObject* go) const { return Vec2(camera_->WorldToScreenPoint(go->transform()->Position())); }
    Vec2 Between() const { return Vec2(camera_->WorldToScreenPoint(Vec3(2.5f, 0, 0))); }

    // One frame; returns what the components were told.
    std::vector<std::string> Frame(Vec2 position, bool down = false, bool held = false,
                                   bool blockedByUi = false) {
        log_.clear();
        ProcessPointerEvents(scene_, *camera_, PointerSample{position, down, held}, blockedByUi);
        return log_;
    }

    Scene scene_;
    Camera* camera_ = nullptr;
    GameObject* a_ = nullptr;
    GameObject* b_ = nullptr;
    std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

TEST_F(PointerEventsTest, DeliversPressesAndEntriesFrameByFrame) {
    EXPECT_EQ(Frame(Between()), Log{});
    EXPECT_EQ(Frame(Over(a_)), (Log{"A:enter"}));
    EXPECT_EQ(PhysicsWorld::Find(scene_)->Hovered(), a_->GetComponent<Collider>());
    EXPECT_EQ(Frame(Over(a_)), Log{}) << "staying over a cell is not entering it";
    EXPECT_EQ(Frame(Over(a_), true, true), (Log{"A:down"}));
    // Only the down flag makes a press: held alone, while moving from A to B, gives B an enter and
    // no down.
    EXPECT_EQ(Frame(Over(b_), false, true), (Log{"B:enter"})) << "entering with the button held";
    EXPECT_EQ(Frame(Between(), false, true), Log{});
    EXPECT_EQ(PhysicsWorld::Find(scene_)->Hovered(), nullptr);
    EXPECT_EQ(Frame(Over(b_), false, true), (Log{"B:enter"})) << "coming back enters again";
    EXPECT_EQ(Frame(Over(a_), true, true), (Log{"A:down", "A:enter"}))
        << "a tap onto a new cell: press first";
    // A position left of the screen hits nothing and also ends the hover, which is why the next
    // frame enters A a second time.
    EXPECT_EQ(Frame(Vec2(-10, 300)), Log{}) << "off screen";
    EXPECT_EQ(Frame(Over(a_)), (Log{"A:enter"}));
}

TEST_F(PointerEventsTest, UiInFrontBlocksAndClearsTheHover) {
    EXPECT_EQ(Frame(Over(a_)), (Log{"A:enter"}));
    // The pointer is still over A and pressed, yet the blocked frame logs nothing and forgets A,
    // so the same position enters again once the block is gone.
    EXPECT_EQ(Frame(Over(a_), true, true, true), Log{});
    EXPECT_EQ(PhysicsWorld::Find(scene_)->Hovered(), nullptr);
    EXPECT_EQ(Frame(Over(a_)), (Log{"A:enter"})) << "leaving the UI element onto the cell enters it";
}

TEST_F(PointerEventsTest, EveryEnabledComponentOfTheObjectIsCalledInOrder) {
    a_->AddComponent<SecondRecorder>();
    // Handlers run in the order the components were added. SecondRecorder has no enter handler, so
    // A:enter shows up once.
    EXPECT_EQ(Frame(Over(a_), true, true), (Log{"A:down", "A:down2", "A:enter"}));
    a_->GetComponent<PointerRecorder>()->SetEnabled(false);
    // A is still hovered from the frame before, so there is no enter here that the disabled
    // recorder could have missed; just the press reaches the other component.
    EXPECT_EQ(Frame(Over(a_), true, true), (Log{"A:down2"}));
    // A disabled collider is not there for the pointer.
    b_->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(Frame(Over(b_), true, true), Log{});
}

TEST_F(PointerEventsTest, ComponentsDestroyedByAHandlerAreNotCalledAfterwards) {
    // Destroying a later component of the same object: the victim is neither pressed nor entered.
    scene_.DestroyImmediate(b_->GetComponent<PointerRecorder>());
    b_->AddComponent<Destroyer>()->wholeObject = false;
    // The recorder was removed and is added again so that it comes after Destroyer. In its first
    // place it would have been pressed before Destroyer ran, and the case would prove nothing.
    b_->AddComponent<PointerRecorder>();
    EXPECT_EQ(Frame(Over(b_), true, true), (Log{"B:destroying"}));

    // Destroying the whole object, the last collider of the scene: the world goes with it mid-call.
    scene_.DestroyImmediate(b_);
    GameObject* doomed = a_;
    scene_.DestroyImmediate(doomed->GetComponent<PointerRecorder>());
    doomed->AddComponent<Destroyer>();
    doomed->AddComponent<PointerRecorder>();
    // Taken while the object lives, because the last frame below presses the same spot after it is
    // gone.
    const Vec2 at = Over(doomed);
    EXPECT_EQ(Frame(at, true, true), (Log{"A:destroying"}));
    EXPECT_EQ(PhysicsWorld::Find(scene_), nullptr);
    // With no collider left there is no PhysicsWorld either, and a step must cope with that and
    // call nobody.
    EXPECT_EQ(Frame(at, true, true), Log{});
}

TEST_F(PointerEventsTest, ReadsTheFramesInputState) {
    InputAccumulator input;
    input.Add(InputEvent::PointerMove(Over(b_)));
    // Both events fall into one built frame, so the press and the entry come from a single step,
    // press first as with a tap.
    input.Add(InputEvent::PointerDown(Over(b_)));
    ProcessPointerEvents(scene_, *camera_, input.BuildFrame());
    EXPECT_EQ(log_, (Log{"B:down", "B:enter"}));
}

}  // namespace
}  // namespace engine
