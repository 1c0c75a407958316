/*
 * Turns a TrueType file into a one-channel glyph atlas with metrics, and lays UTF-8 text out as
 * textured quads. Load rasterises the glyphs with stb_truetype, while LoadBaked takes them from
 * the bytes SaveBaked wrote; both still open the font itself, which supplies kerning and vertical
 * metrics. Text passes through DecodeUtf8, then Drawable, which swaps undrawable characters for
 * '?', then GlyphIndex, which finds the packed record. Metrics are kept per unit of text size, so
 * one bake serves every size. Loading failures are thrown as RenderError.
 */
#include "render/Font.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

#include <stb_truetype.h>

#include "render/RenderError.h"

namespace render {

namespace {

// A run of `count` consecutive code points starting at `first`. The two runs hold 95 and 96
// characters, and their order fixes both the glyph indices and the layout of a bake.
struct Range {
    char32_t first;
    int count;
};
// Printable ASCII and the printable half of Latin-1, enough for every text the game writes.
constexpr Range kRanges[] = {{0x20, 0x7F - 0x20}, {0xA0, 0x100 - 0xA0}};
constexpr int kAtlasSize = 1024;
// Rows of full coverage below the square of glyphs; WhiteUv points into their middle.
constexpr int kWhiteRows = 8;
// Wide enough that the smaller mipmap levels do not bleed one glyph into the next.
constexpr int kPadding = 4;
// Stands for malformed input. It lies outside kRanges, so it is drawn as '?'.
constexpr char32_t kReplacement = 0xFFFD;
// Exactly eight characters with no terminator, so sizeof gives the number of bytes written and
// compared.
constexpr char kBakeMagic[8] = {'H', 'X', 'F', 'O', 'N', 'T', 'B', '1'};

// The whole file in one read: a byte at a time through a stream's iterators was most of the font's load in a
// browser. False when it cannot be read.
bool ReadWhole(const std::string& path, std::vector<unsigned char>& bytes) {
    // Opened at the end so that tellg gives the size; the seek back to the start must come before
    // the read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0 || !in.seekg(0)) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    return static_cast<bool>(
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)));
}

// FNV-1a: ties a bake to the bytes of the font it came from.
std::uint32_t FileHash(const std::vector<unsigned char>& bytes) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char byte : bytes) {
        // The product wraps modulo 2^32 by design. Any change to this step makes LoadBaked refuse
        // existing bakes.
        hash = (hash ^ byte) * 16777619u;
    }
    return hash;
}

// Little-endian fields, the same bytes on every platform.
class BakeWriter {
  public:
    // Low byte first: 0x1234 is written as 34 12.
    void U16(std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
        }
    }
    void F32(float v) {
        // The bit pattern is copied, not converted, so a float comes back exactly as it was saved.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    std::vector<std::uint8_t> bytes;
};

// A cursor over a buffer it does not own. The path is held by reference as well, so both must
// outlive the reader. Each read goes through Need first, and a short file throws instead of
// reading past the end.
class BakeReader {
  public:
    BakeReader(const std::uint8_t* bytes, std::size_t size, const std::string& path)
        : bytes_(bytes), size_(size), path_(path) {}

    void Need(std::size_t count) const {
        // at_ never passes size_, so this subtraction cannot wrap, whereas at_ + count could with
        // a huge count.
        if (size_ - at_ < count) {
            throw RenderError("baked font '" + path_ + "' is cut short");
        }
    }
    std::uint16_t U16() {
        Need(2);
        const auto v = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return v;
    }
    std::uint32_t U32() {
        Need(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            // Widened before the shift: a byte of 0x80 or more moved up by 24 would not fit a
            // signed int.
            v |= static_cast<std::uint32_t>(bytes_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
        }
        at_ += 4;
        return v;
    }
    float F32() {
        const std::uint32_t bits = U32();
        float v = 0.0f;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // The result points into the reader's buffer and is valid only as long as that buffer.
    const std::uint8_t* Take(std::size_t count) {
        Need(count);
        const std::uint8_t* start = bytes_ + at_;
        at_ += count;
        return start;
    }
    bool AtEnd() const { return at_ == size_; }

  private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    const std::string& path_;
    std::size_t at_ = 0;
};

}  // namespace

// The font data behind Font. `info` keeps a pointer into `file`, so `file` must not be resized or
// replaced once Open has initialised `info`.
struct Font::Baked {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float scale = 1.0f;  // font units to bake pixels
    // chars[r] belongs to kRanges[r], with one record per code point in order.
    std::vector<stbtt_packedchar> chars[2];
    // By glyph index: the font has an outline for it. A font cut down to fewer glyphs (the browser's) draws
    // the rest as '?' like any other character it lacks, not as its empty box.
    std::vector<bool> present;
};

// Decodes without ever failing: a malformed sequence becomes one kReplacement and decoding goes
// on. For example C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    // Each code point uses at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            // `minimum` is the smallest value that needs this length. C0 80 decodes to 0, which is
            // below 0x80, and is refused as overlong.
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            // A stray continuation byte, or a lead byte of 0xF8 and above, costs one byte.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
                // Stops with j on the offending byte, so that byte is decoded afresh: E2 41 gives
                // one replacement and then 'A'.
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            // A complete sequence with a forbidden value is skipped whole; a broken one resumes
            // where it broke. Either way i moves on by at least one.
            i = ok ? j : std::max(j, i + 1);
            continue;
        }
        out.push_back(cp);
        i = j;
    }
    return out;
}

