#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/FieldCopy.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiLayout.h"

namespace hexhold_test {
namespace {

using engine::Canvas;
using engine::GameObject;
using engine::RectTransform;
using engine::Screen;
using engine::UiRect;
using engine::Vec2;
using engine::Vec3;

constexpr float kEps = 1e-3f;

void ExpectRect(const UiRect& actual, Vec2 min, Vec2 size, const std::string& what) {
    EXPECT_NEAR(actual.min.x, min.x, kEps) << what;
    EXPECT_NEAR(actual.min.y, min.y, kEps) << what;
    EXPECT_NEAR(actual.size.x, size.x, kEps) << what;
    EXPECT_NEAR(actual.size.y, size.y, kEps) << what;
}

void ExpectVec(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

// Two sets of elements built alike stand at exactly the same place and cover the same screen rectangle.
void ExpectPlacedAlike(const std::vector<RectTransform*>& actual, const std::vector<RectTransform*>& expected,
                       const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const std::string which = what + actual[i]->gameObject()->Name();
        EXPECT_EQ(actual[i]->transform()->LocalPosition(), expected[i]->transform()->LocalPosition())
            << which;
        const UiRect a = actual[i]->BoundsOnScreen();
        const UiRect b = expected[i]->BoundsOnScreen();
        EXPECT_EQ(a.min, b.min) << which;
        EXPECT_EQ(a.size, b.size) << which;
    }
}

using LayoutTest = UiTest;

TEST_F(LayoutTest, ScaleFactorMatchesWidthHeightOrABlend) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    const Case cases[] = {
        {1080, 1920, 0.5f, 1.0f},              // the reference screen
        {540, 960, 0.5f, 0.5f},                // same shape, half size: every match agrees
        {1080, 2400, 0.0f, 1.0f},              // a taller phone matched on width
        {1080, 2400, 1.0f, 1.25f},             // ... on height
        {1080, 2400, 0.5f, std::sqrt(1.25f)},  // ... halfway, in log space
        {1920, 1080, 0.5f, 1.0f},              // a landscape window: width and height pull equally
        {1080, 2400, 3.0f, 1.25f},             // match beyond 1 is clamped
        {1080, 2400, std::nanf(""), 1.0f},     // a broken match falls back to width
    };
    Canvas* canvas = MakeCanvas("Canvas");
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
        EXPECT_NEAR(canvas->Size().x * c.scale, static_cast<float>(c.width), 1e-2f);
    }
    canvas->referenceResolution = Vec2(0.0f, 1920.0f);
    EXPECT_EQ(canvas->ScaleFactor(), 1.0f) << "an unusable reference resolution must not divide by zero";
}

TEST_F(LayoutTest, AnchorsPivotsAndStretchUnderAScaledCanvas) {
    Screen::SetSize(540, 960);  // scale 0.5: the canvas is 1080 x 1920 units
    GameObject* root = MakeCanvas("Canvas")->gameObject();
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Vec2 min, size;  // expected, canvas units
    };
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {0, 0}, {440, 910}, {200, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {20, -30}, {20, 1840}, {100, 50}},
        {"bottom-right, centre pivot",
         {1, 0},
         {1, 0},
         {.5f, .5f},
         {100, 100},
         {-60, 60},
         {970, 10},
         {100, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {-40, -60}, {0, 0}, {20, 30}, {1040, 1860}},
        {"bottom bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 300}, {0, 100}, {0, 100}, {1080, 300}},
        {"stretched and shifted", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {10, 20}, {10, 20}, {1080, 1920}},
    };
    for (const Case& c : cases) {
        GameObject* go = scene.CreateGameObject(c.name, root->transform());
        auto* rect = go->AddComponent<RectTransform>();
        rect->SetAnchors(c.anchorMin, c.anchorMax, c.pivot);
        rect->sizeDelta = c.sizeDelta;
        rect->SetAnchoredPosition(c.anchored);
        ExpectRect(rect->Rect(), c.min, c.size, c.name);
        ExpectRect(rect->ScreenRect(), c.min * 0.5f, c.size * 0.5f, c.name);
        ExpectVec(rect->AnchoredPosition(), c.anchored, c.name);
        // The Transform carries the pivot, in screen pixels.
        ExpectVec(Vec2(go->transform()->Position()), (c.min + c.size * c.pivot) * 0.5f, c.name);
    }
}

