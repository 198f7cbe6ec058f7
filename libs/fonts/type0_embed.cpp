/*
 * Writes a font program into a document as a Type0 font with its descendant CID font, descriptor,
 * program stream and the streams that map codes to glyphs and to text. The public functions
 * validate their input and meet in embed_type0, which prepares metrics, tables and name, looks for
 * an identical font, and only then adds objects. Objects are added before the dictionaries that
 * refer to them, because a reference needs the number add_object returns. Whether the program has
 * `glyf` outlines decides the font subtype, the descriptor key and how codes reach glyphs.
 */
#include "fonts/type0_embed.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <fmt/format.h>

#include <array>

#include "base/utf8.hpp"
#include "cos/stream.hpp"
#include "fonts/char_map.hpp"
#include "fonts/embedded_font_reuse.hpp"
#include "fonts/font_asset.hpp"
#include "fonts/freetype_face.hpp"
#include "fonts/program_subset.hpp"
#include "fonts/truetype_glyphs.hpp"

namespace ts::fonts {

namespace {

constexpr std::size_t kMaxBaseName = 128;

// The font-wide metrics in font units.
struct FontMetrics {
    bool truetype = false;  // glyf outlines; CFF otherwise
    double units_per_em = 0;
    std::uint32_t glyph_count = 0;
    double ascent = 0;
    double descent = 0;
    double italic_angle = 0;
    // Without a cap height the descriptor uses the ascent; without a bounding box a new embedding
    // is refused.
    std::optional<double> cap_height;
    std::optional<std::array<double, 4>> bbox;
};

std::expected<FontMetrics, std::string> read_metrics(FontProgram program) {
    const auto face = FreetypeFace::open(program);
    if (!face) return std::unexpected("the font program cannot be opened");
    FT_Face f = face->get();
    FontMetrics metrics;
    metrics.truetype = SfntTables(program).length(sfnt_tag("glyf")).has_value();
    metrics.units_per_em = f->units_per_EM;
    metrics.glyph_count = face->glyph_count();
    metrics.ascent = f->ascender;
    metrics.descent = f->descender;
    if (const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(f, FT_SFNT_POST))) {
        // The angle is 16.16 fixed point: -786432 is -12 degrees.
        metrics.italic_angle = static_cast<double>(post->italicAngle) / 65536.0;
    }
    // The cap height exists from version 2 of the OS/2 table on, and FreeType reports version
    // 0xFFFF when the font has no such table. Without both checks the field could be read where it
    // means nothing.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
        os2 && os2->version >= 2 && os2->version != 0xFFFF) {
        metrics.cap_height = os2->sCapHeight;
    }
    const FT_BBox& box = f->bbox;
    // A box of four zeros counts as no bounds and stays unset, which embed_type0 turns into a
    // refusal.
    if (box.xMin != 0 || box.yMin != 0 || box.xMax != 0 || box.yMax != 0) {
        metrics.bbox = {static_cast<double>(box.xMin), static_cast<double>(box.yMin),
                        static_cast<double>(box.xMax), static_cast<double>(box.yMax)};
    }
    return metrics;
}

// The given name's ASCII letters, digits, hyphens and underscores.
std::expected<std::string, std::string> base_name_of(std::string_view name) {
    std::string base;
    // Other characters are dropped without an error, so "My Font, Bold" becomes "MyFontBold". A
    // name written wholly in another script ends up empty and is refused below.
    for (const char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_') {
            base.push_back(c);
        }
    }
    // The limit applies before a subset tag is put in front, so a tagged name can reach 128 + 7 =
    // 135 characters.
    if (base.empty() || base.size() > kMaxBaseName) {
        return std::unexpected("the font family name is invalid");
    }
    return base;
}

cos::Object name_obj(std::string_view bytes) { return cos::Object::name(bytes); }
cos::Object real(double value) { return cos::Object::real(value); }
// Generation 0 goes with the numbers that add_object returns here, so this is not meant for
// references read from an existing document.
cos::Object ref(std::uint32_t number) { return cos::Object(cos::Reference{number, 0}); }

