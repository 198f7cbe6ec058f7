/*
 * Judges one indirect object against the PDF/A rules and appends each breach to the caller's
 * findings. check_object wraps the object's dictionary in a Subject and hands that to one check
 * per kind of object, while small predicates answer the yes-or-no questions. The checks run in a
 * fixed order, and a forbidden kind of annotation ends the run early. The map from
 * map_annotation_pages has to be built beforehand, since the annotation check takes its page from
 * there; the other checks report no page.
 */
#include "preflight/pdfa_object_rules.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "base/utf8.hpp"
#include "cos/stream.hpp"
#include "filters/types.hpp"
#include "preflight/document_scan.hpp"
#include "preflight/forbidden_action.hpp"
#include "preflight/pdfa_names.hpp"

namespace ts::preflight {
namespace {

// Any one of these keys in a font descriptor counts as an embedded font program.
constexpr std::array<std::string_view, 3> kFontFileKeys = {"FontFile", "FontFile2", "FontFile3"};

std::string name_text(std::string_view bytes) { return base::utf8_lossy(bytes); }

// One indirect dictionary under examination, with its Type and Subtype names.
struct Subject {
    // Both references borrow from the caller, so a Subject mustn't outlive the object it was made
    // from.
    const cos::Document& document;
    const cos::Dictionary& dict;
    std::optional<std::string_view> type;
    std::optional<std::string_view> subtype;

