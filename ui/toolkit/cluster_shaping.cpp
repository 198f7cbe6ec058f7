/*
 * Replaces clusters that ImGui cannot draw letter by letter with single codes, and puts a drawn
 * glyph for each code into the font atlas. append_run and append_marked write the text with codes
 * from the shared table. add_to_atlas then draws the table's clusters for each bake and reserves
 * their rectangles, and finish_atlas fills in the pixels once the atlas has been built. The
 * pending glyphs passed between those two point into the table's cached drawings, so the drawings
 * must not be dropped in between.
 */
#include "ui/toolkit/cluster_shaping.hpp"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"

namespace ts::ui {

namespace {

// Both ends belong to the range.
struct CodeRange {
    char32_t first;
    char32_t last;
};

constexpr CodeRange kShapedScripts[] = {
    {0x0900, 0x0DFF},  // Devanagari to Sinhala
    {0x0E00, 0x0FFF},  // Thai, Lao, Tibetan
    {0x1000, 0x109F},  // Myanmar
    {0x1780, 0x17FF},  // Khmer
    {0x1CD0, 0x1CFF},  // Vedic extensions
    {0xA8E0, 0xA8FF},  // Devanagari extended
};

// Marks that are not tied to one of the shaped scripts: U+0301 is found here, while the Devanagari
// vowel sign U+0940 is found only in kShapedScripts.
constexpr CodeRange kCombiningMarks[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x1AB0, 0x1AFF},
    {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F},
};

template <std::size_t N>
bool in_ranges(char32_t c, const CodeRange (&ranges)[N]) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](const CodeRange& r) { return c >= r.first && c <= r.last; });
}

// The text's precomposed form (NFC), or the text when ICU cannot say.
std::string composed(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(text);
    const icu::UnicodeString normal =
        nfc->normalize(icu::UnicodeString::fromUTF8(
                           icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))),
                       status);
    if (U_FAILURE(status)) return std::string(text);
    std::string out;
    normal.toUTF8String(out);
    return out;
}

bool single_code_point(std::string_view text) {
    std::size_t pos = 0;
    base::next_code_point(text, pos);
    return pos == text.size();
}

char32_t first_code_point(std::string_view text) {
    std::size_t pos = 0;
    return base::next_code_point(text, pos);
}

}  // namespace

bool is_shaped_script_char(char32_t c) { return in_ranges(c, kShapedScripts); }
bool is_combining_mark(char32_t c) { return in_ranges(c, kCombiningMarks); }

void ClusterShaper::reset() {
    faces_.clear();
    table_.clear();
}

// Drops the bitmaps but keeps the clusters and their codes, so text already written with them
// stays valid and the next add_to_atlas draws them again.
void ClusterShaper::forget_drawings() {
    for (auto& [text, cluster] : table_.clusters()) cluster.drawn.clear();
}

ClusterFace* ClusterShaper::face(const std::string& name, const FontDefinitions& fonts) {
    auto found = faces_.find(name);
    if (found == faces_.end()) {
        // A name without font data is remembered as null, and a face that did not open stays in
        // the map as well, so neither is tried again until reset.
        const auto data = fonts.fonts.find(name);
        std::unique_ptr<ClusterFace> opened;
        if (data != fonts.fonts.end())
            opened = std::make_unique<ClusterFace>(library_, data->second);
        found = faces_.emplace(name, std::move(opened)).first;
    }
    ClusterFace* face = found->second.get();
    return face != nullptr && face->usable() ? face : nullptr;
}

// The first font in the family's order that has a glyph for the character. The result points into
// `fonts`, so it is good only while those definitions stay unchanged.
const std::string* ClusterShaper::font_for_char(FontFamily family, char32_t c,
                                                const FontDefinitions& fonts) {
    const auto names = fonts.families.find(family);
    if (names == fonts.families.end()) return nullptr;
    for (const std::string& name : names->second) {
        if (ClusterFace* f = face(name, fonts); f != nullptr && f->glyph_of(c) != 0) return &name;
    }
    return nullptr;
}