TEST_F(LayoutTest, ACanvasFittingTheSafeAreaKeepsItsChildrenInsideIt) {
    Screen::SetSize(540, 960);  // scale 0.5
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* hud = MakeRect("Hud", canvas->gameObject(), Vec2(-80, 140));
    hud->SetAnchors(Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1));
    hud->SetAnchoredPosition(Vec2(0, -40));
    RectTransform* full = MakeRect("Full", canvas->gameObject(), Vec2(0, 0));
    full->SetAnchors(Vec2(0, 0), Vec2(1, 1), Vec2(0.5f, 0.5f));
    struct Case {
        const char* name;
        bool fit;
        engine::SafeAreaInsets insets;            // pixels
        Vec2 hudMin, hudSize, fullMin, fullSize;  // expected, canvas units
    };
    const Case cases[] = {
        {"off: the whole screen", false, {0, 47, 0, 34}, {40, 1740}, {1000, 140}, {0, 0}, {1080, 1920}},
        {"a notch and a home indicator",
         true,
         {0, 47, 0, 34},
         {40, 1646},
         {1000, 140},
         {0, 68},
         {1080, 1758}},
        {"landscape notch at the left", true, {44, 0, 10, 0}, {128, 1740}, {892, 140}, {88, 0}, {972, 1920}},
    };
    for (const Case& c : cases) {
        canvas->fitSafeArea = c.fit;
        Screen::SetSafeArea(c.insets);
        ExpectRect(hud->Rect(), c.hudMin, c.hudSize, c.name);
        ExpectRect(full->Rect(), c.fullMin, c.fullSize, c.name);
    }
    // Insets beyond the screen leave an empty rectangle, not one turned inside out.
    Screen::SetSafeArea({600, 2000, 600, 0});
    ExpectRect(full->Rect(), Vec2(1080, 0), Vec2(0, 0), "insets beyond the screen");
    // Negative insets from a confused platform count as none.
    Screen::SetSafeArea({-5, -5, -5, -5});
    EXPECT_EQ(Screen::SafeArea(), engine::SafeAreaInsets{});
}

TEST_F(LayoutTest, NestedRectsFollowTheirParents) {
    Screen::SetSize(540, 960);
    GameObject* root = MakeCanvas("Canvas")->gameObject();
    RectTransform* bar = MakeRect("Bar", root, Vec2(0, 300));
    bar->SetAnchors(Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0));
    bar->SetAnchoredPosition(Vec2(0, 100));
    RectTransform* button = MakeRect("Button", bar->gameObject(), Vec2(200, 100));
    button->SetAnchors(Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(1, 0.5f));
    button->SetAnchoredPosition(Vec2(-10, 0));
    RectTransform* fill = MakeRect("Fill", button->gameObject(), Vec2(-20, -20));
    fill->SetAnchors(Vec2(0, 0), Vec2(1, 1), Vec2(0.5f, 0.5f));

    ExpectRect(button->Rect(), Vec2(870, 200), Vec2(200, 100), "button at the bar's right end");
    ExpectRect(fill->Rect(), Vec2(880, 210), Vec2(180, 80), "fill inset in the button");

    // Growing the bar carries its children along with their anchors.
    bar->sizeDelta = Vec2(0, 500);
    ExpectRect(button->Rect(), Vec2(870, 300), Vec2(200, 100), "button after the bar grew");
    ExpectRect(fill->Rect(), Vec2(880, 310), Vec2(180, 80), "fill after the bar grew");
}