    // Tells only that the key is there; the value is neither read nor resolved.
    bool has(std::string_view key) const { return cos::dict_contains(dict, key); }
    // An absent name equals no string, so this and subtype_is are false for a dictionary without
    // the entry.
    bool type_is(std::string_view name) const { return type == name; }
    bool subtype_is(std::string_view name) const { return subtype == name; }
};

void check_action(const Subject& d, std::vector<PdfaFinding>& findings) {
    const std::optional<std::string_view> action = forbidden_action_object(d.dict);
    if (!action) return;
    push_finding(findings, "6.5.1", "A {} action isn't allowed", name_text(*action), std::nullopt,
                 true);
}

bool printable_and_visible(const cos::Dictionary& dict) {
    const cos::Object* flags = cos::dict_get(dict, "F");
    const std::optional<std::int64_t> value = flags ? cos::object_to_int(*flags) : std::nullopt;
    // The mask 0x27 keeps the Invisible (1), Hidden (2), Print (4) and NoView (32) bits, and only
    // Print may be set among them. Flags of 28 pass, as 28 & 0x27 is 4; 6 fails as hidden and 36
    // as not viewable. A missing F fails too, because Print is then not set.
    return value && (*value & 0x27) == 4;
}

bool has_normal_appearance(const Subject& d) {
    const cos::Object* entry = cos::dict_get(d.dict, "AP");
    if (entry == nullptr) return false;
    const std::optional<cos::Dictionary> appearances = cos::resolve_dict(d.document, *entry);
    // The presence of N is enough here; whether it leads to a stream isn't examined.
    return appearances && cos::dict_contains(*appearances, "N");
}

// True only when width and height both vanish: [10 20 10 20] counts, while the flat line [10 20
// 110 20] doesn't. A missing or malformed rectangle gives false, so it never excuses an annotation
// from needing an appearance.
bool zero_size(const Subject& d) {
    const cos::Object* entry = cos::dict_get(d.dict, "Rect");
    if (entry == nullptr) return false;
    const cos::SharedObject rect = cos::resolve_object(d.document, *entry);
    const cos::Array* array = rect->as_array();
    if (array == nullptr) return false;
    std::vector<double> numbers;
    for (const cos::Object& element : *array) {
        const cos::SharedObject value = cos::resolve_object(d.document, element);
        if (const std::int64_t* whole = value->as_int()) {
            numbers.push_back(static_cast<double>(*whole));
        } else if (const double* real = value->as_real()) {
            numbers.push_back(*real);
        }
        // A fifth number already rules out a rectangle, so a long array isn't read to its end.
        if (numbers.size() > 4) return false;
    }
    // The differences are taken as absolute values, so the two corners may come in either order.
    return numbers.size() == 4 && std::abs(numbers[2] - numbers[0]) < 0.000001 &&
           std::abs(numbers[3] - numbers[1]) < 0.000001;
}

// True when the annotation's kind is forbidden outright, which ends the
// object's examination.
bool check_annotation(const Subject& d, const cos::Reference& reference,
                      const AnnotationPages& pages, std::vector<PdfaFinding>& findings) {
    // An annotation that no page lists is still judged; its findings just carry no page.
    const auto found = pages.find(reference);
    const std::optional<std::uint64_t> page =
        found == pages.end() ? std::nullopt : std::optional(found->second);
    // An annotation may be recognised by its Type alone, so Subtype can be absent here, and the
    // messages then get an empty text.
    const std::string subtype = d.subtype ? name_text(*d.subtype) : std::string();
    if (d.subtype && one_of(kMultimediaAnnotations, *d.subtype)) {
        push_finding(findings, "6.3.1", "{} annotations aren't allowed", subtype, page, true);
        return true;
    }
    // From here on the rules are independent, and one annotation can collect a finding from each.
    // Popups are exempt from this one; an annotation without a Subtype isn't.
    if (!d.subtype_is("Popup") && !printable_and_visible(d.dict)) {
        push_finding(findings, "6.3.2", "A {} annotation isn't set to print, or is hidden", subtype,
                     page, true);
    }
    // Links, popups and annotations of no size may go without an appearance, so a field widget
    // with Rect [0 0 0 0] and no AP raises nothing.
    if (!has_normal_appearance(d) && !d.subtype_is("Link") && !d.subtype_is("Popup") &&
        !zero_size(d)) {
        push_finding(findings, "6.3.3", "A {} annotation has no appearance stream", subtype, page,
                     false);
    }
    if (d.has("AA")) {
        push_finding(findings, "6.5.2", "A {} annotation has additional actions", subtype, page,
                     true);
    }
    return false;
}

// Only the first element of DescendantFonts is followed. The check for an empty array must stay
// ahead of front(), which needs an element.
std::optional<cos::Dictionary> first_descendant_font(const Subject& d) {
    const cos::Object* entry = cos::dict_get(d.dict, "DescendantFonts");
    if (entry == nullptr) return std::nullopt;
    const cos::SharedObject descendants = cos::resolve_object(d.document, *entry);
    const cos::Array* array = descendants->as_array();
    if (array == nullptr || array->empty()) return std::nullopt;
    return cos::resolve_dict(d.document, array->front());
}

bool font_embedded(const Subject& d) {
    // Declared outside the branch because font may point into it until the descriptor has been
    // looked up.
    std::optional<cos::Dictionary> descendant;
    const cos::Dictionary* font = &d.dict;
    // A Type0 font has no descriptor of its own; the font program hangs off its descendant, so the
    // search moves there. Without a usable descendant the font counts as not embedded.
    if (d.subtype_is("Type0")) {
        descendant = first_descendant_font(d);
        if (!descendant) return false;
        font = &*descendant;
    }
    const cos::Object* entry = cos::dict_get(*font, "FontDescriptor");
    if (entry == nullptr) return false;
    const std::optional<cos::Dictionary> descriptor = cos::resolve_dict(d.document, *entry);
    if (!descriptor) return false;
    for (const std::string_view key : kFontFileKeys) {
        if (cos::dict_contains(*descriptor, key)) return true;
    }
    return false;
}

void check_font(const Subject& d, std::vector<PdfaFinding>& findings) {
    // BaseFont together with a Subtype also marks a font, which catches dictionaries that leave
    // out the optional-looking Type.
    if (!d.type_is("Font") && !(d.has("BaseFont") && d.subtype)) return;
    // Type3 glyphs are content streams within the document, so there is no font program to embed.
    if (d.subtype_is("Type3") || font_embedded(d)) return;
    if (const std::optional<std::string_view> name = cos::dict_get_name(d.dict, "BaseFont")) {
        push_finding(findings, "6.2.11.4", "The font {} isn't embedded", name_text(*name),
                     std::nullopt, false);
    } else {
        push_finding(findings, "6.2.11.4", "A font isn't embedded", std::nullopt, std::nullopt,
                     false);
    }
}

// Filter may be one name or an array, and LZWDecode counts at any position, as in [/ASCII85Decode
// /LZWDecode].
bool uses_lzw(const Subject& d) {
    const cos::Object* entry = cos::dict_get(d.dict, "Filter");
    if (entry == nullptr) return false;
    const cos::SharedObject filter = cos::resolve_object(d.document, *entry);
    if (filter->is_name("LZWDecode")) return true;
    if (const cos::Array* array = filter->as_array()) {
        for (const cos::Object& element : *array) {
            if (element.is_name("LZWDecode")) return true;
        }
    }
    return false;
}

void check_stream(const Subject& d, std::vector<PdfaFinding>& findings) {
    if (uses_lzw(d)) {
        push_finding(findings, "6.1.7.2", "A stream uses LZW compression", std::nullopt,
                     std::nullopt, false);
    }
    // In a stream dictionary F names an external file, unlike the F of an annotation, which holds
    // its flags.
    if (d.has("F") || d.has("FFilter")) {
        push_finding(findings, "6.1.7.1", "A stream refers to an external file", std::nullopt,
                     std::nullopt, false);
    }
    if (d.subtype_is("PS")) {
        push_finding(findings, "6.2.9", "PostScript XObjects aren't allowed", std::nullopt,
                     std::nullopt, false);
    } else if (d.subtype_is("Image")) {
        const cos::Object* interpolate = cos::dict_get(d.dict, "Interpolate");
        const bool* flag = interpolate ? interpolate->as_bool() : nullptr;
        // Only a boolean true is reported; a missing Interpolate, false or a value of another type
        // raises nothing.
        if (flag != nullptr && *flag) {
            push_finding(findings, "6.2.8", "An image asks to be interpolated", std::nullopt,
                         std::nullopt, true);
        }
        if (d.has("Alternates") || d.has("OPI")) {
            push_finding(findings, "6.2.8", "An image has alternates or OPI information",
                         std::nullopt, std::nullopt, true);
        }
    }
}

// Data that cannot be decoded cannot be checked, and readers disagree about
// what it draws: a content stream read as empty would pass every rule. An
// image codec that ends the chain is left to image readers; what it reads
// must be there.
void check_readable(const cos::Reference& reference, const cos::Stream& stream,
                    std::vector<PdfaFinding>& findings) {
    const cos::PdfResult<cos::Bytes> data =
        cos::decode_to_image_filter(stream, cos::kMaxDecodeLimit);
    // The filter chain is needed to tell two empty results apart. Empty data behind a plain
    // FlateDecode is a valid empty stream, but for [/FlateDecode /DCTDecode] it means the image
    // codec has nothing to read, and that is reported.
    const std::vector<filters::FilterSpec> chain = cos::stream_filters(stream);
    const bool ends_with_codec = !chain.empty() && filters::is_image_filter(chain.back().kind.type);
    if (data && !(ends_with_codec && data->empty())) return;
    push_finding(findings, "6.1.7.1", "The data of object {} can't be read",
                 fmt::format("{} {}", reference.number, reference.generation), std::nullopt, false);
}

void check_file_specification(const Subject& d, PdfaLevel level,
                              std::vector<PdfaFinding>& findings) {
    if (!d.type_is("Filespec") || !d.has("EF")) return;
    // At A2b the mere presence of an embedded file is reported, without opening it. At other
    // levels only a missing AFRelationship is.
    if (level == PdfaLevel::A2b) {
        push_finding(findings, "6.8",
                     "Embedded files must be PDF/A files themselves (use PDF/A-3 for others)",
                     std::nullopt, std::nullopt, false);
    } else if (!d.has("AFRelationship")) {
        push_finding(findings, "6.8", "An embedded file has no AFRelationship", std::nullopt,
                     std::nullopt, true);
    }
}

}  // namespace

AnnotationPages map_annotation_pages(const cos::Document& document,
                                     const std::vector<cos::PageEntry>& pages) {
    AnnotationPages map;
    // The stored page is the zero-based index into pages: an annotation listed by the first and
    // third entries maps to 0. Only references can serve as keys, so annotations written directly
    // into the array are left out.
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const cos::Object* entry = cos::dict_get(pages[index].dict, "Annots");
        if (entry == nullptr) continue;
        const cos::SharedObject annots = cos::resolve_object(document, *entry);
        const cos::Array* array = annots->as_array();
        if (array == nullptr) continue;
        for (const cos::Object& element : *array) {
            // emplace keeps the first page that lists the reference.
            if (const cos::Reference* reference = element.as_ref()) map.emplace(*reference, index);
        }
    }
    return map;
}

