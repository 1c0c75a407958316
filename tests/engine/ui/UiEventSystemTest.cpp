/*
 * Drives pointer presses, moves and releases through the UI event system and checks which button
 * hears them. The fixture's helpers turn each call into one frame of input for `ui`, and Watch
 * turns what the buttons report into strings in `log`, so a test can compare whole sequences of
 * events. The system remembers the pressed button between frames, and several tests change, hide
 * or destroy that button before the release. The last test goes through the shared system and the
 * free functions instead of the fixture's own instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UiFixture.h"
#include "engine/ui/UiLayout.h"

namespace hexhold_test {
namespace {

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::Vec2;

// The default headless screen is the reference one, so canvas units are pixels here and (540, 960) is the
// centre.
class UiEventSystemTest : public UiTest {
  protected:
    // Records "<name>.down" and "<name>.click" into `log`.
    void Watch(Button* button) {
        // The name is copied into both closures, so a listener does not read the button when it
        // runs.
        const std::string name = button->gameObject()->Name();
        // The key "log" can be the same for both events and for every button, because each event
        // keeps its own listeners.
        button->onPointerDown.AddListener(this, "log", [this, name] { log.push_back(name + ".down"); });
        button->onClick.AddListener(this, "log", [this, name] { log.push_back(name + ".click"); });
    }
    // Keeps the click entries in log order and cuts off the suffix: "A1.click" becomes "A1", while
    // "A1.down" is dropped.
    std::vector<std::string> Clicks() const {
        std::vector<std::string> out;
        for (const auto& entry : log) {
            // The length test must come first: size() is unsigned, so for an entry shorter than
            // six characters the subtraction would wrap round and compare would throw.
            if (entry.size() > 6 && entry.compare(entry.size() - 6, 6, ".click") == 0) {
                out.push_back(entry.substr(0, entry.size() - 6));
            }
        }
        return out;
    }

    // Shared by all watched buttons, so it also shows the order of events between them. Tests
    // clear it before each step they check on its own.
    std::vector<std::string> log;
};

// Canvas sort order decides first, then the draw order within a canvas: children over their
// parent, later siblings over earlier ones. The rectangles overlap on purpose, so each tap inside
// A but outside its centre has a second candidate.
TEST_F(UiEventSystemTest, TheTopmostButtonUnderThePointerGetsTheClick) {
    // Created first but sorted above the main canvas.
    GameObject* overlay = MakeCanvas("Overlay", 1)->gameObject();
    GameObject* main = MakeCanvas("Main", 0)->gameObject();
    Button* a = MakeButton("A", main, Vec2(600, 600));                                 // 240..840 x 660..1260
    // Centre (340, 760), covering 290..390 x 710..810, which lies wholly inside A.
    Button* a1 = MakeButton("A1", a->gameObject(), Vec2(100, 100), Vec2(-200, -200));  // child, drawn over A
    // Centre (790, 1210), covering 690..890 x 1110..1310, so the tap at (800, 1200) is inside both
    // A and B.
    Button* b = MakeButton("B", main, Vec2(200, 200), Vec2(250, 250));  // later sibling over A's corner
    MakeRect("Panel", main, Vec2(200, 200), Vec2(-250, 250))->gameObject()->AddComponent<Image>();
    // Centre (540, 710), also inside A. Only the overlay's higher sort order puts it in front,
    // since its canvas was created first.
    Button* o = MakeButton("O", overlay, Vec2(100, 100), Vec2(0, -250));
    for (Button* button : {a, a1, b, o}) {
        Watch(button);
    }

    struct Case {
        Vec2 point;
        const char* clicked;  // "" for none
        bool overUi;
    };
    const Case cases[] = {
        {{540, 960}, "A", true}, {{340, 760}, "A1", true}, {{800, 1200}, "B", true},
        {{300, 1200}, "", true},  // a plain image covers A there: it blocks without being a button
        {{540, 710}, "O", true}, {{50, 50}, "", false},
    };
    for (const Case& c : cases) {
        log.clear();
        Tap(c.point);
        const std::vector<std::string> expected =
            std::string(c.clicked).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.clicked};
        EXPECT_EQ(Clicks(), expected) << "at " << c.point.x << "," << c.point.y;
        EXPECT_EQ(ui.PointerOverUi(), c.overUi) << "at " << c.point.x << "," << c.point.y;
        // The direct query must agree with the click path. Over the plain image it returns null
        // although the pointer is over the UI, hence the empty name.
        Button* under = engine::ButtonUnder(scene, c.point);
        EXPECT_EQ(under ? under->gameObject()->Name() : std::string(), std::string(c.clicked));
    }
}

// Separates two outcomes when the front button cannot be clicked: either its image still covers
// Back and the tap is swallowed, or the front element drops out of the hit test and Back gets the
// click.
TEST_F(UiEventSystemTest, NonInteractableInactiveAndNonTargetElementsAreIgnored) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture anything. A change reaches the
        // canvas through the front button's parent.
        void (*change)(Button* front);
        const char* clicked;
    };
    const Case cases[] = {
        {"nothing changed", [](Button*) {}, "Front"},
        {"front not interactable: it takes the press and does nothing",
         [](Button* f) { f->interactable = false; }, ""},
        {"front button component disabled: its image still covers", [](Button* f) { f->SetEnabled(false); },
         ""},
        {"front inactive", [](Button* f) { f->gameObject()->SetActive(false); }, "Back"},
        {"front image not a raycast target",
         [](Button* f) { f->GetComponent<Image>()->raycastTarget = false; }, "Back"},
        {"front image disabled", [](Button* f) { f->GetComponent<Image>()->SetEnabled(false); }, "Back"},
        {"whole canvas inactive", [](Button* f) { f->gameObject()->Parent()->SetActive(false); }, ""},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh scene so that no earlier change carries over, but `ui` is
        // the same object throughout. Tap presses and releases in one frame, so no press is left
        // held between cases.
        scene.Clear(true);
        scene.CollectGarbage();
        GameObject* canvas = MakeCanvas("Canvas")->gameObject();
        Button* back = MakeButton("Back", canvas, Vec2(400, 400));
        // Both buttons are centred on (540, 960), and Front, the later sibling, lies on top. The
        // tap is therefore inside both.
        Button* front = MakeButton("Front", canvas, Vec2(100, 100));
        Watch(back);
        Watch(front);
        c.change(front);
        log.clear();
        Tap(Vec2(540, 960));
        const std::vector<std::string> expected =
            std::string(c.clicked).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.clicked};
        EXPECT_EQ(Clicks(), expected) << c.what;
        // Checking the whole log is stricter than checking Clicks(), which would hide a stray
        // pointer-down on either button.
        if (expected.empty()) {
            EXPECT_TRUE(log.empty()) << c.what << ": no pointer-down either";
        }
    }
}

// Follows one press at a time through PressedButton, which stays set while the pointer is held,
// and HeldOver, which is set only while the pointer is also over that button.
TEST_F(UiEventSystemTest, AClickNeedsDownAndUpOnTheSameButton) {
    GameObject* canvas = MakeCanvas("Canvas")->gameObject();
    Button* a = MakeButton("A", canvas, Vec2(200, 200), Vec2(-300, 0));  // centre (240, 960)
    Button* b = MakeButton("B", canvas, Vec2(200, 200), Vec2(300, 0));   // centre (840, 960)
    Watch(a);
    Watch(b);
    // A covers x 140..340 and B covers x 740..940, both at y 860..1060, so `nowhere` touches
    // neither.
    const Vec2 onA(240, 960), onB(840, 960), nowhere(540, 200);

    Down(onA);
    EXPECT_EQ(log, (std::vector<std::string>{"A.down"})) << "pointer-down runs on the press frame";
    EXPECT_EQ(ui.PressedButton(), a);
    Up(onB);
    EXPECT_EQ(log, (std::vector<std::string>{"A.down"})) << "released over another button: no click";
    EXPECT_EQ(ui.PressedButton(), nullptr);

    log.clear();
    Down(onA);
    EXPECT_EQ(ui.HeldOver(), a);
    Move(onB);
    EXPECT_EQ(ui.PressedButton(), a) << "still held after wandering off";
    EXPECT_EQ(ui.HeldOver(), nullptr) << "but letting go there would not click";
    Move(onA);
    EXPECT_EQ(ui.HeldOver(), a);
    Up(onA);
    EXPECT_EQ(ui.HeldOver(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"A.down", "A.click"})) << "wandering off and back still clicks";

    log.clear();
    Down(nowhere);
    Move(onA);
    Up(onA);
    EXPECT_TRUE(log.empty()) << "a press that began off every button clicks nothing";

    log.clear();
    Tap(onB);
    EXPECT_EQ(log, (std::vector<std::string>{"B.down", "B.click"})) << "press and release within one frame";

    log.clear();
    Down(onA);
    // The button is checked again at the release: being clickable at the time of the press is not
    // enough.
    a->interactable = false;
    Up(onA);
    EXPECT_EQ(log, (std::vector<std::string>{"A.down"})) << "made non-interactable while held";

    // Undo the previous step, otherwise the press below would be ignored and hiding the button
    // would prove nothing.
    a->interactable = true;
    log.clear();
    Down(onA);
    a->gameObject()->SetActive(false);
    Up(onA);
    EXPECT_EQ(log, (std::vector<std::string>{"A.down"})) << "hidden while held";
}

// The system and the event must notice, after each listener, that the button may be gone. The
// lambdas capture by reference, which is fine here because they run only while this test's locals
// exist.
TEST_F(UiEventSystemTest, AListenerMayDestroyItsButton) {
    GameObject* canvas = MakeCanvas("Canvas")->gameObject();
    const Vec2 centre(540, 960);

    // Pointer-down destroys the button at once: its remaining listeners and its click do not run.
    Button* doomed = MakeButton("Doomed", canvas, Vec2(200, 200));
    doomed->onPointerDown.AddListener([&] {
        log.push_back("first");
        scene.DestroyImmediate(doomed->gameObject());
    });
    doomed->onPointerDown.AddListener([&] { log.push_back("second"); });
    doomed->onClick.AddListener([&] { log.push_back("click"); });
    Tap(centre);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(ui.PressedButton(), nullptr);

    // A click that destroys the whole canvas, the button with it, and frees the memory (under ASan: nothing
    // freed is read afterwards).
    log.clear();
    Button* closer = MakeButton("Close", canvas, Vec2(200, 200));
    closer->onClick.AddListener([&] {
        log.push_back("close");
        scene.DestroyImmediate(canvas);
        scene.CollectGarbage();
    });
    closer->onClick.AddListener([&] { log.push_back("after"); });
    // Press and release are separate frames here, so the remembered press is carried from one
    // frame to the next before the click destroys the button.
    Down(centre);
    Up(centre);
    EXPECT_EQ(log, (std::vector<std::string>{"close"}));
    // One more frame after the memory was freed shows that the system does not go back to the old
    // button.
    Move(centre);
    EXPECT_FALSE(ui.PointerOverUi()) << "nothing is left to cover the pointer";
}

// Game code that asks after the UI has run must still learn that this tap belonged to the UI, or
// the same tap would also act on the world behind a menu that just closed.
TEST_F(UiEventSystemTest, PointerOverUiHoldsForTheFrameOfThePress) {
    GameObject* canvas = MakeCanvas("Canvas")->gameObject();
    // As large as the reference screen, so any tap lands on it.
    Button* start = MakeButton("Start", canvas, Vec2(1080, 1920));
    start->onClick.AddListener([&] { start->gameObject()->SetActive(false); });
    Tap(Vec2(100, 100));
    EXPECT_TRUE(ui.PointerOverUi()) << "the tap landed on the UI even though the button hid itself";
    // The next frame tests the scene afresh, and the hidden button no longer covers the point.
    Move(Vec2(100, 100));
    EXPECT_FALSE(ui.PointerOverUi());
    EXPECT_FALSE(engine::IsPointerOverUi(scene, Vec2(100, 100)));
}

TEST_F(UiEventSystemTest, TheSharedSystemServesTheFrameLoop) {
    GameObject* canvas = MakeCanvas("Canvas")->gameObject();
    Button* button = MakeButton("Button", canvas, Vec2(200, 200));
    Watch(button);
    // The shared instance outlives single tests, so it is reset before use and again at the end,
    // before this test's scene goes away.
    engine::UiEventSystem::Shared().Reset();
    engine::ProcessUiEvents(scene, Frame({engine::InputEvent::PointerDown(Vec2(540, 960)),
                                          engine::InputEvent::PointerUp(Vec2(540, 960))}));
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"Button"}));
    EXPECT_TRUE(engine::PointerOverUi());
    engine::UiEventSystem::Shared().Reset();
}

}  // namespace
}  // namespace hexhold_test