Font::Font() : baked_(std::make_unique<Baked>()) {}
// Defined here, after Baked, because unique_ptr needs the complete type to delete it.
Font::~Font() = default;

// The part both loaders share: reads the file and sets the scale and vertical metrics. Atlas,
// glyph records and `present` are left to the caller.
void Font::Open(const std::string& path, float bakePixels) {
    Baked& baked = *baked_;
    if (!ReadWhole(path, baked.file)) {
        throw RenderError("font '" + path + "' cannot be read");
    }
    const int offset = stbtt_GetFontOffsetForIndex(baked.file.data(), 0);
    if (baked.file.size() < 12 || offset < 0 || stbtt_InitFont(&baked.info, baked.file.data(), offset) == 0) {
        throw RenderError("font '" + path + "' is not a TrueType font");
    }
    bakePixels_ = bakePixels;
    baked.scale = stbtt_ScaleForPixelHeight(&baked.info, bakePixels);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&baked.info, &ascent, &descent, &lineGap);
    // Per unit of size: ScaleForPixelHeight maps ascent - descent onto the bake height.
    const float perUnit = baked.scale / bakePixels;
    // The bake height cancels out. With ascent 1900, descent -500 and a bake of 48 pixels the
    // scale is 0.02 and perUnit is 1/2400, so ascent_ is about 0.79, descent_ about -0.21, and
    // they span exactly one unit. A lineGap of 240 makes lineAdvance_ 1.1.
    ascent_ = static_cast<float>(ascent) * perUnit;
    descent_ = static_cast<float>(descent) * perUnit;
    lineAdvance_ = static_cast<float>(ascent - descent + lineGap) * perUnit;
}

std::unique_ptr<Font> Font::Load(const std::string& path, float bakePixels) {
    std::unique_ptr<Font> font(new Font());
    font->Open(path, bakePixels);
    Baked& baked = *font->baked_;

    font->atlasWidth_ = kAtlasSize;
    font->atlasHeight_ = kAtlasSize + kWhiteRows;
    font->atlas_.assign(
        static_cast<std::size_t>(font->atlasWidth_) * static_cast<std::size_t>(font->atlasHeight_), 0);
    // The white rows start right after the kAtlasSize by kAtlasSize glyph bytes.
    std::fill(font->atlas_.begin() + static_cast<std::ptrdiff_t>(kAtlasSize) * kAtlasSize, font->atlas_.end(),
              std::uint8_t{255});
    stbtt_pack_context pack;
    // The packer is told of the square only, so it cannot place a glyph in the white rows.
    if (stbtt_PackBegin(&pack, font->atlas_.data(), kAtlasSize, kAtlasSize, 0, kPadding, nullptr) == 0) {
        throw RenderError("font '" + path + "': cannot start packing the atlas");
    }
    bool packed = true;
    for (std::size_t r = 0; r < 2; ++r) {
        baked.chars[r].resize(static_cast<std::size_t>(kRanges[r].count));
        // Once one range fails the other is not tried, but the loop goes on to stbtt_PackEnd
        // instead of throwing here.
        packed = packed && stbtt_PackFontRange(&pack, baked.file.data(), 0, bakePixels,
                                               static_cast<int>(kRanges[r].first), kRanges[r].count,
                                               baked.chars[r].data()) != 0;
    }
    stbtt_PackEnd(&pack);
    for (const Range& r : kRanges) {
        for (int i = 0; i < r.count; ++i) {
            // Glyph index 0 is the font's missing-character box. The flags run on across both
            // ranges in the order GlyphIndex counts.
            baked.present.push_back(stbtt_FindGlyphIndex(&baked.info, static_cast<int>(r.first) + i) != 0);
        }
    }
    // Thrown only now, after stbtt_PackEnd has freed the packer's memory.
    if (!packed) {
        throw RenderError("font '" + path + "': the glyphs do not fit the atlas");
    }
    return font;
}

