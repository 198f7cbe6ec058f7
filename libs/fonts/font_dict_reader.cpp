/*
 * Turns a font dictionary into a PdfFont by starting from the fallback Helvetica values and
 * overwriting whatever the dictionary supplies. Composite and simple fonts take separate branches
 * that fill the same PdfFont and hand back the descriptor they found, which for a composite font
 * lies in the descendant. The order counts: the descriptor is read after the Type3 box, so its
 * Ascent and Descent win, and the ranges are indexed last, when no more are added. A value that is
 * missing or of the wrong kind ends its own step and leaves the rest of the font readable.
 */
#include "fonts/font_dict_reader.hpp"

#include <cmath>

#include "fonts/encoding_cmap.hpp"
#include "fonts/font_dict_values.hpp"

namespace ts::fonts {

namespace {

// The PDF format counts flag bits from 1, so italic is its bit 7: 1 << 6 = 64.
constexpr std::uint32_t kFlagItalic = 64;
// Bit 19 in the same count: 1 << 18 = 262144.
constexpr std::uint32_t kFlagForceBold = 262144;

// A dictionary without a Subtype name counts as Type1 and so takes the simple path. The result is
// a view and must not outlive dict.
std::string_view subtype_of(const cos::Dictionary& dict) {
    if (auto name = cos::dict_get_name(dict, "Subtype")) return *name;
    return "Type1";
}

// Changes the font only when Encoding is a stream that decodes within the limit. A name such as
// Identity-H gives no data and leaves the code space as read_composite set it.
void read_encoding_cmap_stream(const cos::Document& document, const cos::Dictionary& dict,
                               PdfFont& font) {
    const FetchedObject encoding = fetch_entry(document, dict, "Encoding");
    const auto data = decode_stream_object(*encoding, kCMapDecodeLimit);
    if (!data) return;
    EncodingCMap cmap = read_encoding_cmap(
        std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    // Without a codespace range the kind must not become Ranges, which would then have nothing to
    // go by. The CID ranges are taken over either way.
    if (!cmap.codespace.empty()) {
        font.code_space = {CodeSpace::Kind::Ranges, std::move(cmap.codespace)};
    }
    font.cid_ranges = std::move(cmap.cids);
}

// The W array: "c [w1 w2 ...]" gives CIDs c, c + 1, ... one width each;
// "first last w" gives a run of CIDs one width.
void read_cid_widths(const cos::Document& document, const DictionaryRef& descendant,
                     PdfFont& font) {
    const FetchedObject w = descendant.entry(document, "W");
    const cos::Array* array = w->as_array();
    if (!array) return;
    // The holder goes along because an element may be written directly inside the loaded W array.
    auto element = [&](std::size_t i) { return fetch_value(document, &(*array)[i], w.holder()); };
    std::size_t i = 0;
    while (i < array->size()) {
        const auto first = element(i)->as_number();
        // Entries have no separators, so after an unexpected item there is no point to resume
        // from. What was read before it stays.
        if (!first || i + 1 == array->size()) return;
        const std::uint32_t c = clamp_to_u32(*first);
        const FetchedObject next = element(i + 1);
        if (const cos::Array* list = next->as_array()) {
            for (std::size_t j = 0; j < list->size(); ++j) {
                // Stops before c + j would wrap: with c = 4294967295 only j = 0 passes, so a list
                // of three widths stores one.
                if (j > 0xFFFFFFFFu - c) break;
                const auto width = fetch_value(document, &(*list)[j])->as_number();
                // A non-number still uses up its CID: 5 [300 /X 400] sets CIDs 5 and 7. A CID
                // listed again takes the later width.
                if (width) font.cid_widths[c + static_cast<std::uint32_t>(j)] = *width;
            }
            i += 2;
        } else if (i + 2 < array->size()) {
            const auto last = next->as_number();
            const auto width = element(i + 2)->as_number();
            // A triple with a bad second or third item is dropped but still skipped whole, so 1 2
            // /W 5 [1] goes on to set CID 5.
            if (last && width) font.width_ranges.push_back({c, clamp_to_u32(*last), *width});
            i += 3;
        } else {
            return;
        }
    }
}

// Sets the composite defaults before any lookup, so a font without a descendant still has two-byte
// codes and width 1000.
std::optional<DictionaryRef> read_composite(const cos::Document& document,
                                            const cos::Dictionary& dict, PdfFont& font) {
    font.composite = true;
    font.default_width = 1000;
    font.code_space = {CodeSpace::Kind::TwoBytes, {}};
    // Must follow the two-byte assignment, which would otherwise overwrite the ranges of the CMap.
    read_encoding_cmap_stream(document, dict, font);
    std::optional<DictionaryRef> descendant = descendant_font(document, dict);
    if (!descendant) return std::nullopt;
    if (auto dw = descendant->entry(document, "DW")->as_number()) {
        font.default_width = *dw;
        // Kept apart from the width because a DW of 1000 looks the same as the default.
        font.has_default_width = true;
    }
    read_cid_widths(document, *descendant, font);
    return descendant->dictionary(document, "FontDescriptor");
}

// A matrix without six elements changes nothing. A box without four elements, or a vertical factor
// of 0, leaves ascent and descent alone but keeps the new scale.
void read_type3_metrics(const cos::Document& document, const cos::Dictionary& dict, PdfFont& font) {
    const std::vector<double> matrix =
        read_number_array(document, cos::dict_get(dict, "FontMatrix"));
    if (matrix.size() != 6) return;
    font.scale = matrix[0];
    const std::vector<double> bbox = read_number_array(document, cos::dict_get(dict, "FontBBox"));
    const double d = matrix[3];
    if (bbox.size() != 4 || d == 0) return;
    // A matrix that flips the glyphs turns the box's bottom into the top.
    font.ascent = std::fmax(std::fmax(bbox[1] * d, bbox[3] * d), 0.5);
    // With d = 0.01 and a box from -20 to 80 the products are -0.2 and 0.8. The limits 0.5 and
    // -0.1 keep a tiny box from giving the font almost no height.
    font.descent = std::fmin(std::fmin(bbox[1] * d, bbox[3] * d), -0.1);
}

// Picks a standard font only for a font that is not Type3 and has no widths; a BaseFont that
// matches none becomes Helvetica.
std::optional<DictionaryRef> read_simple(const cos::Document& document, const cos::Dictionary& dict,
                                         bool type3, PdfFont& font) {
    const auto first_char = fetch_entry(document, dict, "FirstChar")->as_number();
    font.first_char = first_char ? clamp_to_u32(*first_char) : 0;
    font.widths = read_number_array(document, cos::dict_get(dict, "Widths"));
    std::optional<DictionaryRef> descriptor =
        resolve_dictionary(document, cos::dict_get(dict, "FontDescriptor"));
    const auto missing =
        descriptor ? descriptor->entry(document, "MissingWidth")->as_number() : std::nullopt;
    // Replaces the fallback's width with 0 even when there is no descriptor.
    font.default_width = missing.value_or(0.0);
    if (type3) {
        read_type3_metrics(document, dict, font);
    } else if (font.widths.empty()) {
        const cos::Object* base = cos::dict_get(dict, "BaseFont");
        const cos::Name* name = base ? base->as_name() : nullptr;
        const auto match = standard_font_for_name(name ? name_text(*name) : std::string());
        font.standard_font = match ? match->font : StandardFont::Helvetica;
    }
    return descriptor;
}

std::uint32_t descriptor_flags(const cos::Document& document, const DictionaryRef& descriptor) {
    const auto value = descriptor.entry(document, "Flags")->as_number();
    if (!value || std::isnan(*value)) return 0;
    // Saturating conversion to a signed 64-bit integer, then the range test.
    const double truncated = std::trunc(*value);
    // Values out of range give no flags at all, where clamp_to_u32 would turn 4294967296 into
    // 4294967295 and set both style bits.
    if (truncated < 0 || truncated > 4294967295.0) return 0;
    return static_cast<std::uint32_t>(truncated);
}

void read_descriptor(const cos::Document& document, const DictionaryRef& descriptor, bool type3,
                     PdfFont& font) {
    const std::uint32_t flags = descriptor_flags(document, descriptor);
    const auto angle = descriptor.entry(document, "ItalicAngle")->as_number();
    const auto weight = descriptor.entry(document, "FontWeight")->as_number();
    // Each source can only switch a style on. The sign of the angle does not matter: -12 is
    // italic, -0.1 is just not enough.
    font.italic = font.italic || (flags & kFlagItalic) != 0 || (angle && std::fabs(*angle) > 0.1);
    font.bold = font.bold || (flags & kFlagForceBold) != 0 || (weight && *weight >= 600);

    if (const auto ascent = descriptor.entry(document, "Ascent")->as_number()) {
        // Ascent is in thousandths. A value of 0.3 or less is replaced, a large one capped: 200
        // gives 0.9, 750 gives 0.75, 2000 gives 1.5.
        font.ascent = *ascent / 1000 > 0.3 ? std::fmin(*ascent / 1000, 1.5) : 0.9;
    } else if (!type3) {
        // Type3 is left out so that the ascent from its box survives.
        font.ascent = 0.9;
    }
    if (const auto descent = descriptor.entry(document, "Descent")->as_number()) {
        // Mirrors the ascent: -30 gives -0.25 and -900 gives -0.6. A positive Descent also ends as
        // -0.25.
        font.descent = *descent / 1000 < -0.05 ? std::fmax(*descent / 1000, -0.6) : -0.25;
    } else if (!type3) {
        font.descent = -0.25;
    }
}

}  // namespace

PdfFont read_font_dict(const cos::Document& document, const cos::Dictionary& dict) {
    PdfFont font = fallback_helvetica_font();
    // The fallback font may name a standard font; from here on only read_simple sets one.
    font.standard_font.reset();
    const std::string_view subtype = subtype_of(dict);
    const bool type3 = subtype == "Type3";
    const std::optional<DictionaryRef> descriptor = subtype == "Type0"
                                                        ? read_composite(document, dict, font)
                                                        : read_simple(document, dict, type3, font);
    if (descriptor) read_descriptor(document, *descriptor, type3, font);
    // Runs after the last width and CID range is stored, since a range added later would not be
    // part of this indexing.
    index_font_ranges(font);
    return font;
}

}  // namespace ts::fonts