// PDF font metrics count in thousandths of an em, so font units are scaled by 1000 / units_per_em:
// with 2048 units an ascent of 1536 becomes 750. The italic angle is in degrees and is not scaled.
// `base_name` is the filtered, possibly tagged name, while `family` is written as the caller gave
// it.
cos::Dictionary font_descriptor(const FontMetrics& m, const std::string& base_name,
                                std::string_view family, const std::array<double, 4>& bbox) {
    const double scale = 1000.0 / m.units_per_em;
    cos::Dictionary d;
    cos::dict_set(d, "Type", name_obj("FontDescriptor"));
    cos::dict_set(d, "FontName", name_obj(base_name));
    cos::dict_set(d, "FontFamily", cos::Object::string(family));
    cos::dict_set(d, "Flags", cos::Object::integer(4));
    cos::dict_set(d, "ItalicAngle", real(m.italic_angle));
    cos::dict_set(d, "Ascent", real(m.ascent * scale));
    cos::dict_set(d, "Descent", real(m.descent * scale));
    cos::dict_set(d, "CapHeight", real(m.cap_height.value_or(m.ascent) * scale));
    cos::dict_set(d, "StemV", cos::Object::integer(80));
    cos::Array box;
    for (const double v : bbox) box.push_back(real(v * scale));
    cos::dict_set(d, "FontBBox", cos::Object(std::move(box)));
    return d;
}

cos::Reference new_font_file_stream(cos::Document& document, FontProgram program, bool truetype,
                                    bool whole) {
    cos::Dictionary dict;
    // Length1 is the program's size before compression, so it is taken from `program` and not from
    // the stream.
    cos::dict_set(dict, "Length1", cos::Object::integer(static_cast<std::int64_t>(program.size())));
    // A FontFile3 stream must name its format in Subtype; a FontFile2 stream, used for `glyf`
    // outlines, has no such key.
    if (!truetype) cos::dict_set(dict, "Subtype", name_obj("OpenType"));
    // Set only for a complete program; a subset must go without it, as it may not stand in for the
    // whole.
    if (whole) cos::dict_set(dict, "TSFullFont", cos::Object::boolean(true));
    return {cos::add_object(document, cos::Object(cos::new_flate_stream(std::move(dict), program))),
            0};
}

// The stream gets its own copy of the bytes, so the tables they come from may be destroyed
// afterwards.
std::uint32_t add_plain_stream(cos::Document& document, std::span<const std::uint8_t> bytes) {
    return cos::add_object(
        document, cos::Object(cos::new_stream({}, cos::Bytes(bytes.begin(), bytes.end()))));
}

// W is keyed by CID, and the two kinds of font number their CIDs differently. With `glyf` outlines
// the CID is the record's position plus one, so one run from 1 is enough: [1 [500 250]]. Otherwise
// the CID is the glyph number, so each glyph gets a pair of its own: [36 [500] 40 [250]].
cos::Array widths_array(const FontMetrics& m, const Type0Tables& tables) {
    cos::Array w;
    if (m.truetype) {
        w.reserve(2);
        cos::Array all;
        all.reserve(tables.widths.size());
        for (const double width : tables.widths) all.push_back(real(width));
        w.push_back(cos::Object::integer(1));
        w.push_back(cos::Object(std::move(all)));
        return w;
    }
    // Filled in place: moving Objects into the array here trips a false
    // -Wmaybe-uninitialized in g++ 12.
    w.resize(tables.glyph_widths.size() * 2);
    std::size_t i = 0;
    for (const auto& [glyph, width] : tables.glyph_widths) {
        w[i++].value().emplace<std::int64_t>(glyph);
        w[i++] = cos::Object(cos::Array(1, real(width)));
    }
    return w;
}

cos::Dictionary cid_font(const FontMetrics& m, const std::string& base_name,
                         std::uint32_t descriptor, std::optional<std::uint32_t> cid_to_gid,
                         const Type0Tables& tables) {
    cos::Dictionary system_info;
    cos::dict_set(system_info, "Registry", cos::Object::string("Adobe"));
    cos::dict_set(system_info, "Ordering", cos::Object::string("Identity"));
    cos::dict_set(system_info, "Supplement", cos::Object::integer(0));
    cos::Dictionary d;
    cos::dict_set(d, "Type", name_obj("Font"));
    cos::dict_set(d, "Subtype", name_obj(m.truetype ? "CIDFontType2" : "CIDFontType0"));
    cos::dict_set(d, "BaseFont", name_obj(base_name));
    cos::dict_set(d, "CIDSystemInfo", cos::Object(std::move(system_info)));
    cos::dict_set(d, "FontDescriptor", ref(descriptor));
    // Present for `glyf` outlines only: it leads from the consecutive CIDs back to the glyphs. The
    // other kind does that step in its encoding CMap.
    if (cid_to_gid) cos::dict_set(d, "CIDToGIDMap", ref(*cid_to_gid));
    cos::dict_set(d, "W", cos::Object(widths_array(m, tables)));
    return d;
}

