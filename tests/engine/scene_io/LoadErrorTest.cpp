// Malformed scenes and templates: the error names the file, the JSON path and what was expected, and nothing
// of the failed load stays in the scene.
#include <gtest/gtest.h>

#include "ContentTest.h"
#include "engine/gfx/TextLabel.h"
#include "engine/scene_io/PrefabInstantiate.h"
#include "engine/scene_io/SceneLoader.h"

namespace scene_io_test {
namespace {

using engine::ContentError;

// One malformed scene and the error it must cause. The table of mistakes compares file and
// location whole, the table of limits takes them as prefixes, and both look for the expectation as
// a part of the error's detail.
struct BadScene {
    // May be null in the table of limits, where the loop then builds the text at run time.
    const char* json;
    // Differs from kInline when the mistake is inside a template that the scene places.
    const char* file;
    // Empty in the table of mistakes when the error concerns the file as a whole, such as a wrong
    // top-level value or a file that cannot be opened.
    const char* location;
    const char* expectation;
};

// Scene text here comes from strings, so this is only the name under which errors report it.
constexpr const char* kInline = "scenes/inline.json";

// Puts one object with a probe into the scene before each test. The tests then check the root
// names, and some also the hook log, to see that a failed load added nothing and woke nothing.
class LoadError : public ContentTest {
  protected:
    void SetUp() override {
        ContentTest::SetUp();
        // What the scene held before: a failed load must leave exactly this.
        engine::GameObject* existing = scene().CreateGameObject("Existing");
        existing->AddComponent<AwakeProbe>();
        // Drops whatever the set-up itself logged, so that an empty log later means no hook ran
        // during the load under test.
        HookLog().clear();
    }
};

TEST_F(LoadError, EachMistakeNamesFilePathAndExpectationAndLeavesTheSceneAsItWas) {
    // The cases go from the outer shape of the file inwards: objects, components, field values and
    // references, then overrides on template instances, and last the mistakes inside template
    // files.
    const BadScene cases[] = {
        {"[]", kInline, "", "expected a scene {\"objects\": [...]}"},
        {R"({"objects": {}})", kInline, "objects", "root objects as an array"},
        {R"({"objects": [], "lights": 1})", kInline, "lights", "unknown key 'lights' in a scene file"},
        {R"({"objects": [5]})", kInline, "objects[0]", "expected an object"},
        {R"({"objects": [{"name": 3}]})", kInline, "objects[0].name", "expected a name string"},
        {R"({"objects": [{"active": "yes"}]})", kInline, "objects[0].active", "expected true or false"},
        {R"({"objects": [{"position": [1, 2]}]})", kInline, "objects[0].position", "expected [x, y, z]"},
        {R"({"objects": [{"rotation": "north"}]})", kInline, "objects[0].rotation", "Euler degrees"},
        {R"({"objects": [{"name": "A", "set": {}}]})", kInline, "objects[0].set",
         "belongs to template instances"},
        {R"({"objects": [{"children": {}}]})", kInline, "objects[0].children", "array of child objects"},
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})", kInline, "objects[0].components[0].type",
         "unknown component class 'Nope'"},
        {R"({"objects": [{"components": [{"type": "TestConfig"}]}]})", kInline,
         "objects[0].components[0].type", "not a component class"},
        {R"({"objects": [{"components": [{"type": "Transform"}]}]})", kInline,
         "objects[0].components[0].type", "every object has its Transform"},
        {R"({"objects": [{"components": [{"count": 1}]}]})", kInline, "objects[0].components[0].type",
         "class name in \"type\""},
        {R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"components": [
            {"type": "Marker"}, {"type": "Everything", "count": "many"}]}]}]})",
         kInline, "objects[1].children[0].components[1].count", "expected a whole number, got \"many\""},
        {R"({"objects": [{"components": [{"type": "Everything", "other": {"ref": "/Nowhere"}}]}]})", kInline,
         "objects[0].components[0].other", "no object at \"/Nowhere\" in the scene"},
        {R"({"objects": [{"components": [{"type": "Everything", "other": {"ref": "Relative"}}]}]})", kInline,
         "objects[0].components[0].other", "absolute object path starting with '/'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "marker": {"ref": "/A"}}]}]})",
         kInline, "objects[0].components[0].marker", "holds a Marker, and \"/A\" has no such component"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Targetable"},
            {"type": "Everything", "marker": {"ref": "/A", "component": "Targetable"}}]}]})",
         kInline, "objects[0].components[1].marker", "holds a Marker, not a Targetable"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "marker": {"ref": "/A",
            "component": "Nope"}}]}]})",
         kInline, "objects[0].components[0].marker.component", "unknown component class 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "other": {"ref": "/A/../A"}}]}]})",
         kInline, "objects[0].components[0].other", "'..' is not allowed"},
        {R"({"objects": [{"prefab": 3}]})", kInline, "objects[0].prefab",
         "template path like \"prefabs/hex_cell\""},
        {R"({"objects": [{"prefab": "prefabs/missing"}]})", "prefabs/missing.json", "", "cannot open"},
        {R"({"objects": [{"prefab": "prefabs/cell", "components": []}]})", kInline, "objects[0].components",
         "changes its components' fields through \"set\""},
        {R"({"objects": [{"prefab": "prefabs/cell", "set": {"Model/Nope:Marker": {"id": 1}}}]})", kInline,
         "objects[0].set[\"Model/Nope:Marker\"]", "no object 'Model/Nope' in template prefabs/cell"},
        {R"({"objects": [{"prefab": "prefabs/cell", "set": {"Model:Marker": {"id": 1}}}]})", kInline,
         "objects[0].set[\"Model:Marker\"]", "no Marker component on 'Model' in template prefabs/cell"},
        {R"({"objects": [{"prefab": "prefabs/cell", "set": {"Targetable": {}}}]})", kInline,
         "objects[0].set.Targetable", "no Targetable component on the template's root"},
        {R"({"objects": [{"prefab": "prefabs/cell", "set": {"Everything": {"count": "x"}}}]})", kInline,
         "objects[0].set.Everything.count", "expected a whole number"},
        {R"({"objects": [{"prefab": "prefabs/cell", "set": {"Everything": 5}}]})", kInline,
         "objects[0].set.Everything", "expected an object of Everything fields"},
        {R"({"objects": [{"prefab": "prefabs/cell", "set": {"Collider:": {}}}]})", kInline,
         "objects[0].set[\"Collider:\"]", "\"Child/Path:Class\""},
        {R"({"objects": [{"prefab": "prefabs/cell", "set": {"Collider:Nope": {}}}]})", kInline,
         "objects[0].set[\"Collider:Nope\"]", "unknown component class 'Nope'"},
        {R"({"objects": [{"prefab": "prefabs/cell", "set": {"Everything": {"other": {"ref": "Model"}}}}]})",
         kInline, "objects[0].set.Everything.other", "absolute object path"},
        // Errors inside a template name the template's file.
        {R"({"objects": [{"prefab": "prefabs/broken"}]})", "prefabs/broken.json",
         "children[0].components[0].id", "expected a whole number, got \"seven\""},
        {R"({"objects": [{"prefab": "prefabs/cycle_a"}]})", "prefabs/cycle_b.json", "children[0].prefab",
         "template cycle: prefabs/cycle_a -> prefabs/cycle_b -> prefabs/cycle_a"},
        {R"({"objects": [{"prefab": "prefabs/syntax"}]})", "prefabs/syntax.json", "",
         "invalid JSON at line 2, column 1"},
        {R"({"objects": [{"name": "A"}, {"prefab": "prefabs/needs_ui"}]})", "prefabs/needs_ui.json",
         "components[0].anchor", "no object at \"/UI/Top\" in the scene"},
    };
    // All cases share one scene that is not reset in between, so an object left by one failed load
    // also shows up in the cases after it.
    for (const BadScene& c : cases) {
        SCOPED_TRACE(c.json);
        const ContentError error =
            ExpectContentError([&] { engine::LoadSceneString(scene(), c.json, kInline); });
        EXPECT_EQ(error.File(), c.file);
        // The path is compared whole, which pins its spelling too: a plain key follows a dot, as
        // in set.Everything.count, while a key with a slash or colon is quoted in brackets, as in
        // set["Model:Marker"].
        EXPECT_EQ(error.Location(), c.location);
        EXPECT_TRUE(Mentions(error.Detail(), c.expectation));
        EXPECT_EQ(RootNames(), std::vector<std::string>{"Existing"});
        // No object may wake before the whole load has succeeded, since a hook that has run cannot
        // be taken back. The message is evaluated only when the check fails, so front() is not
        // called on an empty log.
        EXPECT_TRUE(HookLog().empty()) << HookLog().front();
    }
}

