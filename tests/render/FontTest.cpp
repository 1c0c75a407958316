/*
 * Checks the path of text through the font code: UTF-8 bytes become code points, code points
 * become glyphs or a question mark, and glyphs become positioned quads that point into an atlas.
 * Layout is tested through the bounds and differences of quads, with y running upwards, so no
 * picture has to be rendered. The later tests save a font as a bake, load it back next to its
 * source font and require identical layout, then feed in unusable bakes and read the error
 * messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "render/Font.h"
#include "render/RenderError.h"
#include "support/TempFolder.h"

namespace {

using engine::TextAlignment;
using engine::TextVerticalAlignment;
using engine::Vec2;
using render::Font;
using render::GlyphQuad;

// Loaded on the first call and then shared by the tests in this process, which is fine because
// they only get const access. If loading throws, the static stays uninitialised and the next call
// tries again.
const Font& Dejavu() {
    static const std::unique_ptr<Font> font = Font::Load(render::kDefaultFontPath);
    return *font;
}

// Starts inside out, so the first quad sets both corners. With no quads, min stays above max.
struct Bounds {
    Vec2 min{1e9f};
    Vec2 max{-1e9f};
};

Bounds BoundsOf(const std::vector<GlyphQuad>& quads) {
    Bounds b;
    for (const GlyphQuad& q : quads) {
        b.min = glm::min(b.min, q.min);
        b.max = glm::max(b.max, q.max);
    }
    return b;
}

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // Two literals are split after their hex escape because such an escape takes in all hex digits
    // that follow: unsplit, the A or B would become part of the number.
    const Case cases[] = {
        {"A\xC3\xA9", U"A\u00E9"},            // é
        {"\xE2\x82\xAC", U"\u20AC"},          // €
        {"\xF0\x9F\x99\x82", U"\U0001F642"},  // four bytes
        {"\xC3", U"\uFFFD"},                  // cut short
        {"\xC3"
         "A",
         U"\uFFFDA"},                 // continuation missing: the next character survives
        {"\xC0\xAF", U"\uFFFD"},      // overlong
        {"\xED\xA0\x80", U"\uFFFD"},  // surrogate
        {"\xFF"
         "B",
         U"\uFFFDB"},
    };
    for (const Case& c : cases) {
        const std::vector<char32_t> decoded = render::DecodeUtf8(c.text);
        EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), c.expected) << c.text;
    }
}

TEST(Font, AMissingOrBrokenFileIsReported) {
    EXPECT_THROW(Font::Load("/nonexistent/font.ttf"), render::RenderError);
    // This file exists and can be read but holds no font, so it reaches the parsing failure and
    // not the opening failure above.
    EXPECT_THROW(Font::Load(HEXHOLD_FIXTURES_DIR "/render/build.json"), render::RenderError);
}

TEST(Font, MetricsScaleWithTheSize) {
    const Font& font = Dejavu();
    EXPECT_GT(font.Ascent(), 0.0f);
    EXPECT_LT(font.Descent(), 0.0f);
    // Metrics are in units of the font size: ascent minus the negative descent spans one size, so
    // text at size 30 covers 30 units from top to bottom.
    EXPECT_NEAR(font.Ascent() - font.Descent(), 1.0f, 1e-3f);
    EXPECT_GE(font.LineAdvance(), 1.0f);
    EXPECT_NEAR(font.LineWidth("Hexhold", 40.0f), 2.0f * font.LineWidth("Hexhold", 20.0f), 1e-3f);
    EXPECT_GT(font.LineWidth("WW", 10.0f), font.LineWidth("ii", 10.0f));
}

TEST(Font, LinesAlignInTheirBox) {
    const Font& font = Dejavu();
    // The box spans x 100 to 500 and y 50 to 250. Top alignment therefore works against 250,
    // bottom against 50, and the middle is (300, 150).
    const Vec2 boxMin(100.0f, 50.0f);
    const Vec2 boxSize(400.0f, 200.0f);
    const float width = font.LineWidth("Play", 30.0f);

    const Bounds left = BoundsOf(
        font.Layout("Play", 30.0f, TextAlignment::Left, TextVerticalAlignment::Top, boxMin, boxSize));
    const Bounds centre = BoundsOf(
        font.Layout("Play", 30.0f, TextAlignment::Center, TextVerticalAlignment::Middle, boxMin, boxSize));
    const Bounds right = BoundsOf(
        font.Layout("Play", 30.0f, TextAlignment::Right, TextVerticalAlignment::Bottom, boxMin, boxSize));

    // Glyphs have a little side bearing, and the ink stays within the font's ascender and descender.
    EXPECT_NEAR(left.min.x, 100.0f, 4.0f);
    EXPECT_LE(left.max.y, 250.0f + 1.0f);
    // The ink must reach into the upper half of the ascent, which rules out a line that merely
    // lies somewhere below the top edge.
    EXPECT_GT(left.max.y, 250.0f - 30.0f * font.Ascent() * 0.5f);
    EXPECT_NEAR(right.max.x, 500.0f, 4.0f);
    EXPECT_GE(right.min.y, 50.0f - 1.0f);
    EXPECT_NEAR((centre.min.x + centre.max.x) * 0.5f, 300.0f, 3.0f);
    EXPECT_NEAR((centre.min.y + centre.max.y) * 0.5f, 150.0f, 6.0f);
    // Both lines begin with the same glyph, so its side bearing cancels out and the shift is
    // exactly the box width minus the line width. That allows a much tighter tolerance than the
    // edge checks.
    EXPECT_NEAR(right.min.x - left.min.x, 400.0f - width, 1e-3f);
}

TEST(Font, LinesStackDownwardsAndUnknownCharactersDrawAsQuestionMarks) {
    const Font& font = Dejavu();
    // An empty box at the origin is enough here, since only quad counts and the distance between
    // lines are compared.
    const auto one =
        font.Layout("A", 20.0f, TextAlignment::Left, TextVerticalAlignment::Top, Vec2(0.0f), Vec2(0.0f));
    const auto two =
        font.Layout("A\nA", 20.0f, TextAlignment::Left, TextVerticalAlignment::Top, Vec2(0.0f), Vec2(0.0f));
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(two.size(), 2u);
    // With y upwards the first line has the larger y, so the difference is positive and equals one
    // line advance at size 20.
    EXPECT_NEAR(two[0].min.y - two[1].min.y, 20.0f * font.LineAdvance(), 1e-3f);

    EXPECT_FALSE(font.HasGlyph(U'\u4E2D'));
    // These three bytes are the UTF-8 form of U+4E2D, the character just shown to be absent.
    EXPECT_NEAR(font.LineWidth("\xE4\xB8\xAD", 20.0f), font.LineWidth("?", 20.0f), 1e-4f);
    // Spaces advance without a quad of their own.
    EXPECT_EQ(
        font.Layout("a b", 20.0f, TextAlignment::Left, TextVerticalAlignment::Top, Vec2(0.0f), Vec2(0.0f))
            .size(),
        2u);
}

TEST(Font, GlyphsMapIntoTheAtlasAndTheWhiteStripIsFull) {
    const Font& font = Dejavu();
    const auto quads = font.Layout("Hexhold 0123", 24.0f, TextAlignment::Left, TextVerticalAlignment::Top,
                                   Vec2(0.0f), Vec2(0.0f));
    for (const GlyphQuad& q : quads) {
        EXPECT_GE(q.uvMin.x, 0.0f);
        EXPECT_LE(q.uvMax.x, 1.0f);
        EXPECT_GT(q.uvMin.y, q.uvMax.y);  // atlas rows run downwards, layout y upwards
    }
    const Vec2 white = font.WhiteUv();
    // Turns the texture coordinate back into a texel by scaling and truncating. The atlas is then
    // indexed row by row with one byte per texel, and 255 is full coverage.
    const auto x = static_cast<std::size_t>(white.x * static_cast<float>(font.AtlasWidth()));
    const auto y = static_cast<std::size_t>(white.y * static_cast<float>(font.AtlasHeight()));
    EXPECT_EQ(font.Atlas()[y * static_cast<std::size_t>(font.AtlasWidth()) + x], 255);
}

}  // namespace

// The browser's font is cut down to the glyphs the game draws; one it lacks reads as '?' like any unknown
// character, never as an empty box of its own width.
TEST(Font, AGlyphTheFontLacksDrawsAsAQuestionMark) {
    const std::unique_ptr<Font> font = Font::Load(HEXHOLD_FIXTURES_DIR "/render/dejavu_ascii_only.ttf");
    EXPECT_TRUE(font->HasGlyph(U'A'));
    EXPECT_FALSE(font->HasGlyph(U'\u00E9'));
    // The default font does have this character, so the fallback below comes from the reduced font
    // and not from the decoder.
    EXPECT_TRUE(Dejavu().HasGlyph(U'\u00E9'));
    EXPECT_NEAR(font->LineWidth("caf\xC3\xA9", 20.0f), font->LineWidth("caf?", 20.0f), 1e-4f);
    EXPECT_EQ(font->Layout("\xC3\xA9", 20.0f, TextAlignment::Left, TextVerticalAlignment::Top, Vec2(0.0f),
                           Vec2(0.0f))
                  .size(),
              1u);
}

namespace {

constexpr const char* kAsciiOnlyFont = HEXHOLD_FIXTURES_DIR "/render/dejavu_ascii_only.ttf";

// Returns the path so that a case table can write a file and name it in one expression. The stream
// closes on return, so the file is complete before a caller loads it, and binary mode keeps the
// bytes untranslated.
std::string Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

}  // namespace

// The browser loads its font from a bake made at build time: it must draw exactly what a bake at start draws,
// glyphs the cut-down font lacks included.
TEST(Font, ABakeLoadsBackAsTheFontItWasMadeFrom) {
    const hexhold_test::TempFolder folder("hexhold-font");
    const std::unique_ptr<Font> made = Font::Load(kAsciiOnlyFont);
    const std::string bake = Write(folder.Path() / "font.bake", made->SaveBaked());
    const std::unique_ptr<Font> loaded = Font::LoadBaked(kAsciiOnlyFont, bake);

    // Values are compared exactly, with no tolerance: a bake has to restore the same numbers, not
    // close ones.
    EXPECT_EQ(loaded->Atlas(), made->Atlas());
    EXPECT_EQ(loaded->AtlasHeight(), made->AtlasHeight());
    EXPECT_EQ(loaded->Ascent(), made->Ascent());
    EXPECT_EQ(loaded->LineAdvance(), made->LineAdvance());
    EXPECT_FALSE(loaded->HasGlyph(U'\u00E9'));
    // Kerned pairs, a glyph the font lacks and two lines.
    const char* text = "AVAWAY To\ncaf\xC3\xA9";
    const auto a = made->Layout(text, 20.0f, TextAlignment::Center, TextVerticalAlignment::Middle, Vec2(3.0f),
                                Vec2(200.0f, 80.0f));
    const auto b = loaded->Layout(text, 20.0f, TextAlignment::Center, TextVerticalAlignment::Middle,
                                  Vec2(3.0f), Vec2(200.0f, 80.0f));
    // Has to stop the test on a mismatch, because the loop indexes both lists by the size of the
    // first.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].min, b[i].min) << i;
        EXPECT_EQ(a[i].max, b[i].max) << i;
        EXPECT_EQ(a[i].uvMin, b[i].uvMin) << i;
        EXPECT_EQ(a[i].uvMax, b[i].uvMax) << i;
    }
}

TEST(Font, ABakeThatIsBrokenOrFromAnotherFontIsReported) {
    const hexhold_test::TempFolder folder("hexhold-font");
    const std::vector<std::uint8_t> bake = Font::Load(kAsciiOnlyFont)->SaveBaked();
    // One surplus byte after an otherwise valid bake must be enough for it to be refused.
    std::vector<std::uint8_t> longer = bake;
    longer.push_back(0);
    struct Case {
        const char* what;
        std::string fontPath;
        std::string bakePath;
        std::string message;
    };
    // Building the table also writes the damaged files, so they exist before the loop starts. The
    // last row pairs an intact bake with a different font, so only the mismatch can cause its
    // error.
    const Case cases[] = {
        {"missing", kAsciiOnlyFont, (folder.Path() / "none.bake").string(), "cannot be read"},
        {"not a bake", kAsciiOnlyFont, HEXHOLD_FIXTURES_DIR "/render/build.json", "is not a baked font"},
        {"cut short", kAsciiOnlyFont,
         Write(folder.Path() / "short.bake", std::vector<std::uint8_t>(bake.begin(), bake.end() - 100)),
         "cut short"},
        {"bytes past its end", kAsciiOnlyFont, Write(folder.Path() / "long.bake", longer), "past its end"},
        {"another font", render::kDefaultFontPath, Write(folder.Path() / "font.bake", bake), "another font"},
    };
    for (const Case& c : cases) {
        // Caught by hand because the text matters too: each message must name the bake's path and
        // the specific reason. A load that succeeds reaches the explicit failure, and an exception
        // of another type leaves the test and fails it.
        try {
            Font::LoadBaked(c.fontPath, c.bakePath);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const render::RenderError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.bakePath), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        }
    }
}