// Returns the lowest free number: with 0 and 1 taken the name ends in 2. The loop ends because the
// dictionary holds a finite number of names.
std::string free_resource_name(const cos::Dictionary& resources) {
    for (std::uint64_t n = 0;; ++n) {
        std::string candidate = fmt::format("{}{}", kEmbeddedFontPrefix, n);
        if (!cos::dict_contains(resources, candidate)) return candidate;
    }
}

// Six capital letters that name a subset by its glyphs, as a subset font's
// name begins.
std::string subset_tag(std::span<const ShapedGlyph> glyphs) {
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    // Only glyph numbers and their order enter the hash, not the text. The same records therefore
    // give the same tag on each call, which keeps the font's name stable for the search for an
    // identical font.
    for (const ShapedGlyph& glyph : glyphs) {
        hash = (hash ^ glyph.glyph) * 1099511628211ULL;
    }
    std::string tag;
    // Writes the hash in base 26, lowest digit first: 27 would give "BBAAAA".
    for (int i = 0; i < 6; ++i, hash /= 26) tag.push_back(static_cast<char>('A' + hash % 26));
    return tag;
}

// The font of `program` (a subset of the whole, named by `tag`, when the tag
// is not empty): a whole program is stored marked as such, and shared with
// earlier embeddings of it.
std::expected<std::string, std::string> embed_type0(cos::Document& document,
                                                    cos::Dictionary& font_resources,
                                                    FontProgram program, std::string_view family,
                                                    std::span<const ShapedGlyph> glyphs,
                                                    std::optional<cos::Reference>* stored_program,
                                                    std::string_view tag) {
    const auto metrics = read_metrics(program);
    if (!metrics) return std::unexpected(metrics.error());
    const SfntTables sfnt(program);
    const double scale = 1000.0 / metrics->units_per_em;
    // A glyph for which `hmtx` gives no advance gets width 0 instead of failing the embedding.
    const auto tables = build_type0_tables(glyphs, metrics->glyph_count, [&](std::uint32_t glyph) {
        return hmtx_advance(sfnt, glyph).value_or(0) * scale;
    });
    if (!tables) return std::unexpected(tables.error());
    auto base_name = base_name_of(family);
    if (!base_name) return std::unexpected(base_name.error());
    // The tag must be in place before the lookup below, since the name is part of what is
    // compared.
    if (!tag.empty()) base_name = fmt::format("{}+{}", tag, *base_name);

    // What identifies an embedding: its name, its text map, its program and the glyph map in the
    // form that this kind of outline uses.
    const EmbeddedFontParts parts{*base_name, tables->unicode_cmap,
                                  metrics->truetype
                                      ? std::span<const std::uint8_t>(tables->cid_to_gid)
                                      : text_bytes(tables->glyph_cmap),
                                  program};
    // A reused font adds nothing to the document, and `*stored_program` keeps its earlier value on
    // this path.
    if (auto existing = find_identical_embedded_font(document, font_resources, parts)) {
        return *existing;
    }
    // Checked after the lookup, so a program without bounds can still be answered by an identical
    // font that is already there.
    if (!metrics->bbox) return std::unexpected("font has no outline bounds");

    // Every refusal lies above; from here on objects are added.
    cos::Dictionary descriptor = font_descriptor(*metrics, *base_name, family, *metrics->bbox);
    // Sources are tried from cheap to costly: the caller's reference, the fonts in these
    // resources, the whole document, and last a new stream. The searches are for whole programs
    // only; a subset goes straight to a new stream.
    std::optional<cos::Reference> font_file =
        stored_program != nullptr ? *stored_program : std::nullopt;
    const bool whole = tag.empty();
    if (!font_file && whole)
        font_file = find_font_file_in_resources(document, font_resources, program);
    if (!font_file && whole) font_file = find_font_file_in_document(document, program);
    if (!font_file) font_file = new_font_file_stream(document, program, metrics->truetype, whole);
    // Set also when a search found the stream, so the caller's next embedding of this program
    // skips both searches.
    if (stored_program != nullptr) *stored_program = font_file;
    // PDF takes TrueType programs under FontFile2 and others under FontFile3; this choice must
    // agree with the stream's Subtype and with the CID font's.
    cos::dict_set(descriptor, metrics->truetype ? "FontFile2" : "FontFile3",
                  cos::Object(*font_file));
    const std::uint32_t descriptor_number = cos::add_object(document, std::move(descriptor));

    std::optional<std::uint32_t> cid_to_gid;
    if (metrics->truetype) cid_to_gid = add_plain_stream(document, tables->cid_to_gid);
    const std::uint32_t cid_font_number = cos::add_object(
        document, cid_font(*metrics, *base_name, descriptor_number, cid_to_gid, *tables));
    std::optional<std::uint32_t> glyph_cmap;
    if (!metrics->truetype) glyph_cmap = add_plain_stream(document, text_bytes(tables->glyph_cmap));
    const std::uint32_t to_unicode = add_plain_stream(document, text_bytes(tables->unicode_cmap));

    cos::Dictionary type0;
    cos::dict_set(type0, "Type", name_obj("Font"));
    cos::dict_set(type0, "Subtype", name_obj("Type0"));
    cos::dict_set(type0, "BaseFont", name_obj(*base_name));
    // Identity-H makes the two-byte code the CID, which CIDToGIDMap then translates. Without
    // `glyf` outlines the embedded CMap turns the code into a CID equal to the glyph number,
    // matching the keys of W.
    cos::dict_set(type0, "Encoding", glyph_cmap ? ref(*glyph_cmap) : name_obj("Identity-H"));
    cos::dict_set(type0, "DescendantFonts", cos::Object(cos::Array{ref(cid_font_number)}));
    cos::dict_set(type0, "ToUnicode", ref(to_unicode));
    // The name is picked against the same dictionary it is then entered in, so no existing font is
    // replaced.
    std::string resource = free_resource_name(font_resources);
    cos::dict_set(font_resources, resource, ref(cos::add_object(document, std::move(type0))));
    return resource;
}

}  // namespace