// What the parser refuses without a place (a number beyond a double), and nesting no loader should walk.
TEST_F(LoadError, JsonBeyondTheLimitsNamesFileLineAndPath) {
    // Builds valid JSON that is merely too deep. Each round opens one array and one object, so
    // 10000 rounds give about 20000 levels against a limit of 1024.
    std::string deep = "{\"objects\": [{\"name\": \"A\"";
    for (int i = 0; i < 10000; ++i) {
        deep += ", \"children\": [{\"name\": \"B\"";
    }
    // Closes each B object and the array around it, innermost first; the line after the loop
    // closes A, the objects array and the scene.
    for (int i = 0; i < 10000; ++i) {
        deep += "}]";
    }
    deep += "}]}";
    // Holds std::string where BadScene holds pointers, because the deep text is built at run time
    // and has to be owned by the table.
    struct Case {
        std::string json;
        std::string location;
        std::string detail;
    };
    // A double ends near 1.8e308, so 1e400 and -1e999 are valid JSON but do not fit. Column 33 is
    // the first character of 1e400, counted from 1 in the second line of the text.
    const Case cases[] = {
        {"{\"objects\": [\n  {\"name\": \"A\", \"position\": [0, 1e400, 0]}\n]}", "objects[0].position[1]",
         "cannot read the JSON at line 2, column 33: the number 1e400 is too large"},
        {"{\"objects\": [{\"position\": [-1e999, 0, 0]}]}", "objects[0].position[0]",
         "the number -1e999 is too large"},
        {deep, "objects[0].children[0].children[0]", "nested deeper than 1024 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        const ContentError error =
            ExpectContentError([&] { engine::LoadSceneString(scene(), c.json, kInline); });
        EXPECT_EQ(error.File(), kInline);
        // rfind with start 0 matches only at the beginning, so this is a prefix check. The deep
        // case may report a far longer path than the two levels listed.
        EXPECT_EQ(error.Location().rfind(c.location, 0), 0u) << error.Location();
        EXPECT_TRUE(Mentions(error.Detail(), c.detail)) << error.Detail();
        EXPECT_EQ(RootNames(), std::vector<std::string>{"Existing"});
    }
}

// Limits against runaway content: each names the file, the place and the limit.
TEST_F(LoadError, RunawayContentStopsAtItsLimitWithAMessage) {
    // One character over the limit, and one byte each, so characters and bytes agree here.
    const std::string longText(engine::TextLabel::kMaxCharacters + 1, 'x');
    // Multi-byte characters count once each.
    std::string wideText;
    // Exactly at the limit in characters but twice that in bytes: 4096 characters make 8192 bytes.
    // A limit that counted bytes would reject this text.
    for (std::size_t i = 0; i < engine::TextLabel::kMaxCharacters; ++i) {
        wideText += "\xC3\xA9";
    }
    // The limit itself is still allowed, so this load has to succeed before the failing cases
    // begin.
    EXPECT_NO_THROW(engine::LoadSceneString(
        scene(),
        R"({"objects": [{"name": "W", "components": [{"type": "TextLabel", "text": ")" + wideText +
            R"("}]}]})",
        kInline));
    // The successful load left W as the last root. It has to go at once, because the cases below
    // expect Existing to be the only root.
    scene().DestroyImmediate(scene().Roots().back().get());
    // The first two cases go one past their limit. In the third, templates place copies of
    // templates, and the error may come from any file of that chain, so only the start of the file
    // name is given and the location is left open.
    const BadScene cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "ParticleEffect", "count": 10001}]}]})",
         kInline, "objects[0].components[0].count", "a burst emits at most 10000 particles, got 10001"},
        {nullptr, kInline, "objects[0].components[0].text",
         "a label holds at most 4096 characters, got 4097"},
        {R"({"objects": [{"prefab": "prefabs/copies_6"}]})", "prefabs/copies_", "",
         "this load makes more than 200000 objects (templates placing copies of templates: prefabs/copies_6 "
         "-> "
         "prefabs/copies_5 -> prefabs/copies_4"},
    };
    for (const BadScene& c : cases) {
        // A null entry stands for the label case, whose text is too long to write in the table.
        // The test for null has to come first, as a std::string must not be built from a null
        // pointer.
        const std::string json =
            c.json != nullptr
                ? std::string(c.json)
                : R"({"objects": [{"name": "L", "components": [{"type": "TextLabel", "text": ")" + longText +
                      R"("}]}]})";
        SCOPED_TRACE(c.expectation);
        const ContentError error =
            ExpectContentError([&] { engine::LoadSceneString(scene(), json, kInline); });
        EXPECT_EQ(error.File().rfind(c.file, 0), 0u) << error.File();
        // An empty location is a prefix of every string, so the case of the copied templates
        // passes wherever the limit was hit.
        EXPECT_EQ(error.Location().rfind(c.location, 0), 0u) << error.Location();
        EXPECT_TRUE(Mentions(error.Detail(), c.expectation)) << error.Detail();
        EXPECT_EQ(RootNames(), std::vector<std::string>{"Existing"});
    }
}