// The whole-scene pass hands each element its parent's rectangle as it goes down the tree; it must place
// every element exactly where laying out the element's own chain from the canvas down places it: a stretched
// chain four deep, a plain object between two elements (an empty parent rectangle), after the screen and a
// parent's size changed, an element carrying a canvas of its own inside the canvas. The hit test of the pass
// finds the innermost image where the chain says it is.
TEST_F(LayoutTest, TheScenePassPlacesEveryElementExactlyAsItsOwnChainDoes) {
    struct Built {
        std::vector<RectTransform*> rects;
        engine::Image* inner = nullptr;
    };
    const auto build = [](engine::Scene& in) {
        Built built;
        GameObject* root = in.CreateGameObject("Canvas");
        root->AddComponent<Canvas>();
        const auto add = [&](const char* name, GameObject* parent, Vec2 size, Vec2 min, Vec2 max, Vec2 pivot,
                             Vec2 anchored) {
            GameObject* go = in.CreateGameObject(name, parent->transform());
            auto* rect = go->AddComponent<RectTransform>();
            rect->sizeDelta = size;
            rect->SetAnchors(min, max, pivot);
            rect->SetAnchoredPosition(anchored);
            built.rects.push_back(rect);
            return go;
        };
        GameObject* bar =
            add("Bar", root, Vec2(-40, 300), Vec2(0, 0), Vec2(1, 0.3f), Vec2(0.5f, 0), Vec2(0, 90));
        GameObject* panel = add("Panel", bar, Vec2(-30, -20), Vec2(0.1f, 0.1f), Vec2(0.7f, 0.9f),
                                Vec2(0.3f, 0.6f), Vec2(7, -3));
        // A canvas inside the canvas is part of it: the panel lays out as a plain element.
        panel->AddComponent<Canvas>();
        GameObject* holder = in.CreateGameObject("Holder", panel->transform());
        holder->transform()->SetLocalPosition(Vec3(11, 13, 0));
        GameObject* loose = add("Loose", holder, Vec2(50, 40), Vec2(0.2f, 0.2f), Vec2(0.8f, 0.8f),
                                Vec2(0.5f, 0.5f), Vec2(1, 2));
        GameObject* inner = add("Inner", panel, Vec2(-12, -8), Vec2(0.25f, 0.5f), Vec2(0.75f, 1), Vec2(0, 1),
                                Vec2(3.5f, -1.25f));
        add("Leaf", inner, Vec2(33, 21), Vec2(1, 0), Vec2(1, 0), Vec2(1, 0), Vec2(-2, 4));
        add("LooseLeaf", loose, Vec2(10, 10), Vec2(0, 1), Vec2(0, 1), Vec2(0, 1), Vec2(0, 0));
        built.inner = inner->AddComponent<engine::Image>();
        return built;
    };
    Screen::SetSize(540, 960);
    engine::Scene twin;
    Built passed = build(scene);
    Built chained = build(twin);
    const auto change = [](Built& built) { built.rects[0]->sizeDelta = Vec2(-10, 420); };
    engine::UpdateUiLayout(scene);
    for (RectTransform* rect : chained.rects) {
        rect->ScreenRect();
    }
    Screen::SetSize(720, 1600);
    change(passed);
    change(chained);
    engine::UpdateUiLayout(scene);
    for (auto it = chained.rects.rbegin(); it != chained.rects.rend(); ++it) {
        (*it)->ScreenRect();  // leaf first: each lays out its whole chain
    }
    ExpectPlacedAlike(passed.rects, chained.rects, "");
    const Vec2 inside = chained.inner->GetComponent<RectTransform>()->ScreenRect().Center();
    const std::vector<engine::Image*> hits = engine::ui_detail::RaycastLaidOut(scene, inside);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], passed.inner);
}