void check_object(const cos::Document& document, const cos::Reference& reference,
                  const cos::Object& object, PdfaLevel level, const AnnotationPages& pages,
                  const std::optional<FontReferences>& drawn_fonts,
                  std::vector<PdfaFinding>& findings) {
    const cos::Dictionary* dict = dictionary_of(object);
    if (dict == nullptr) return;
    // The Type and Subtype are looked up once here and shared by the checks below.
    const Subject d{document, *dict, cos::dict_get_name(*dict, "Type"),
                    cos::dict_get_name(*dict, "Subtype")};
    check_action(d, findings);
    // An annotation without a Type is recognised by having a Subtype, a Rect and a P together.
    if (d.type_is("Annot") || (d.subtype && d.has("Rect") && d.has("P"))) {
        if (check_annotation(d, reference, pages, findings)) return;
    }
    // A field merged with its widget has one AA for both. With Type Annot it was already reported
    // by check_annotation, so it isn't counted again as a field.
    if (d.has("FT") && d.has("AA") && !d.type_is("Annot")) {
        push_finding(findings, "6.5.2", "A form field has additional actions", std::nullopt,
                     std::nullopt, true);
    }
    // When the drawn fonts aren't known every font is judged, so a Type0 font and its indirect
    // descendant are each examined.
    if (!drawn_fonts || drawn_fonts->contains(reference)) check_font(d, findings);
    if (const cos::Stream* stream = object.as_stream()) {
        check_stream(d, findings);
        check_readable(reference, *stream, findings);
    }
    check_file_specification(d, level, findings);
}

}  // namespace ts::preflight
