// Field values read from JSON outside any scene: every kind, the errors a designer can make, and assets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ContentTest.h"
#include "engine/scene_io/JsonFieldReader.h"
#include "engine/scene_io/JsonFieldWriter.h"
#include "engine/scene_io/Prefab.h"

namespace scene_io_test {
namespace {

using engine::Assets;
using engine::ContentError;
using engine::JsonFieldReader;
using nlohmann::json;

// Feeds small JSON texts through JsonFieldReader into an Everything object and checks either the
// resulting fields or the file, location and detail of the ContentError thrown. The asset tests
// work on the cache behind Assets, which the fixture empties around each test, so what is loaded
// depends only on the calls made earlier in the same test. The last test closes the circle by
// reading back what JsonFieldWriter wrote.
class FieldReader : public ContentTest {};

TEST_F(FieldReader, ReadsEveryKindAndKeepsDefaultsOfMissingFields) {
    Everything e;
    // Picks values at the edges of what is allowed: the smallest and largest 32-bit integers, a
    // whole number for a float field, an empty list and a null reference. Fields such as enabled
    // and other are left out on purpose to see their defaults survive.
    const json values = json::parse(R"({
        "flag": true, "count": -2147483648, "ratio": 3, "label": "x", "offset": [1, 2], "target": [1, 2, 3],
        "weights": [1, 2, 3, 4], "tint": "#336699", "spin": [0, 1, 0, 0], "kind": "player",
        "numbers": [], "waves": [{"levels": [1]}], "stats": {"hp": 2147483647},
        "config": {"asset": "config/test_config"}, "spawn": {"prefab": "prefabs/spawner"}, "focus": null
    })");
    JsonFieldReader().Read(e, values, "inline.json");