TEST_F(LoadError, SyntaxErrorsGiveLineAndColumn) {
    // Reads from disk, while the next case parses a string; both must report the place in the same
    // form.
    const ContentError fromFile =
        ExpectContentError([&] { engine::LoadSceneFile(scene(), "scenes/syntax"); });
    EXPECT_EQ(fromFile.File(), "scenes/syntax.json");
    EXPECT_TRUE(Mentions(fromFile.Detail(), "invalid JSON at line 3, column 18"));

    const ContentError fromText = ExpectContentError(
        [&] { engine::LoadSceneString(scene(), "{\"objects\": [\n  {\"name\": }\n]}", kInline); });
    // Checks what() instead of Detail(), so the file name has to stand in front of the message.
    // Column 12 is the closing brace, found where a value should be.
    EXPECT_TRUE(Mentions(fromText.what(), "scenes/inline.json: invalid JSON at line 2, column 12"));

    // A scene file that does not exist is reported as a ContentError as well, so callers have one
    // type to catch.
    const ContentError missing = ExpectContentError([&] { engine::LoadSceneFile(scene(), "scenes/none"); });
    EXPECT_TRUE(Mentions(missing.what(), "scenes/none.json: cannot open"));
    // One check covers the three failed loads above, since they all went into the same scene.
    EXPECT_EQ(RootNames(), std::vector<std::string>{"Existing"});
}