// False means that the table had no code to give and the text went out as it was. Text over the
// byte limit also goes out unchanged but answers true, since it is never offered to the table.
bool ClusterShaper::append_cluster(std::string& out, std::string_view text, const std::string& face,
                                   std::uint64_t frame) {
    const auto code =
        text.size() <= kMaxClusterBytes ? table_.code_for(text, face, frame) : std::nullopt;
    if (code) {
        base::append_utf8(out, *code);
        return true;
    }
    out.append(text);
    return text.size() > kMaxClusterBytes;
}

bool ClusterShaper::append_run(std::string& out, std::string_view run, const FontDefinitions& fonts,
                               std::uint64_t frame) {
    // The run is cut as the proportional family draws it; every family
    // draws these scripts with the same system face.
    const std::string* name = font_for_char(FontFamily::Proportional, first_code_point(run), fonts);
    ClusterFace* shaping = name != nullptr ? face(*name, fonts) : nullptr;
    if (shaping == nullptr) {
        out.append(run);
        return true;
    }
    const std::vector<fonts::HbGlyph> glyphs = shaping->shape(run);
    std::vector<std::uint32_t> starts;
    starts.reserve(glyphs.size());
    // A glyph's cluster is the byte offset in the run where its text starts, and several glyphs
    // can share one. Clusters 0, 0, 6, 9 in a run of 12 bytes become the starts 0, 6, 9 and the
    // pieces 0-6, 6-9 and 9-12.
    for (const fonts::HbGlyph& g : glyphs) starts.push_back(g.cluster);
    std::ranges::sort(starts);
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    // The pieces have to cover the whole run: a first start above 0 would lose the bytes before
    // it, and one at or past the end has no text. The run is then kept as it is.
    if (starts.empty() || starts.front() != 0 || starts.back() >= run.size()) {
        out.append(run);
        return true;
    }
    bool complete = true;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::uint32_t begin = starts[i];
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : run.size();
        const std::string_view text = run.substr(begin, end - begin);
        std::size_t count = 0;
        bool plain = true;
        bool missing = false;
        for (const fonts::HbGlyph& g : glyphs) {
            if (g.cluster != begin) continue;
            ++count;
            missing = missing || g.glyph == 0;
            // A glyph that shaping has moved cannot be left to ImGui, which would draw it at its
            // default place.
            plain = plain && g.x_offset == 0 && g.y_offset == 0;
        }
        // A letter that is its own glyph, where ImGui draws it, stays; one
        // this face lacks is left to the family's other fonts.
        const bool own_glyph = count == 1 && plain && single_code_point(text) &&
                               std::ranges::find_if(glyphs, [&](const fonts::HbGlyph& g) {
                                   return g.cluster == begin;
                               })->glyph == shaping->glyph_of(first_code_point(text));
        // A lone letter whose single, unmoved glyph is the face's own stays ordinary text and
        // takes no code. A piece of two code points gets one even if it shapes to a single glyph.
        if (missing || own_glyph) {
            out.append(text);
            continue;
        }
        // append_cluster stands first so that it runs for each piece; with `complete` in front,
        // the first failure would drop the text of all later ones.
        complete = append_cluster(out, text, *name, frame) && complete;
    }
    return complete;
}

bool ClusterShaper::append_marked(std::string& out, std::string_view letter,
                                  const FontDefinitions& fonts, std::uint64_t frame) {
    const std::string text = composed(letter);
    const std::string* name =
        font_for_char(FontFamily::Proportional, first_code_point(text), fonts);
    // Composing first saves codes: e with U+0301 becomes the single character U+00E9 and is
    // written as text. Only a letter and mark without a precomposed form go on to the table.
    if (single_code_point(text) || name == nullptr) {
        out.append(text);
        return true;
    }
    return append_cluster(out, text, *name, frame);
}

