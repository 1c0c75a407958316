#pragma once
// A TrueType font baked once into a one-channel atlas (printable ASCII and Latin-1; anything else is drawn
// as '?'), and the layout of text into glyph quads. Sizes are the font's height from descender to ascender
// in the caller's units (pixels for UI, world units for labels); layout coordinates have y up.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/TextLabel.h"

namespace render {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct GlyphQuad {
    engine::Vec2 min{0.0f};
    engine::Vec2 max{0.0f};
    // Atlas coordinates at `min` and at `max` (t grows downwards in the atlas, so uvMin.y > uvMax.y).
    engine::Vec2 uvMin{0.0f};
    engine::Vec2 uvMax{0.0f};
};

// Decodes UTF-8; a malformed or truncated sequence becomes U+FFFD and decoding goes on after it.
std::vector<char32_t> DecodeUtf8(std::string_view text);

class Font {
  public:
    // Throws RenderError when the file cannot be read or is no usable font.
    static std::unique_ptr<Font> Load(const std::string& path, float bakePixels = 64.0f);
    // The same font from a bake written beforehand (SaveBaked), without rasterising a glyph: the browser's
    // build bakes its font once, since the bake is a noticeable part of a page's start. The font file is
    // still read, for its metrics and kerning. Throws RenderError naming the file when either cannot be read,
    // the bake is not one, or it was made from another font file.
    static std::unique_ptr<Font> LoadBaked(const std::string& fontPath, const std::string& bakedPath);
    // The bake (the atlas and where each glyph lies in it), tied to the font file it came from.
    std::vector<std::uint8_t> SaveBaked() const;
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int AtlasWidth() const { return atlasWidth_; }
    int AtlasHeight() const { return atlasHeight_; }
    // Row-major coverage, the first row at the top. Below the glyphs lies a strip of full coverage, so plain
    // rectangles can be drawn with the same texture and shader as text (WhiteUv).
    const std::vector<std::uint8_t>& Atlas() const { return atlas_; }
    engine::Vec2 WhiteUv() const;

    // For a size of 1: above and below the baseline (descent negative), and from one baseline to the next.
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }
    float LineAdvance() const { return lineAdvance_; }

    bool HasGlyph(char32_t codepoint) const;
    // Width of one line (no '\n') at `size`.
    float LineWidth(std::string_view utf8Line, float size) const;

    // Quads of `utf8` (lines split at '\n') placed in the box from `boxMin` spanning `boxSize`: each line
    // aligned left, centred or right in the box's width, the block of lines at its top, middle or bottom.
    // A box of size zero anchors the text at a point.
    std::vector<GlyphQuad> Layout(std::string_view utf8, float size, engine::TextAlignment alignment,
                                  engine::TextVerticalAlignment verticalAlignment, engine::Vec2 boxMin,
                                  engine::Vec2 boxSize) const;

  private:
    struct Baked;
    Font();
    // Reads and checks the font file and sets the metrics for a bake of `bakePixels`.
    void Open(const std::string& path, float bakePixels);
    int GlyphIndex(char32_t codepoint) const;
    float Advance(char32_t codepoint, char32_t next) const;

    std::unique_ptr<Baked> baked_;
    std::vector<std::uint8_t> atlas_;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    float bakePixels_ = 64.0f;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineAdvance_ = 0.0f;
};

}  // namespace render
