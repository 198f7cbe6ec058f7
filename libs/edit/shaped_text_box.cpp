/*
 * Draws the lines of an added text box as page operators, with shaped text shown through Type3
 * fonts built here from the glyph outlines. A first walk over the lines gives equal clusters one
 * shared number; the distinct ones are then split into groups, and each group becomes a font whose
 * codes follow those numbers. A second walk, in the same order, reads the numbers back to pick
 * font and code and places runs and clusters by absolute position. Plain runs use the box's
 * standard font instead. Outlines and advances are in ems and are scaled by 1000 for the fonts.
 */
#include "edit/shaped_text_box.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "base/utf8.hpp"
#include "cos/stream.hpp"
#include "edit/number_text.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::edit {
namespace {

using fonts::ScriptFont;
using fonts::ShapedCluster;

// Codes run from 1 to this count, so it must stay at or below 255: a code is written as one byte,
// as two hex digits, and inside the code space 01 to FF.
constexpr std::size_t kClustersPerFont = 240;
// The CMap format allows at most 100 entries in one bfchar block.
constexpr std::size_t kToUnicodeBlock = 100;

// Adds the raw bytes of the double, so no rounding can merge two values. 0.0 and -0.0 give
// different keys, which costs at most a duplicate glyph.
void append_bits(std::string& key, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    key.append(reinterpret_cast<const char*>(&bits), sizeof bits);
}

// Equal keys for clusters equal in script, text, glyphs and advance, bit for bit.
std::string cluster_key(const ShapedCluster& cluster) {
    std::string key(1, static_cast<char>(cluster.script));
    append_bits(key, cluster.advance);
    const auto count = static_cast<std::uint32_t>(cluster.glyphs.size());
    // The glyph count goes ahead of the glyphs so that glyph bytes can't be mistaken for the text
    // that follows them.
    key.append(reinterpret_cast<const char*>(&count), sizeof count);
    // Fields are added one by one because copying the whole struct would take in any padding
    // bytes, whose values may differ between equal glyphs.
    for (const fonts::ClusterGlyph& glyph : cluster.glyphs) {
        key.append(reinterpret_cast<const char*>(&glyph.glyph), sizeof glyph.glyph);
        append_bits(key, glyph.x);
        append_bits(key, glyph.y);
    }
    key += cluster.text;
    return key;
}

using OutlineKey = std::pair<ScriptFont, std::uint32_t>;

// Holds pointers into the caller's lines, which must outlive it and stay unchanged. An entry in
// numbers is an index into distinct, and outlines has the glyphs of all distinct clusters once
// collection succeeds.
struct Collected {
    std::vector<const ShapedCluster*> distinct;
    std::vector<std::size_t> numbers;  // of every cluster met, in walk order
    std::map<OutlineKey, fonts::GlyphOutline> outlines;
};

// Numbers clusters by first appearance, then loads each needed outline once per face and glyph. It
// touches no document, so a glyph that can't be loaded ends the work before anything is written.
EditResult<Collected> collect_clusters(std::span<const ShapedLine> lines) {
    Collected out;
    std::unordered_map<std::string, std::size_t> numbers;
    for (const ShapedLine& line : lines) {
        for (const TextBoxRun& run : line.runs) {
            const auto* shaped = std::get_if<ShapedRun>(&run);
            if (!shaped) continue;
            for (const ShapedCluster& cluster : shaped->clusters) {
                // The number offered is the index the cluster would get in distinct. For clusters
                // A, B, A the numbers become 0, 1, 0 and distinct holds A and B.
                const auto [at, added] =
                    numbers.try_emplace(cluster_key(cluster), out.distinct.size());
                if (added) out.distinct.push_back(&cluster);
                out.numbers.push_back(at->second);
            }
        }
    }
    for (const ShapedCluster* cluster : out.distinct) {
        for (const fonts::ClusterGlyph& glyph : cluster->glyphs) {
            const OutlineKey key{cluster->script, glyph.glyph};
            if (out.outlines.contains(key)) continue;
            auto outline = fonts::script_font_glyph(cluster->script, glyph.glyph);
            if (!outline) {
                return std::unexpected(
                    script_font_error(cluster->script, outline.error(), cluster->text));
            }
            out.outlines.emplace(key, std::move(*outline));
        }
    }
    return out;
}

// In thousandths of an em, like the glyph procedures; all zero for a cluster without contours.
struct GlyphBox {
    double llx = 0, lly = 0, urx = 0, ury = 0;
};

// Builds the Type3 procedure of one cluster: the d1 line with advance and box, then the glyph
// contours, shifted by their offsets, as closed straight-line paths. One fill at the end paints
// them together, so inner contours can cut holes. After d1 a procedure may not set colours, so the
// glyph takes the fill colour of the page content. A blank cluster, such as a space, gets the d1
// line alone.
std::string glyph_procedure(const ShapedCluster& cluster, const Collected& collected,
                            GlyphBox& box) {
    std::string path;
    bool any = false;
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    for (const fonts::ClusterGlyph& glyph : cluster.glyphs) {
        const fonts::GlyphOutline& outline = collected.outlines.at({cluster.script, glyph.glyph});
        for (const fonts::Contour& contour : outline.contours) {
            for (std::size_t i = 0; i < contour.size(); ++i) {
                path +=
                    fmt::format("{} {} {}\n", format_number((contour[i].x + glyph.x) * 1000),
                                format_number((contour[i].y + glyph.y) * 1000), i == 0 ? "m" : "l");
            }
            path += "h\n";
        }
        // A glyph without contours must not pull the box towards its own position.
        if (outline.contours.empty()) continue;
        const double x0 = outline.min.x + glyph.x, y0 = outline.min.y + glyph.y;
        const double x1 = outline.max.x + glyph.x, y1 = outline.max.y + glyph.y;
        if (!any) {
            min_x = x0, min_y = y0, max_x = x1, max_y = y1;
            any = true;
        } else {
            min_x = std::min(min_x, x0), min_y = std::min(min_y, y0);
            max_x = std::max(max_x, x1), max_y = std::max(max_y, y1);
        }
    }
    // Rounds outwards so the box still covers the outline: 0.0123 to 0.5301 becomes 12 to 531.
    box = any ? GlyphBox{std::floor(min_x * 1000), std::floor(min_y * 1000),
                         std::ceil(max_x * 1000), std::ceil(max_y * 1000)}
              : GlyphBox{};
    std::string procedure = fmt::format(
        "{} 0 {} {} {} {} d1\n", format_number(cluster.advance * 1000), format_number(box.llx),
        format_number(box.lly), format_number(box.urx), format_number(box.ury));
    if (!path.empty()) procedure += path + "f\n";
    return procedure;
}

// Code points above U+FFFF become surrogate pairs: U+1F600 leaves 0xF600 after the subtraction,
// which gives D83D and DE00.
std::string utf16_units(std::string_view text) {
    std::string out;
    for (const char32_t c : base::code_points(text)) {
        if (c >= 0x10000) {
            const char32_t v = c - 0x10000;
            out += fmt::format("{:04X}{:04X}", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
        } else {
            out += fmt::format("{:04X}", static_cast<std::uint32_t>(c));
        }
    }
    return out;
}

}  // namespace

// Expects entries as complete bfchar lines with their newline. 240 entries are written as blocks
// of 100, 100 and 40; with none, no block is written.
std::string shaped_to_unicode_cmap(std::span<const std::string> entries) {
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CMapType 2 def\n"
        "1 begincodespacerange\n<01> <FF>\nendcodespacerange\n";
    for (std::size_t start = 0; start < entries.size(); start += kToUnicodeBlock) {
        const std::size_t end = std::min(entries.size(), start + kToUnicodeBlock);
        cmap += fmt::format("{} beginbfchar\n", end - start);
        for (std::size_t i = start; i < end; ++i) cmap += entries[i];
        cmap += "endbfchar\n";
    }
    return cmap + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

namespace {

// Streams must be indirect objects in PDF, so the compressed data is added to the document and a
// reference is returned.
cos::Object add_box_stream(cos::Document& document, std::string_view data) {
    const cos::Bytes bytes(data.begin(), data.end());
    return cos::Object(cos::Reference{
        cos::add_object(document, cos::Object(cos::new_flate_stream({}, bytes))), 0});
}

cos::Object box_reals(std::initializer_list<double> values) {
    cos::Array array;
    for (const double v : values) array.push_back(cos::Object::real(v));
    return cos::Object(std::move(array));
}

// The group must not be empty. A group that mixes scripts gets the general name.
std::string font_family(std::span<const ShapedCluster* const> group) {
    const ScriptFont first = group.front()->script;
    const bool one_face =
        std::ranges::all_of(group, [&](const ShapedCluster* c) { return c->script == first; });
    if (!one_face) return "Tessolan Shaped Text";
    return first == ScriptFont::Hebrew ? "Hebrew" : "Arabic";
}

// One Type3 font of up to 240 clusters; answers the font object's number.
std::uint32_t add_group_font(cos::Document& document, std::span<const ShapedCluster* const> group,
                             const Collected& collected) {
    cos::Dictionary char_procs;
    // The leading 1 is the code of the first name, and the names after it take the following
    // codes. The cluster at index 9 thus gets code 10 and the name g0A.
    cos::Array differences{cos::Object::integer(1)};
    cos::Array widths;
    std::vector<std::string> to_unicode;
    GlyphBox font_box;
    for (std::size_t i = 0; i < group.size(); ++i) {
        const std::size_t code = i + 1;
        GlyphBox box;
        const std::string procedure = glyph_procedure(*group[i], collected, box);
        const std::string glyph_name = fmt::format("g{:02X}", code);
        cos::dict_set(char_procs, glyph_name, add_box_stream(document, procedure));
        differences.push_back(cos::Object::name(glyph_name));
        // Rounding here can't add up along a line, because the writer places each cluster from its
        // unrounded advance.
        widths.push_back(cos::Object::real(std::round(group[i]->advance * 1000)));
        // Starts from the zero box, so the union also takes in the origin.
        font_box = {std::min(font_box.llx, box.llx), std::min(font_box.lly, box.lly),
                    std::max(font_box.urx, box.urx), std::max(font_box.ury, box.ury)};
        if (!group[i]->text.empty()) {
            to_unicode.push_back(fmt::format("<{:02X}> <{}>\n", code, utf16_units(group[i]->text)));
        }
    }
    const cos::Object cmap = add_box_stream(document, shaped_to_unicode_cmap(to_unicode));

    const std::string family = font_family(group);
    std::string font_name = family;
    std::erase(font_name, ' ');
    cos::Dictionary descriptor;
    cos::dict_set(descriptor, "Type", cos::Object::name("FontDescriptor"));
    cos::dict_set(descriptor, "FontName", cos::Object::name(font_name));
    cos::dict_set(descriptor, "FontFamily", cos::Object::string(family));
    cos::dict_set(descriptor, "Flags", cos::Object::integer(4));
    cos::dict_set(descriptor, "ItalicAngle", cos::Object::integer(0));
    const std::uint32_t descriptor_number = cos::add_object(document, std::move(descriptor));

    cos::Dictionary encoding;
    cos::dict_set(encoding, "Type", cos::Object::name("Encoding"));
    cos::dict_set(encoding, "Differences", cos::Object(std::move(differences)));
    cos::Dictionary font;
    cos::dict_set(font, "Type", cos::Object::name("Font"));
    cos::dict_set(font, "Subtype", cos::Object::name("Type3"));
    cos::dict_set(font, "FontDescriptor", cos::Object(cos::Reference{descriptor_number, 0}));
    cos::dict_set(font, "FontBBox",
                  box_reals({font_box.llx, font_box.lly, font_box.urx, font_box.ury}));
    // Undoes the factor 1000 used for outlines, boxes and widths; a change to one needs the same
    // change in the others.
    cos::dict_set(font, "FontMatrix",
                  cos::Object(cos::Array{cos::Object::real(0.001), cos::Object::integer(0),
                                         cos::Object::integer(0), cos::Object::real(0.001),
                                         cos::Object::integer(0), cos::Object::integer(0)}));
    cos::dict_set(font, "FirstChar", cos::Object::integer(1));
    cos::dict_set(font, "LastChar", cos::Object::integer(static_cast<std::int64_t>(group.size())));
    cos::dict_set(font, "Widths", cos::Object(std::move(widths)));
    cos::dict_set(font, "Encoding", cos::Object(std::move(encoding)));
    cos::dict_set(font, "CharProcs", cos::Object(std::move(char_procs)));
    cos::dict_set(font, "ToUnicode", cmap);
    return cos::add_object(document, std::move(font));
}

// Tries the object number first and then adds a counter: if TSAr12 is taken, the result is
// TSAr12_1. The name is recorded at once so that the next group can't get it too.
std::string free_font_name(std::uint32_t number, std::set<std::string>& in_use) {
    std::string name = fmt::format("TSAr{}", number);
    for (std::uint64_t i = 1; in_use.contains(name); ++i)
        name = fmt::format("TSAr{}_{}", number, i);
    in_use.insert(name);
    return name;
}

std::size_t box_count_spaces(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count(text, ' '));
}

}  // namespace

// The FEFF mark tells readers that the string is UTF-16; the ToUnicode entries use the bare units
// without it.
std::string utf16_hex(std::string_view text) { return "<FEFF" + utf16_units(text) + ">"; }

EditResult<void> write_shaped_text_box(cos::Document& document, const AddedText& box,
                                       std::span<const ShapedLine> lines,
                                       const cos::Dictionary& page_fonts,
                                       cos::Dictionary& font_additions, std::string& content) {
    // Must come first: on an error the document, the font additions and the content are still as
    // the caller passed them.
    auto collected = collect_clusters(lines);
    if (!collected) return std::unexpected(collected.error());

    std::set<std::string> in_use;
    // Names already on the page and those added earlier both count as taken, since a repeated key
    // would redirect existing text to the new font.
    for (const cos::DictEntry& entry : page_fonts.entries) in_use.insert(entry.key);
    for (const cos::DictEntry& entry : font_additions.entries) in_use.insert(entry.key);
    std::vector<std::string> font_names;
    const std::span<const ShapedCluster* const> distinct(collected->distinct);
    for (std::size_t start = 0; start < distinct.size(); start += kClustersPerFont) {
        // 500 distinct clusters give groups of 240, 240 and 20.
        const auto group =
            distinct.subspan(start, std::min(kClustersPerFont, distinct.size() - start));
        const std::uint32_t number = add_group_font(document, group, *collected);
        font_names.push_back(free_font_name(number, in_use));
        cos::dict_set(font_additions, font_names.back(), cos::Object(cos::Reference{number, 0}));
    }

    // The rectangle's corners may come in any order.
    const double left = std::min(box.rect[0], box.rect[2]);
    const double right = std::max(box.rect[0], box.rect[2]);
    const double top = std::max(box.rect[1], box.rect[3]);
    const double w = right - left;
    const double s = box.size;
    const std::string standard = text_box_font_resource(box);
    const std::string size = format_number(s);
    content += "BT " + fill_color_operator(box.color[0], box.color[1], box.color[2]) + "\n";
    // Runs on across all lines and must advance once per cluster, in the order collect_clusters
    // used, or glyphs would be swapped.
    std::size_t walked = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ShapedLine& line = lines[i];
        // Gives text extraction the line's own text in place of the separately placed glyphs.
        content += "/Span <</ActualText " + utf16_hex(line.text) + ">> BDC\n";
        const std::size_t spaces = box_count_spaces(line.text);
        // The first baseline lies 0.95 of the size below the top and the next ones 1.2 sizes
        // apart: with top 700 and size 10 they are 690.5 and 678.5.
        const double y = top - (1.2 * static_cast<double>(i) + 0.95) * s;
        double x = left;
        double ws = 0;
        if (box.align == 1) {
            x = left + (w - line.width) / 2;
        } else if (box.align == 2) {
            x = right - line.width;
        } else if (box.align == 3) {
            // The last line keeps its natural spacing, and the test for spaces avoids a division
            // by zero. A line of width 180 with 4 spaces in a box of 200 gets 5 more per space;
            // one wider than the box gets 0 rather than narrower spaces.
            if (i + 1 < lines.size() && spaces > 0)
                ws = std::max(w - line.width, 0.0) / static_cast<double>(spaces);
            // A stretched right-to-left line starts at the left edge, while its unstretched last
            // line ends at the right edge.
            x = line.right_to_left ? right - line.width - static_cast<double>(spaces) * ws : left;
        }
        const std::string y_text = format_number(y);
        std::optional<std::size_t> current;  // Type3 font index; SIZE_MAX for the standard font
        for (const TextBoxRun& run : line.runs) {
            if (const auto* plain = std::get_if<PlainRun>(&run)) {
                content += fmt::format("/{} {} Tf {} Tw 1 0 0 1 {} {} Tm ", standard, size,
                                       format_number(ws), format_number(x), y_text);
                content += fonts::literal_string(fonts::encode_win_ansi(plain->text)) + " Tj\n";
                // Equals no Type3 index, so the next shaped cluster selects its font again.
                current = SIZE_MAX;
                // Repeats the movement the viewer makes for Tj with word spacing, so the next run
                // starts where this one ends: 2500 units at size 12 with one space and 5 extra
                // give 35.
                x += static_cast<double>(standard_width_units(box, plain->text)) * s / 1000 +
                     static_cast<double>(box_count_spaces(plain->text)) * ws;
                continue;
            }
            for (const ShapedCluster& cluster : std::get<ShapedRun>(run).clusters) {
                const std::size_t n = collected->numbers[walked++];
                // Must match the grouping above and the codes in add_group_font: number 245 is
                // font 1, code 6.
                const std::size_t font = n / kClustersPerFont;
                if (current != font) {
                    content += fmt::format("/{} {} Tf ", font_names[font], size);
                    current = font;
                }
                const char code = static_cast<char>(n % kClustersPerFont + 1);
                // A fresh Tm for each cluster keeps word spacing left by a plain run from shifting
                // anything, even where code 32 stands for some other cluster.
                content += fmt::format("1 0 0 1 {} {} Tm ", format_number(x), y_text) +
                           fonts::literal_string(std::string_view(&code, 1)) + " Tj\n";
                // Justified space is added by hand here, for a cluster that is exactly one space.
                x += cluster.advance * s + (cluster.text == " " ? ws : 0);
            }
        }
        content += "EMC\n";
    }
    content += "ET\n";
    return {};
}

}  // namespace ts::edit