// The layout before drawing is skipped when nothing the pass reads changed since the one before the UI
// events. Each change below, made between the two, must still reach the screen exactly as a full second
// pass places it (a twin scene laid out in full); a frame without a change must place nothing differently.
TEST_F(LayoutTest, TheLayoutBeforeDrawingSeesEveryChangeMadeAfterTheFirst) {
    struct Built {
        Canvas* canvas = nullptr;
        std::vector<RectTransform*> rects;
        GameObject* hidden = nullptr;
        GameObject* other = nullptr;
        // Outside the canvas: Other's settings, another anchored position.
        RectTransform* source = nullptr;
        // A plain object inside the canvas.
        GameObject* holder = nullptr;
    };
    const auto build = [](engine::Scene& in) {
        Built built;
        GameObject* root = in.CreateGameObject("Canvas");
        built.canvas = root->AddComponent<Canvas>();
        built.canvas->fitSafeArea = true;
        const auto add = [&](const char* name, GameObject* parent, Vec2 size, Vec2 min, Vec2 max,
                             Vec2 anchored) {
            GameObject* go = in.CreateGameObject(name, parent->transform());
            auto* rect = go->AddComponent<RectTransform>();
            rect->sizeDelta = size;
            rect->SetAnchors(min, max, Vec2(0.5f, 0.5f));
            rect->SetAnchoredPosition(anchored);
            built.rects.push_back(rect);
            return go;
        };
        GameObject* bar = add("Bar", root, Vec2(-40, 300), Vec2(0, 0), Vec2(1, 0.3f), Vec2(0, 90));
        add("Button", bar, Vec2(200, 100), Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-10, 0));
        built.hidden = add("Hidden", bar, Vec2(50, 50), Vec2(0, 1), Vec2(0, 1), Vec2(12, -7));
        built.hidden->SetActive(false);
        built.other = add("Other", root, Vec2(80, 60), Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -40));
        built.holder = in.CreateGameObject("Holder", built.other->transform());
        built.source = in.CreateGameObject("Source")->AddComponent<RectTransform>();
        built.source->sizeDelta = Vec2(80, 60);
        built.source->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f, 0.5f));
        built.source->SetAnchoredPosition(Vec2(25, -70));
        return built;
    };
    using Change = void (*)(engine::Scene&, Built&);
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"nothing", [](engine::Scene&, Built&) {}},
        {"a size written", [](engine::Scene&, Built& b) { b.rects[0]->sizeDelta = Vec2(-10, 420); }},
        {"anchors set", [](engine::Scene&, Built& b) { b.rects[1]->SetAnchors(Vec2(0), Vec2(0), Vec2(0)); }},
        {"a pivot written", [](engine::Scene&, Built& b) { b.rects[0]->pivot = Vec2(0.2f, 0.9f); }},
        {"an element shown", [](engine::Scene&, Built& b) { b.hidden->SetActive(true); }},
        {"the screen turned", [](engine::Scene&, Built&) { Screen::SetSize(960, 540); }},
        {"the safe area moved",
         [](engine::Scene&, Built&) {
             Screen::SetSafeArea({30, 60, 0, 90});
         }},
        {"the canvas matched to its height",
         [](engine::Scene&, Built& b) { b.canvas->matchWidthOrHeight = 1.0f; }},
        {"an element moved under another",
         [](engine::Scene&, Built& b) { b.rects[1]->transform()->SetParent(b.other->transform(), false); }},
        {"an element made",
         [](engine::Scene& in, Built& b) {
             GameObject* go = in.CreateGameObject("New", b.other->transform());
             auto* rect = go->AddComponent<RectTransform>();
             rect->SetAnchors(Vec2(1), Vec2(1), Vec2(1));
             b.rects.push_back(rect);
         }},
        {"an anchored position copied in",
         [](engine::Scene&, Built& b) {
             engine::CopyFields(*b.source, *b.rects[3], [](engine::Object* o) { return o; });
         }},
        // Gone and freed before the check: it must not read them.
        {"a plain object destroyed",
         [](engine::Scene& in, Built& b) {
             in.DestroyImmediate(b.holder);
             in.CollectGarbage();
         }},
        {"an element destroyed",
         [](engine::Scene& in, Built& b) {
             GameObject* bar = b.rects[0]->gameObject();
             b.rects.erase(b.rects.begin(), b.rects.begin() + 3);  // the bar and what is under it
             in.DestroyImmediate(bar);
             in.CollectGarbage();
         }},
    };
    Screen::SetSize(540, 960);
    engine::Scene twin;
    Built skipped = build(scene);
    Built full = build(twin);
    for (const auto& c : cases) {
        engine::UpdateUiLayout(scene);
        engine::UpdateUiLayout(twin);
        c.change(scene, skipped);
        c.change(twin, full);
        engine::UpdateUiLayoutIfChanged(scene);
        engine::UpdateUiLayout(twin);
        ASSERT_EQ(skipped.rects.size(), full.rects.size());
        ExpectPlacedAlike(skipped.rects, full.rects, std::string(c.what) + ": ");
    }
}