// The order of writes is the file format, and LoadBaked must read the same fields in the same
// order. A loaded font gives a 28-byte header, a count and 28 bytes per character for each range,
// a count and one byte per presence flag, then the 1024 x 1032 atlas.
std::vector<std::uint8_t> Font::SaveBaked() const {
    BakeWriter out;
    for (const char c : kBakeMagic) {
        out.bytes.push_back(static_cast<std::uint8_t>(c));
    }
    out.U32(static_cast<std::uint32_t>(baked_->file.size()));
    // The font itself is not stored, only its size and hash, by which LoadBaked recognises the
    // matching file.
    out.U32(FileHash(baked_->file));
    out.F32(bakePixels_);
    out.U32(static_cast<std::uint32_t>(atlasWidth_));
    out.U32(static_cast<std::uint32_t>(atlasHeight_));
    for (const std::vector<stbtt_packedchar>& range : baked_->chars) {
        out.U32(static_cast<std::uint32_t>(range.size()));
        for (const stbtt_packedchar& c : range) {
            out.U16(c.x0), out.U16(c.y0), out.U16(c.x1), out.U16(c.y1);
            out.F32(c.xoff), out.F32(c.yoff), out.F32(c.xadvance), out.F32(c.xoff2), out.F32(c.yoff2);
        }
    }
    out.U32(static_cast<std::uint32_t>(baked_->present.size()));
    for (const bool present : baked_->present) {
        out.bytes.push_back(present ? 1 : 0);
    }
    out.bytes.insert(out.bytes.end(), atlas_.begin(), atlas_.end());
    // `bytes` is a member of a local, not a local itself, so without the move it would be copied.
    return std::move(out.bytes);
}