TEST_F(LoadError, RunawayNestingFailsWithAMessage) {
    // Tests the limit on nested objects, not the one on JSON depth. Each of the 300 rounds adds
    // two JSON levels, about 600 in total, which stays under 1024, so the text gets past that
    // limit and the limit of 256 objects is the one that stops it.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < 300; ++i) {
        text += R"({"children": [)";
    }
    // The innermost object is empty but valid, which leaves the nesting as the only mistake.
    text += "{}";
    for (int i = 0; i < 300; ++i) {
        text += "]}";
    }
    text += "]}";
    const ContentError error = ExpectContentError([&] { engine::LoadSceneString(scene(), text, kInline); });
    EXPECT_TRUE(Mentions(error.Detail(), "nested more than 256 levels"));
    EXPECT_EQ(RootNames(), std::vector<std::string>{"Existing"});
}

// A field may name a template without reading it: a broken one fails at its first copy, naming its own file,
// and leaves nothing of the copy behind. Each later copy fails the same way; the rest of the content still
// loads.
TEST_F(LoadError, ABrokenTemplateFailsAtEachCopyAndLeavesNothing) {
    // One broken template and the error that every copy of it must give. The file may be another
    // than the prefab's own, as in the cycle.
    struct Case {
        const char* prefab;
        const char* file;
        const char* location;
        const char* detail;
    };
    // The cycle is entered at cycle_b here, so the reference that closes it stands in cycle_a, the
    // reverse of the scene case that starts from cycle_a.
    const Case cases[] = {
        {"prefabs/broken", "prefabs/broken.json", "children[0].components[0].id",
         "expected a whole number, got \"seven\""},
        {"prefabs/cycle_b", "prefabs/cycle_a.json", "children[0].prefab",
         "template cycle: prefabs/cycle_b -> prefabs/cycle_a -> prefabs/cycle_b"},
        {"prefabs/syntax", "prefabs/syntax.json", "", "invalid JSON at line 2, column 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        // LoadPrefab has to succeed even for these files, including the one with invalid JSON; the
        // error comes only from Instantiate below.
        const engine::Prefab& prefab = *engine::Assets::LoadPrefab(c.prefab);
        // The second attempt shows that the first left no half-read template behind that would
        // then pass or fail differently.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const ContentError error = ExpectContentError([&] { engine::Instantiate(prefab); });
            EXPECT_EQ(error.File(), c.file);
            EXPECT_EQ(error.Location(), c.location);
            EXPECT_TRUE(Mentions(error.Detail(), c.detail)) << error.Detail();
            EXPECT_EQ(RootNames(), std::vector<std::string>{"Existing"});
            EXPECT_TRUE(HookLog().empty()) << HookLog().front();
        }
        // CheckTemplate must give the same file and location as a copy does, here for a prefab
        // that has already failed twice.
        const ContentError checked = ExpectContentError([&] { engine::CheckTemplate(prefab); });
        EXPECT_EQ(checked.File(), c.file);
        EXPECT_EQ(checked.Location(), c.location);
    }
    // Only a missing file fails where the template is named.
    EXPECT_TRUE(Mentions(ExpectContentError([] { engine::Assets::LoadPrefab("prefabs/missing"); }).what(),
                         "prefabs/missing.json: cannot open"));
    // A failed load must not leave an entry behind under this path, or a later request could take
    // it for a loaded template.
    EXPECT_FALSE(engine::Assets::IsLoaded("prefabs/missing"));

    // After all these failures a good template still loads into the same scene, and its root comes
    // after the existing one.
    engine::LoadSceneString(scene(), R"({"objects": [{"prefab": "prefabs/cell"}]})", kInline);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Existing", "Cell"}));
}

}  // namespace
}  // namespace scene_io_test