TEST_F(LayoutTest, ResizingTheScreenKeepsElementsOnTheirAnchors) {
    Screen::SetSize(540, 960);
    GameObject* root = MakeCanvas("Canvas")->gameObject();
    RectTransform* corner = MakeRect("TopRight", root, Vec2(100, 50));
    corner->SetAnchors(Vec2(1, 1), Vec2(1, 1), Vec2(1, 1));
    corner->SetAnchoredPosition(Vec2(-20, -30));
    ExpectRect(corner->Rect(), Vec2(960, 1840), Vec2(100, 50), "before");

    Screen::SetSize(1080, 2400);  // taller phone, scale sqrt(1.25)
    const float scale = std::sqrt(1.25f);
    const Vec2 canvas(1080.0f / scale, 2400.0f / scale);
    ExpectRect(corner->Rect(), canvas - Vec2(120, 80), Vec2(100, 50), "after");
    ExpectRect(corner->ScreenRect(), (canvas - Vec2(120, 80)) * scale, Vec2(100, 50) * scale, "on screen");
    ExpectVec(corner->AnchoredPosition(), Vec2(-20, -30), "anchored position kept");
}

TEST_F(LayoutTest, TransformMovesAndAnchorChangesKeepTheAnchoredPositionInStep) {
    Screen::SetSize(540, 960);
    GameObject* root = MakeCanvas("Canvas")->gameObject();
    RectTransform* rect = MakeRect("Panel", root, Vec2(100, 50));

    // Changing the anchors after creation keeps the anchored position (0, 0): the panel moves to the corner.
    rect->SetAnchors(Vec2(0, 1), Vec2(0, 1), Vec2(0, 1));
    ExpectRect(rect->Rect(), Vec2(0, 1870), Vec2(100, 50), "moved to its new anchor");

    // A move through the Transform (a tween, say) is a move of the element, in screen pixels.
    rect->transform()->SetPosition(Vec3(100, 200, 0));
    ExpectRect(rect->ScreenRect(), Vec2(100, 175), Vec2(50, 25), "after the Transform moved");
    ExpectVec(rect->AnchoredPosition(), Vec2(200, 400 - 1920), "anchored position read back");

    rect->SetAnchoredPosition(Vec2(5, -5));
    ExpectRect(rect->Rect(), Vec2(5, 1865), Vec2(100, 50), "set anchored");
    EXPECT_EQ(rect->transform()->LocalPosition().z, 0.0f);

    // The Transform's scale shows on screen (a bounce), about the pivot.
    rect->transform()->SetLocalScale(Vec3(2, 2, 1));
    ExpectRect(rect->Rect(), Vec2(5, 1815), Vec2(200, 100), "scaled about the top-left pivot");
}