std::expected<std::string, std::string> embed_shaped_font(
    cos::Document& document, cos::Dictionary& font_resources, FontProgram program,
    std::string_view family, std::span<const ShapedGlyph> glyphs,
    std::optional<cos::Reference>* stored_program) {
    if (auto valid = validate_font_program(program); !valid) return std::unexpected(valid.error());
    if (auto budget = check_shaped_glyph_budget(glyphs); !budget) {
        return std::unexpected(budget.error());
    }
    // The empty tag declares the program whole, which allows it to be marked and shared.
    return embed_type0(document, font_resources, program, family, glyphs, stored_program, {});
}

// The subset is passed on with the glyph records unchanged, so the cut program has to keep the
// glyph numbers of the whole one: widths and maps are looked up by them.
std::expected<std::string, std::string> embed_subset_font(cos::Document& document,
                                                          cos::Dictionary& font_resources,
                                                          FontProgram program,
                                                          std::string_view family,
                                                          std::span<const ShapedGlyph> glyphs) {
    if (auto valid = validate_font_program(program); !valid) return std::unexpected(valid.error());
    if (auto budget = check_shaped_glyph_budget(glyphs); !budget) {
        return std::unexpected(budget.error());
    }
    const std::expected<std::vector<std::uint8_t>, std::string> subset =
        subset_program(program, glyphs);
    // A program that cannot be cut is not an error: it goes in whole, without a tag, and can then
    // be shared. Both calls pass no `stored_program`, so a subset's stream never reaches a caller
    // as the whole program's.
    if (!subset) return embed_type0(document, font_resources, program, family, glyphs, nullptr, {});
    return embed_type0(document, font_resources, *subset, family, glyphs, nullptr,
                       subset_tag(glyphs));
}

std::expected<std::string, std::string> embed_font_program(
    cos::Document& document, cos::Dictionary& font_resources, FontProgram program,
    std::string_view name, std::optional<cos::Reference>* stored_program) {
    // Validated before the character map is opened, although embed_shaped_font checks the program
    // again.
    if (auto valid = validate_font_program(program); !valid) return std::unexpected(valid.error());
    std::vector<ShapedGlyph> glyphs;
    // If no character map can be opened, the empty glyph list is passed on and embed_shaped_font
    // decides the outcome.
    if (const auto map = CharMap::open(program)) {
        map->for_each_mapping([&](char32_t c, std::uint32_t glyph) {
            // Surrogates and values above 0x10FFFF are not characters and have no valid UTF-8
            // form, so they get no record.
            if (c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF)) {
                // Two characters that share a glyph get a record each, and so a code each; merging
                // them would lose the text of one.
                ShapedGlyph record{{}, glyph};
                base::append_utf8(record.text, c);
                glyphs.push_back(std::move(record));
            }
            return true;
        });
    }
    return embed_shaped_font(document, font_resources, program, name, glyphs, stored_program);
}

}  // namespace ts::fonts