std::unique_ptr<Font> Font::LoadBaked(const std::string& fontPath, const std::string& bakedPath) {
    // Not zeroed first: clearing a megabyte only to overwrite it is a noticeable part of the load in a
    // browser.
    std::ifstream in(bakedPath, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    // At least one byte is allocated even when the open failed, since the check comes on the next
    // line.
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size > 0 ? static_cast<std::size_t>(size) : 1]);
    if (size < 0 || !in.seekg(0) || !in.read(reinterpret_cast<char*>(buffer.get()), size)) {
        throw RenderError("baked font '" + bakedPath + "' cannot be read");
    }
    const std::size_t byteCount = static_cast<std::size_t>(size);
    BakeReader read(buffer.get(), byteCount, bakedPath);
    // The length is tested first so the comparison stays inside the buffer.
    if (byteCount < sizeof kBakeMagic || std::memcmp(buffer.get(), kBakeMagic, sizeof kBakeMagic) != 0) {
        throw RenderError("'" + bakedPath + "' is not a baked font");
    }
    read.Take(sizeof kBakeMagic);
    const std::uint32_t fileSize = read.U32();
    const std::uint32_t fileHash = read.U32();
    const float bakePixels = read.F32();
    // Written as a negation so that NaN is refused too; the bake size is a divisor in Open and
    // later in Advance and Layout.
    if (!(bakePixels > 0.0f)) {
        throw RenderError("baked font '" + bakedPath + "' has no bake size");
    }
    std::unique_ptr<Font> font(new Font());
    font->Open(fontPath, bakePixels);
    Baked& baked = *font->baked_;
    // Glyph records come from the bake but kerning and metrics from the font file, so a mismatched
    // pair would space text wrongly.
    if (baked.file.size() != fileSize || FileHash(baked.file) != fileHash) {
        throw RenderError("baked font '" + bakedPath + "' was made from another font than '" + fontPath +
                          "'");
    }
    font->atlasWidth_ = static_cast<int>(read.U32());
    font->atlasHeight_ = static_cast<int>(read.U32());
    // WhiteUv and the atlas length read below rely on these dimensions, so a bake made with other
    // constants is refused.
    if (font->atlasWidth_ != kAtlasSize || font->atlasHeight_ != kAtlasSize + kWhiteRows) {
        throw RenderError("baked font '" + bakedPath + "' has another atlas size");
    }
    for (std::size_t r = 0; r < 2; ++r) {
        if (read.U32() != static_cast<std::uint32_t>(kRanges[r].count)) {
            throw RenderError("baked font '" + bakedPath + "' has other characters");
        }
        baked.chars[r].resize(static_cast<std::size_t>(kRanges[r].count));
        for (stbtt_packedchar& c : baked.chars[r]) {
            // The comma operator evaluates left to right, which keeps the reads in the order
            // SaveBaked wrote them.
            c.x0 = read.U16(), c.y0 = read.U16(), c.x1 = read.U16(), c.y1 = read.U16();
            c.xoff = read.F32(), c.yoff = read.F32(), c.xadvance = read.F32();
            c.xoff2 = read.F32(), c.yoff2 = read.F32();
        }
    }
    const std::uint32_t presentCount = read.U32();
    // One flag per character over both ranges: 95 + 96 = 191.
    if (presentCount != static_cast<std::uint32_t>(kRanges[0].count + kRanges[1].count)) {
        throw RenderError("baked font '" + bakedPath + "' has other characters");
    }
    const std::uint8_t* present = read.Take(presentCount);
    baked.present.assign(present, present + presentCount);
    const std::size_t atlasBytes =
        static_cast<std::size_t>(font->atlasWidth_) * static_cast<std::size_t>(font->atlasHeight_);
    const std::uint8_t* atlas = read.Take(atlasBytes);
    font->atlas_.assign(atlas, atlas + atlasBytes);
    // Leftover bytes mean the file does not follow this layout, even though every field could be
    // read.
    if (!read.AtEnd()) {
        throw RenderError("baked font '" + bakedPath + "' has bytes past its end");
    }
    return font;
}

// Position in the two ranges joined end to end, or -1 outside them. 'A' (0x41) gives 0x41 - 0x20 =
// 33; 0xE9 gives 95 + (0xE9 - 0xA0) = 168.
int Font::GlyphIndex(char32_t codepoint) const {
    int base = 0;
    for (const Range& r : kRanges) {
        if (codepoint >= r.first && codepoint < r.first + static_cast<char32_t>(r.count)) {
            return base + static_cast<int>(codepoint - r.first);
        }
        base += r.count;
    }
    return -1;
}

engine::Vec2 Font::WhiteUv() const {
    // The centre of the white rows, (1024 + 4) / 1032 in v, leaves four white texels on either
    // side so that filtering does not pick up glyphs.
    return engine::Vec2(
        0.5f, (static_cast<float>(kAtlasSize) + kWhiteRows * 0.5f) / static_cast<float>(atlasHeight_));
}

bool Font::HasGlyph(char32_t codepoint) const {
    const int index = GlyphIndex(codepoint);
    return index >= 0 && baked_->present[static_cast<std::size_t>(index)];
}

namespace {
// '?' lies in the first range, so the result always has a valid GlyphIndex. Advance and Layout
// rely on that and do not check for -1.
char32_t Drawable(const Font& font, char32_t codepoint) {
    return font.HasGlyph(codepoint) ? codepoint : U'?';
}
}  // namespace

// Distance to the next pen position per unit of size. `codepoint` must lie in kRanges, which
// Drawable ensures; `next` is 0 at the end of a line, where no kerning applies.
float Font::Advance(char32_t codepoint, char32_t next) const {
    const int index = GlyphIndex(codepoint);
    const std::size_t range = index < kRanges[0].count ? 0 : 1;
    const std::size_t local = static_cast<std::size_t>(range == 0 ? index : index - kRanges[0].count);
    float advance = baked_->chars[range][local].xadvance;
    if (next != 0) {
        // Kerning comes in font units and is scaled to bake pixels like xadvance. At a bake of 48
        // and a scale of 0.02, an xadvance of 24 with a kern of -100 gives 24 - 2 = 22, or about
        // 0.46 per unit.
        advance += static_cast<float>(stbtt_GetCodepointKernAdvance(
                       &baked_->info, static_cast<int>(codepoint), static_cast<int>(next))) *
                   baked_->scale;
    }
    return advance / bakePixels_;
}