TEST_F(LayoutTest, ReparentingKeepsTheScreenPosition) {
    // A flying coin: made at a screen point outside any canvas, then moved under the money panel.
    Screen::SetSize(540, 960);
    GameObject* root = MakeCanvas("Canvas")->gameObject();
    RectTransform* panel = MakeRect("Panel", root, Vec2(400, 200), Vec2(100, 300));
    GameObject* coin = scene.CreateGameObject("Coin");
    coin->AddComponent<RectTransform>()->sizeDelta = Vec2(50, 50);
    coin->transform()->SetPosition(Vec3(123, 456, 0));

    coin->transform()->SetParent(panel->transform(), true);
    engine::UpdateUiLayout(scene);
    ExpectVec(Vec2(coin->transform()->Position()), Vec2(123, 456), "the coin stays where it was made");
    ExpectVec(coin->GetComponent<RectTransform>()->ScreenRect().Center(), Vec2(123, 456),
              "its rectangle too");

    // The same through a template copy made at the screen point, whose own anchored position differs.
    RectTransform* prefab = MakeRect("CoinPrefab", root, Vec2(50, 50), Vec2(10, -20));
    GameObject* flying =
        engine::Instantiate(*prefab->gameObject(), Vec3(300, 100, 0), engine::IdentityQuat());
    flying->transform()->SetParent(panel->transform(), true);
    engine::UpdateUiLayout(scene);
    ExpectVec(Vec2(flying->transform()->Position()), Vec2(300, 100), "the copy stays at its screen point");
}

TEST_F(LayoutTest, CopiesKeepTheTemplatesAnchoredPosition) {
    Screen::SetSize(540, 960);
    GameObject* root = MakeCanvas("Canvas")->gameObject();
    RectTransform* label = MakeRect("Label", root, Vec2(80, 40));
    label->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f, 1));
    label->SetAnchoredPosition(Vec2(10, -20));
    RectTransform* panel = MakeRect("Panel", root, Vec2(400, 400), Vec2(-200, 0));

    GameObject* copy = engine::Instantiate(*label->gameObject(), panel->transform());
    auto* copied = copy->GetComponent<RectTransform>();
    ExpectVec(copied->AnchoredPosition(), Vec2(10, -20), "same anchored position under the new parent");
    // Panel: centre (340, 960) in canvas units, 400 x 400, so its top edge is at 1160.
    ExpectRect(copied->Rect(), Vec2(340 + 10 - 40, 1160 - 20 - 40), Vec2(80, 40), "placed in the panel");
    ExpectRect(label->Rect(), Vec2(540 + 10 - 40, 1920 - 20 - 40), Vec2(80, 40), "the original is untouched");
}

TEST_F(LayoutTest, ElementsOutsideACanvasUseAnEmptyParent) {
    GameObject* loose = scene.CreateGameObject("Loose");
    auto* rect = loose->AddComponent<RectTransform>();
    rect->SetAnchors(Vec2(0, 0), Vec2(1, 1), Vec2(0.5f, 0.5f));
    rect->sizeDelta = Vec2(30, 20);
    EXPECT_EQ(rect->GetCanvas(), nullptr);
    ExpectRect(rect->Rect(), Vec2(-15, -10), Vec2(30, 20), "stretching over nothing leaves the size delta");
}

TEST_F(LayoutTest, DrawOrderIsCanvasSortOrderThenHierarchy) {
    Canvas* top = MakeCanvas("Top", 5);
    Canvas* back = MakeCanvas("Back", 0);
    Canvas* front = MakeCanvas("Front", 0);
    Canvas* hidden = MakeCanvas("Hidden", 9);
    hidden->gameObject()->SetActive(false);
    GameObject* nested = scene.CreateGameObject("Nested", back->transform());
    nested->AddComponent<Canvas>()->sortOrder = 100;  // part of Back, not a canvas of its own

    std::vector<std::string> names;
    for (Canvas* c : Canvas::InDrawOrder(scene)) {
        names.push_back(c->gameObject()->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "Front", "Top"}));
    EXPECT_EQ(Canvas::Of(nested), back);
    (void)top;
    (void)front;

    GameObject* a = scene.CreateGameObject("A", back->transform());
    scene.CreateGameObject("A1", a->transform());
    GameObject* off = scene.CreateGameObject("Off", back->transform());
    scene.CreateGameObject("OffChild", off->transform());
    off->SetActive(false);
    scene.CreateGameObject("B", back->transform());
    names.clear();
    for (GameObject* go : engine::UiObjectsInDrawOrder(*back)) {
        names.push_back(go->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "Nested", "A", "A1", "B"}));
}

}  // namespace
}  // namespace hexhold_test