    EXPECT_TRUE(e.flag);
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is
    // applied only after the literal has its type.
    EXPECT_EQ(e.count, -2147483647 - 1);
    EXPECT_FLOAT_EQ(e.ratio, 3.0f);
    EXPECT_EQ(e.label, "x");
    EXPECT_EQ(e.offset, engine::Vec2(1, 2));
    EXPECT_EQ(e.target, engine::Vec3(1, 2, 3));
    EXPECT_EQ(e.weights, engine::Vec4(1, 2, 3, 4));
    // Each pair of hex digits is divided by 255: 0x33 is 51, giving 0.2, and 0x99 is 153, giving
    // 0.6. The text has no alpha pair, so w becomes 1.
    EXPECT_FLOAT_EQ(e.tint.x, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(e.tint.z, 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(e.tint.w, 1.0f);
    EXPECT_EQ(e.spin.y, 1.0f);
    EXPECT_EQ(e.kind, ECellKind::player);
    ASSERT_EQ(e.waves.size(), 1u);
    EXPECT_EQ(e.waves[0].hp, 10);  // the record's own default
    EXPECT_EQ(e.waves[0].levels, std::vector<std::int32_t>{1});
    EXPECT_EQ(e.stats.hp, 2147483647);
    // The stats object names only hp, so speed keeps the default of the record.
    EXPECT_FLOAT_EQ(e.stats.speed, 1.5f);
    // Compares pointers: loading the path again must return the very object the field refers to,
    // not a second copy.
    EXPECT_EQ(e.config, Assets::Load<TestConfig>("config/test_config"));
    EXPECT_EQ(e.spawn, Assets::LoadPrefab("prefabs/spawner"));
    // Not in the JSON: the defaults stay.
    EXPECT_EQ(e.other, nullptr);
    EXPECT_TRUE(e.Enabled());
}

// One row of a table of failures. In the asset test further down, json holds a content path
// instead of a JSON text.
struct BadValue {
    const char* json;
    const char* location;
    const char* expectation;
};

TEST_F(FieldReader, WrongValuesNameTheirPathAndWhatWasExpected) {
    // The location is the path to the value, with list indices in brackets and record fields after
    // a dot, as in waves[1].mana; an unknown field is located by its own name. The numeric rows
    // separate wrong kinds from wrong sizes: 2.5 is not whole, 3000000000 is whole but above
    // 2147483647, and 1e39 is above the largest float, about 3.4e38.
    const BadValue cases[] = {
        {R"({"count": "ten"})", "count", "expected a whole number, got \"ten\""},
        {R"({"count": 2.5})", "count", "expected a whole number, got 2.5"},
        {R"({"count": 3000000000})", "count", "from -2147483648 to 2147483647, got 3000000000"},
        {R"({"count": -3000000000})", "count", "from -2147483648 to 2147483647"},
        {R"({"ratio": "fast"})", "ratio", "expected a number"},
        {R"({"ratio": 1e39})", "ratio", "within the float range"},
        {R"({"flag": 1})", "flag", "expected true or false"},
        {R"({"label": 5})", "label", "expected a string"},
        {R"({"target": [1, 2]})", "target", "expected [x, y, z]"},
        {R"({"target": [1, "a", 3]})", "target[1]", "expected a number"},
        {R"({"offset": {"x": 1}})", "offset", "expected [x, y]"},
        {R"({"tint": "#ff00"})", "tint", "\"#rrggbb\""},
        {R"({"tint": "#gg0000"})", "tint", "\"#rrggbb\""},
        {R"({"kind": "boss"})", "kind", "ECellKind names (empty, player, enemy), got \"boss\""},
        {R"({"kind": 1})", "kind", "ECellKind names"},
        {R"({"numbers": 5})", "numbers", "expected a list"},
        {R"({"numbers": [1, "x"]})", "numbers[1]", "expected a whole number"},
        {R"({"waves": [{"hp": 1}, {"mana": 3}]})", "waves[1].mana",
         "unknown field 'mana' (fields: hp, speed, levels)"},
        {R"({"stats": {"mana": 3}})", "stats.mana", "unknown field 'mana' of record 'stats'"},
        {R"({"stats": []})", "stats", "expected an object"},
        {R"({"stats": {"hp": true}})", "stats.hp", "expected a whole number"},
        {R"({"colour": 1})", "colour", "unknown field 'colour' of class Everything (fields: enabled, flag"},
        {R"({"runtimeCounter": 3})", "runtimeCounter", "set by the game at run time"},
        {R"({"config": "config/test_config"})", "config", "expected a reference"},
        {R"({"config": {"asset": "config/test_config", "x": 1}})", "config.x",
         "unknown key 'x' in a reference"},
        {R"({"config": {"ref": "/A", "asset": "config/a"}})", "config", "exactly one of"},
        {R"({"config": {"asset": "../secret"}})", "config.asset", "expected a content path"},
        {R"({"config": {"asset": 4}})", "config.asset", "expected a path string"},
        {R"({"config": {"prefab": "prefabs/cell"}})", "config", "holds a TestConfig, not a template"},
        {R"({"spawn": {"asset": "config/test_config"}})", "spawn",
         "holds a Prefab, but asset \"config/test_config\" is a TestConfig"},
        {R"({"other": {"ref": "/A"}})", "other.ref", "needs a scene or template"},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.json);
        // A new object for each case, so values read before one error cannot affect the next case.
        Everything e;
        const json values = json::parse(c.json);
        const ContentError error =
            ExpectContentError([&] { JsonFieldReader().Read(e, values, "inline.json"); });
        EXPECT_EQ(error.File(), "inline.json");
        EXPECT_EQ(error.Location(), c.location);
        EXPECT_TRUE(Mentions(error.Detail(), c.expectation));
        // The full message joins file, location and detail with ": ", so it can be understood
        // without the accessors.
        EXPECT_TRUE(Mentions(error.what(), std::string("inline.json: ") + c.location + ": "));
    }
}

TEST_F(FieldReader, LaterLayersOverrideFieldByFieldMergingRecordsAndReplacingLists) {
    const json base =
        json::parse(R"({"count": 1, "label": "base", "stats": {"hp": 3, "speed": 2}, "numbers": [1, 2]})");
    const json over = json::parse(R"({"count": 5, "stats": {"hp": 9}, "numbers": [7]})");
    std::vector<engine::JsonLayer> layers(2);
    // Later entries of the vector win. Here stats.hp goes from 3 to 9 while speed stays 2, because
    // the upper layer does not give it, and numbers becomes [7], not a mix with [1, 2]. The layers
    // hold pointers, so the JSON values must outlive the Read call.
    layers[0].object = &base;
    layers[0].file = "base.json";
    layers[1].object = &over;
    layers[1].file = "over.json";
    Everything e;
    JsonFieldReader().Read(e, layers);
    EXPECT_EQ(e.count, 5);
    EXPECT_EQ(e.label, "base");
    EXPECT_EQ(e.stats.hp, 9);
    EXPECT_FLOAT_EQ(e.stats.speed, 2.0f);
    EXPECT_EQ(e.numbers, std::vector<std::int32_t>{7});

    // An error is reported in the file of the layer that gave the value.
    const json bad = json::parse(R"({"stats": {"speed": "slow"}})");
    // Only the object is swapped; the layer keeps the name over.json, which the error must then
    // report although stats also appears in base.json.
    layers[1].object = &bad;
    const ContentError error = ExpectContentError([&] { JsonFieldReader().Read(e, layers); });
    EXPECT_EQ(error.File(), "over.json");
    EXPECT_EQ(error.Location(), "stats.speed");
}

TEST_F(FieldReader, AssetsAreCachedAndMayReferToEachOther) {
    auto* config = Assets::Load<TestConfig>("config/test_config");
    EXPECT_EQ(config->cellCost, 25);
    EXPECT_EQ(config->playerColour, engine::Color(1.0f, 128 / 255.0f, 0.0f, 1.0f));
    ASSERT_NE(config->fallback, nullptr);
    // The two configs refer to each other. The reference back has to yield the object that is
    // still being loaded, otherwise loading would go round without end.
    EXPECT_EQ(config->fallback->fallback, config);
    EXPECT_EQ(config->cellPrefab, Assets::LoadPrefab("prefabs/cell"));
    EXPECT_EQ(Assets::Load("config/test_config"), config);
    // PathOf is the reverse lookup, from a cached object to the path it was loaded by; it works
    // for templates as well.
    EXPECT_EQ(Assets::PathOf(config), "config/test_config");
    EXPECT_EQ(Assets::PathOf(config->cellPrefab), "prefabs/cell");
}

TEST_F(FieldReader, BadAssetFilesFailAndLeaveNothingCached) {
    // The middle row has an empty location because a file that cannot be opened has no place
    // inside it to point at.
    const BadValue cases[] = {
        {"config/component_asset", "type", "'Marker' cannot be an asset"},
        {"config/missing", "", "cannot open"},
        {"config/bad_chain", "fields.cellCost", "expected a whole number"},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.json);
        const ContentError error = ExpectContentError([&] { Assets::Load(c.json); });
        // The error names the file relative to the content root with the extension added:
        // config/missing becomes config/missing.json.
        EXPECT_EQ(error.File(), std::string(c.json) + ".json");
        EXPECT_EQ(error.Location(), c.location);
        EXPECT_TRUE(Mentions(error.Detail(), c.expectation));
        EXPECT_FALSE(Assets::IsLoaded(c.json));
    }
    // What the failed chain pulled in went with it: nothing may point at a half-loaded asset.
    EXPECT_FALSE(Assets::IsLoaded("config/plain"));
    EXPECT_FALSE(Assets::IsLoaded("prefabs/spawner"));

    // The same wrong call gives two messages. Here the template is not loaded yet, so its file is
    // read as an asset and the complaint is about "type"; once LoadPrefab has cached it, it is
    // recognised as a template.
    EXPECT_TRUE(Mentions(ExpectContentError([] { Assets::Load("prefabs/cell"); }).what(), "\"type\""));
    Assets::LoadPrefab("prefabs/cell");
    EXPECT_TRUE(Mentions(ExpectContentError([] { Assets::Load("prefabs/cell"); }).what(), "is a template"));
    // Through a field, the mix-up is the referring file's mistake.
    Everything e;
    const json asAsset = json::parse(R"({"config": {"asset": "prefabs/cell"}})");
    const ContentError mixUp = ExpectContentError([&] { JsonFieldReader().Read(e, asAsset, "inline.json"); });
    EXPECT_EQ(mixUp.File(), "inline.json");
    EXPECT_EQ(mixUp.Location(), "config.asset");
    EXPECT_TRUE(Mentions(mixUp.Detail(), "is a template; use {\"prefab\": ...}"));
    // Loaded first so that LoadPrefab meets an ordinary asset already in the cache under that
    // path.
    Assets::Load("config/plain");
    EXPECT_TRUE(
        Mentions(ExpectContentError([] { Assets::LoadPrefab("config/plain"); }).what(), "not a template"));
}

TEST_F(FieldReader, ContentPathsStayInsideTheContentRoot) {
    // Dots, hyphens and underscores are fine within a name, so levels/level.1 passes.
    for (const char* good : {"scenes/demo", "a", "prefabs/hex_cell-2", "levels/level.1"}) {
        EXPECT_TRUE(Assets::IsContentPath(good)) << good;
    }
    // Refused are the empty path, absolute paths, steps to the same or the parent folder even in
    // the middle, empty segments, a trailing slash, backslashes and spaces. A path is written
    // without its extension, so scenes/demo.json fails although a dot as such is allowed.
    for (const char* bad :
         {"", "/etc/passwd", "../x", "a/../../x", "a//b", "a/", "./a", "scenes/demo.json", "a\\b", "a b"}) {
        EXPECT_FALSE(Assets::IsContentPath(bad)) << bad;
    }
    EXPECT_THROW(Assets::ReadJson("../tests"), ContentError);
}

TEST_F(FieldReader, ChangingTheContentRootWithAssetsLoadedIsRefused) {
    Assets::Load("config/plain");
    EXPECT_THROW(Assets::SetContentRoot("/somewhere/else"), std::logic_error);
    // A trailing slash does not make it another root, so this call passes with the asset still
    // loaded.
    Assets::SetContentRoot(HEXHOLD_FIXTURES_DIR "/scene_io/");  // the same folder
    Assets::UnloadAll();
    // Accepted now that the cache is empty, and the folder need not exist for that. TearDown does
    // not put the root back; the SetUp of the next test does.
    Assets::SetContentRoot("/somewhere/else");
    EXPECT_EQ(Assets::ContentRoot(), "/somewhere/else");
}

TEST_F(FieldReader, WriterOutputReadsBackToTheSameValues) {
    Everything e;
    const json values = json::parse(R"({
        "flag": true, "count": 3, "ratio": 0.1, "label": "x", "offset": [1, 2], "target": [0.3, 2, 3],
        "tint": "#336699", "kind": "enemy", "numbers": [4], "waves": [{"hp": 1, "levels": [2]}],
        "config": {"asset": "config/test_config"}, "spawn": {"prefab": "prefabs/spawner"}
    })");
    JsonFieldReader().Read(e, values, "inline.json");
    // Given a value other than zero so that its absence from the output shows the field is skipped
    // for what it is, not because it was never set.
    e.runtimeCounter = 5;
    const json written = engine::JsonFieldWriter().Write(e);
    EXPECT_EQ(written["ratio"], 0.1);  // the shortest text of the float, not 0.10000000149011612
    EXPECT_EQ(written["kind"], "enemy");
    // A reference is written as the path of the asset it points at, in the same form the reader
    // takes.
    EXPECT_EQ(written["config"], json({{"asset", "config/test_config"}}));
    EXPECT_EQ(written["spawn"], json({{"prefab", "prefabs/spawner"}}));
    EXPECT_FALSE(written.contains("runtimeCounter"));

    Everything copy;
    JsonFieldReader().Read(copy, written, "written.json");
    // Writing the copy and comparing the two JSON values covers all written fields at once,
    // including ones not named in this test.
    EXPECT_EQ(engine::JsonFieldWriter().Write(copy), written);
    // Exact equality is meant: the short text 0.1 must read back to the same float, bit for bit.
    EXPECT_EQ(copy.ratio, e.ratio);
    EXPECT_EQ(copy.tint, e.tint);

    // An object that did not come from a file has no content path, so there is nothing to write
    // for the reference, and the writer throws instead of leaving the field out silently.
    TestConfig madeInCode;
    copy.config = &madeInCode;
    EXPECT_THROW(engine::JsonFieldWriter().Write(copy), std::invalid_argument);
}

}  // namespace
}  // namespace scene_io_test