float Font::LineWidth(std::string_view utf8Line, float size) const {
    const std::vector<char32_t> text = DecodeUtf8(utf8Line);
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Kerning is taken against the character that will really be drawn, as in Layout, so the
        // measured width matches the laid-out line.
        const char32_t next = i + 1 < text.size() ? Drawable(*this, text[i + 1]) : 0;
        width += Advance(Drawable(*this, text[i]), next);
    }
    return width * size;
}

// Places each line in a box whose y axis points up, and returns one quad per visible glyph.
// Nothing is wrapped or clipped: only '\n' breaks a line, and text larger than the box runs over
// its edges.
std::vector<GlyphQuad> Font::Layout(std::string_view utf8, float size, engine::TextAlignment alignment,
                                    engine::TextVerticalAlignment verticalAlignment, engine::Vec2 boxMin,
                                    engine::Vec2 boxSize) const {
    std::vector<std::string_view> lines;
    // Empty text still yields one empty line, and a trailing '\n' adds another. The views point
    // into `utf8`, so no text is copied.
    for (std::size_t start = 0;;) {
        const std::size_t end = utf8.find('\n', start);
        lines.push_back(
            utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    // There is at least one line, so size() - 1 cannot wrap. With ascent 0.8, descent -0.2,
    // advance 1.2 and size 10, two lines take (1 + 1.2) * 10 = 22.
    const float blockHeight =
        (ascent_ - descent_ + lineAdvance_ * static_cast<float>(lines.size() - 1)) * size;
    float top = boxMin.y + boxSize.y;
    if (verticalAlignment == engine::TextVerticalAlignment::Middle) {
        // A block of 22 in a box from 0 to 100 gets its top at 61 and its bottom at 39, centred on
        // 50.
        top = boxMin.y + (boxSize.y + blockHeight) * 0.5f;
    } else if (verticalAlignment == engine::TextVerticalAlignment::Bottom) {
        top = boxMin.y + blockHeight;
    }

    std::vector<GlyphQuad> quads;
    const float k = size / bakePixels_;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const float width = LineWidth(lines[li], size);
        float x = boxMin.x;
        if (alignment == engine::TextAlignment::Center) {
            // A line wider than the box makes this shift negative, so it overhangs both sides
            // equally.
            x += (boxSize.x - width) * 0.5f;
        } else if (alignment == engine::TextAlignment::Right) {
            x += boxSize.x - width;
        }
        // Continuing the example with top at 61, the baselines fall at 61 - 8 = 53 and 61 - 20 =
        // 41.
        const float baseline = top - (ascent_ + lineAdvance_ * static_cast<float>(li)) * size;
        const std::vector<char32_t> text = DecodeUtf8(lines[li]);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char32_t cp = Drawable(*this, text[i]);
            const int index = GlyphIndex(cp);
            const std::size_t range = index < kRanges[0].count ? 0 : 1;
            // The pen starts at zero for each glyph, so the quad comes out relative to the pen in
            // bake pixels. The real position is kept in x, because stbtt_GetPackedQuad advances
            // without kerning.
            float penX = 0.0f;
            float penY = 0.0f;
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(baked_->chars[range].data(), atlasWidth_, atlasHeight_,
                                range == 0 ? index : index - kRanges[0].count, &penX, &penY, &q, 0);
            // A glyph without area, such as a space, adds no quad but still advances x below.
            if (q.x1 > q.x0 && q.y1 > q.y0) {
                GlyphQuad g;
                // stb's y points down from the baseline, so y1 is the lower edge and t1 goes with
                // uvMin. With y0 = -30, y1 = 2, k = 0.5 and a baseline of 53, the quad spans 52 to
                // 68.
                g.min = engine::Vec2(x + q.x0 * k, baseline - q.y1 * k);
                g.max = engine::Vec2(x + q.x1 * k, baseline - q.y0 * k);
                g.uvMin = engine::Vec2(q.s0, q.t1);
                g.uvMax = engine::Vec2(q.s1, q.t0);
                quads.push_back(g);
            }
            const char32_t next = i + 1 < text.size() ? Drawable(*this, text[i + 1]) : 0;
            x += Advance(cp, next) * size;
        }
    }
    return quads;
}

}  // namespace render