std::vector<ClusterShaper::PendingGlyph> ClusterShaper::add_to_atlas(
    ImFontAtlas& atlas, const std::vector<ShapedBake>& bakes, const FontDefinitions& fonts) {
    std::vector<PendingGlyph> pending;
    for (auto& [text, cluster] : table_.clusters()) {
        const char32_t first = first_code_point(cluster.text);
        for (const ShapedBake& bake : bakes) {
            const std::string* name = font_for_char(bake.family, first, fonts);
            // No font of this family has the first character, so the face the cluster was recorded
            // with draws it.
            if (name == nullptr) name = &cluster.face;
            ClusterFace* drawing = face(*name, fonts);
            if (drawing == nullptr) continue;
            // As ImGui's FreeType builder: whole pixels.
            const auto pixels = static_cast<unsigned>(bake.pixels);
            // Bakes with the same face and whole pixel height share one drawing: 13.0 and 13.7
            // both use the one at 13. The offset below still uses the unrounded size.
            auto drawn = cluster.drawn.find({*name, pixels});
            if (drawn == cluster.drawn.end()) {
                drawn = cluster.drawn
                            .emplace(std::pair{*name, pixels},
                                     drawing->draw(drawing->shape(cluster.text), pixels))
                            .first;
            }
            const ClusterBitmap& bitmap = drawn->second;
            // Below the line's top by the bake's ascent, added once it is known.
            const ImVec2 offset(
                static_cast<float>(bitmap.left),
                static_cast<float>(bitmap.top) + drawing->offset_factor() * bake.pixels);
            // A cluster without ink still gets a rectangle of one pixel, since ImGui does not
            // accept an empty one, and with it a glyph that carries the advance.
            const int rect = atlas.AddCustomRectFontGlyph(
                bake.font, static_cast<ImWchar>(cluster.code), std::max(bitmap.width, 1),
                std::max(bitmap.height, 1), bitmap.advance, offset);
            pending.push_back({bake.font, rect, cluster.code, &bitmap});
        }
    }
    return pending;
}

// Needs the built atlas: only then do the rectangles have places, the texture its pixels and the
// fonts their ascent. Run it once for each build, because each run adds the ascent again.
void ClusterShaper::finish_atlas(ImFontAtlas& atlas, const std::vector<PendingGlyph>& pending) {
    for (const PendingGlyph& glyph : pending) {
        const ImFontAtlasCustomRect* rect = atlas.GetCustomRectByIndex(glyph.rect);
        const ClusterBitmap& bitmap = *glyph.bitmap;
        if (rect == nullptr || !rect->IsPacked()) continue;
        // Loops over the bitmap's size, not the rectangle's, so the one-pixel rectangle of a
        // cluster without ink is left alone.
        for (int row = 0; row < bitmap.height; ++row) {
            for (int column = 0; column < bitmap.width; ++column) {
                const std::uint8_t a =
                    bitmap.alpha[static_cast<std::size_t>(row) * bitmap.width + column];
                // Texture pixels lie row after row: with X 10, Y 4 and a width of 512, row 1 and
                // column 2 are at 5 * 512 + 12 = 2572.
                const std::size_t at =
                    static_cast<std::size_t>(rect->Y + row) * atlas.TexWidth + rect->X + column;
                if (atlas.TexPixelsAlpha8 != nullptr) atlas.TexPixelsAlpha8[at] = a;
                // White with the coverage as alpha, so the text colour tints it like any other
                // glyph.
                if (atlas.TexPixelsRGBA32 != nullptr)
                    atlas.TexPixelsRGBA32[at] = IM_COL32(255, 255, 255, a);
            }
        }
        if (const ImFontGlyph* found =
                glyph.font->FindGlyphNoFallback(static_cast<ImWchar>(glyph.code))) {
            auto* placed = const_cast<ImFontGlyph*>(found);
            // Rounded to whole pixels, 15.4 to 15 and 15.6 to 16, so the bitmap is not smeared
            // across rows. Both edges move by the same amount, which keeps the glyph's height.
            const float ascent = std::floor(glyph.font->Ascent + 0.5f);
            placed->Y0 += ascent;
            placed->Y1 += ascent;
        }
    }
}

}  // namespace ts::ui
