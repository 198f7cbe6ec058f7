/*
 * Evaluates the accessibility rules that are judged page by page and returns a finding for each
 * failure. evaluate_page_rules picks the check by rule number. The checks for untagged content and
 * for fonts read the results of a content scan made beforehand, while those for annotations, tab
 * order and form fields walk the requested pages themselves. These walks share page_annotations,
 * so they agree on which annotations a page has. An empty result means that nothing was found to
 * report.
 */
#include "a11y/checker_page_rules.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/utf8.hpp"

namespace ts::a11y {
namespace {

std::string page_number_text(std::uint64_t index) {
    // Turns a 0-based index into the printed number, so 0 becomes "1". The largest value is left
    // as it is, since adding one would wrap it to 0.
    return std::to_string(index == UINT64_MAX ? index : index + 1);
}

std::optional<std::string> subtype_of(const cos::Dictionary& dict) {
    // A Subtype that is missing or not a name gives none, which rule_considers counts under rule
    // 9.
    const cos::Object* value = cos::dict_get(dict, "Subtype");
    const cos::Name* name = value != nullptr ? value->as_name() : nullptr;
    if (name == nullptr) return std::nullopt;
    return name->bytes;
}

CheckerFinding page_finding(std::string_view text, std::vector<FindingArgument> arguments,
                            std::uint64_t page) {
    CheckerFinding finding;
    finding.template_ = std::string(text);
    // The text must be filled before the arguments are moved away on the next line.
    finding.text = fill_template(text, arguments);
    finding.arguments = std::move(arguments);
    finding.page = page;
    return finding;
}

// The checked pages that exist, as (index, entry), in the given order.
template <class Visit>
void for_each_checked_page(std::span<const cos::PageEntry> pages,
                           std::span<const std::uint64_t> indexes, Visit visit) {
    for (std::uint64_t index : indexes) {
        // Indexes past the last page are dropped silently, so callers may pass page numbers that
        // the document doesn't have. An index given twice is visited twice.
        if (index < pages.size()) visit(index, pages[index]);
    }
}

std::vector<CheckerFinding> untagged_content_findings(const ContentScanResults& scan,
                                                      bool has_structure_tree) {
    // This comes before the structure tree test, so a document without untagged content gets no
    // finding even when it has no tree.
    if (scan.untagged_by_page.empty()) return {};
    // Without a tree a list by page would say nothing more, so one finding without a page stands
    // for the whole document.
    if (!has_structure_tree) {
        return single_finding("The document isn't tagged, so none of its content is");
    }
    std::vector<CheckerFinding> findings;
    for (const auto& [page, count] : scan.untagged_by_page) {
        findings.push_back(
            page_finding(count == 1 ? "Page {p}: {n} untagged content item"
                                    : "Page {p}: {n} untagged content items",
                         {{"{p}", page_number_text(page)}, {"{n}", std::to_string(count)}}, page));
    }
    return findings;
}

bool is_multimedia(std::string_view subtype) {
    return subtype == "Screen" || subtype == "3D" || subtype == "RichMedia" || subtype == "Movie" ||
           subtype == "Sound";
}

// Divides the annotations among rules 9, 12 and 17 so that none is reported under two of them.
// Multimedia belongs to 12, widgets to 17, and the rest, including those without a subtype, to 9.
// PrinterMark belongs to none. The default branch stands for 17, the one other rule that
// evaluate_page_rules sends here.
bool rule_considers(std::uint8_t rule, const std::optional<std::string>& subtype) {
    switch (rule) {
        case 9:
            return !subtype ||
                   !(is_multimedia(*subtype) || *subtype == "Widget" || *subtype == "PrinterMark");
        case 12:
            return subtype && is_multimedia(*subtype);
        default:
            return subtype && *subtype == "Widget";
    }
}

std::vector<CheckerFinding> untagged_annotation_findings(const cos::Document& document,
                                                         std::uint8_t rule,
                                                         std::span<const cos::PageEntry> pages,
                                                         std::span<const std::uint64_t> indexes,
                                                         bool has_structure_tree) {
    std::vector<CheckerFinding> findings;
    for_each_checked_page(pages, indexes, [&](std::uint64_t index, const cos::PageEntry& page) {
        for (const PageAnnotation& annotation : page_annotations(document, page.dict)) {
            const std::optional<std::string> subtype = subtype_of(annotation.dict);
            if (!rule_considers(rule, subtype)) continue;
            // With a structure tree, having the StructParent key is enough and its value isn't
            // looked at. Without a tree the key has nothing to refer to, so every considered
            // annotation is reported.
            if (has_structure_tree && cos::dict_contains(annotation.dict, "StructParent")) continue;
            CheckerFinding finding =
                subtype && *subtype == "Widget"
                    ? page_finding("Form field on page {p} isn't tagged",
                                   {{"{p}", page_number_text(index)}}, index)
                    : page_finding("{} annotation on page {p} isn't tagged",
                                   {{"{p}", page_number_text(index)},
                                    {"{}", subtype ? base::utf8_lossy(*subtype) : "Unknown"}},
                                   index);
            // Stays unset when the rectangle is unusable; the finding is reported all the same.
            finding.area = annotation_rect(document, annotation.dict);
            findings.push_back(std::move(finding));
        }
    });
    return findings;
}

std::vector<CheckerFinding> tab_order_findings(const cos::Document& document,
                                               std::span<const cos::PageEntry> pages,
                                               std::span<const std::uint64_t> indexes) {
    std::vector<CheckerFinding> findings;
    for_each_checked_page(pages, indexes, [&](std::uint64_t index, const cos::PageEntry& page) {
        // A page without annotations has nothing to tab through, so its Tabs entry doesn't matter.
        if (page_annotations(document, page.dict).empty()) return;
        const cos::Object* tabs = cos::dict_get(page.dict, "Tabs");
        if (tabs != nullptr && tabs->is_name("S")) return;
        findings.push_back(page_finding("Page {p} doesn't tab in structure order",
                                        {{"{p}", page_number_text(index)}}, index));
    });
    return findings;
}

// Looks up an entry and follows a reference. A missing key gives an empty object instead of a null
// pointer, so callers can ask for its type straight away. Pointers taken from the result are good
// only while the returned holder lives, which is why callers keep it in a local variable.
cos::SharedObject follow(const cos::Document& document, const cos::Dictionary& dict,
                         std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (value == nullptr) return std::make_shared<const cos::Object>();
    return cos::resolve_object(document, *value);
}

// Judges a composite font without ToUnicode. It passes when the character collection of its
// descendant font is one of ADOBE_CID_ORDERINGS, since the characters of those collections have
// known Unicode values.
bool type0_maps_to_unicode(const cos::Document& document, const cos::Dictionary& font,
                           const cos::Object* encoding) {
    if (encoding != nullptr) {
        if (const cos::Name* name = encoding->as_name();
            name != nullptr && name->bytes.size() >= 8 && name->bytes.starts_with("Identity")) {
            return false;
        }
    }
    const cos::SharedObject descendants = follow(document, font, "DescendantFonts");
    const cos::Array* array = descendants->as_array();
    if (array == nullptr || array->empty()) return false;
    // The first descendant decides; further entries aren't read.
    const cos::SharedObject descendant = cos::resolve_object(document, array->front());
    const cos::Dictionary* descendant_dict = dictionary_of(*descendant);
    if (descendant_dict == nullptr) return false;
    const cos::SharedObject info = follow(document, *descendant_dict, "CIDSystemInfo");
    const cos::Dictionary* info_dict = dictionary_of(*info);
    if (info_dict == nullptr) return false;
    const std::optional<std::string> ordering = cid_ordering(document, *info_dict);
    return ordering &&
           std::ranges::find(ADOBE_CID_ORDERINGS, *ordering) != ADOBE_CID_ORDERINGS.end();
}

// Judges a font that is neither Type0 nor Type3 and has no ToUnicode. An encoding name or
// dictionary settles it. Otherwise the font fails only when its descriptor marks it as symbolic
// and it isn't one of the two well-known symbol fonts. Missing or unreadable descriptor data
// counts in the font's favour.
bool simple_font_maps_to_unicode(const cos::Document& document, const cos::Dictionary& font,
                                 const cos::Object* encoding) {
    if (encoding != nullptr && (encoding->as_name() != nullptr || encoding->as_dict() != nullptr)) {
        return true;
    }
    const cos::Object* descriptor_value = cos::dict_get(font, "FontDescriptor");
    if (descriptor_value == nullptr) return true;
    const cos::SharedObject descriptor = cos::resolve_object(document, *descriptor_value);
    const cos::Dictionary* descriptor_dict = dictionary_of(*descriptor);
    if (descriptor_dict == nullptr) return true;
    const cos::Object* flags_value = cos::dict_get(*descriptor_dict, "Flags");
    if (flags_value == nullptr) return true;
    std::int64_t flags = 0;
    if (const std::int64_t* integer = flags_value->as_int()) {
        flags = *integer;
    } else if (const double* real = flags_value->as_real()) {
        // A real number is accepted when it is whole: 4.0 is read as 4, while 4.5 is treated like
        // unreadable flags and the font passes.
        if (!std::isfinite(*real) || std::trunc(*real) != *real) return true;
        // Converting a double outside the range of std::int64_t is undefined, so values near the
        // limits are clamped first. The bounds lie just inside the true limits of about 9.22e18.
        flags = *real >= 9.2e18    ? std::numeric_limits<std::int64_t>::max()
                : *real <= -9.2e18 ? std::numeric_limits<std::int64_t>::min()
                                   : static_cast<std::int64_t>(*real);
    } else {
        return true;
    }
    // The bit with value 4 is the PDF flag for a symbolic font. Flags of 32 give 0 here and pass,
    // while flags of 4 go on to the font name.
    if ((flags & 4) == 0) return true;
    const cos::Object* base_font = cos::dict_get(font, "BaseFont");
    // Both belong to the standard 14 fonts, whose built-in character sets are known.
    return base_font != nullptr &&
           (base_font->is_name("Symbol") || base_font->is_name("ZapfDingbats"));
}

// Tries the cheapest and strongest evidence first: a ToUnicode entry settles the matter without
// its content being read. After that the subtype decides how much the encoding is worth.
bool font_maps_to_unicode(const cos::Document& document, const cos::Dictionary& font) {
    if (cos::dict_contains(font, "ToUnicode")) return true;
    const cos::SharedObject encoding_holder = follow(document, font, "Encoding");
    // follow returns an object even for a missing key, so presence is tested separately. The
    // helpers rely on null meaning that the font has no Encoding.
    const cos::Object* encoding =
        cos::dict_contains(font, "Encoding") ? encoding_holder.get() : nullptr;
    const cos::Object* subtype = cos::dict_get(font, "Subtype");
    // The glyphs of a Type3 font are drawn by the file itself, so without an Encoding there are no
    // character names to go by.
    if (subtype != nullptr && subtype->is_name("Type3")) return encoding != nullptr;
    if (subtype != nullptr && subtype->is_name("Type0")) {
        return type0_maps_to_unicode(document, font, encoding);
    }
    return simple_font_maps_to_unicode(document, font, encoding);
}

std::vector<CheckerFinding> encoding_findings(const cos::Document& document,
                                              const ContentScanResults& scan) {
    std::vector<CheckerFinding> findings;
    // Shared by all pages, so a font used on several pages is judged once and reported for the
    // first page on which the scan lists it. Fonts that pass are remembered too.
    std::set<cos::Reference> judged;
    for (const auto& [page, fonts] : scan.fonts_by_page) {
        for (const cos::Reference& ref : fonts) {
            if (!judged.insert(ref).second) continue;
            const cos::SharedObject font = cos::get_object(document, ref.number);
            const cos::Dictionary* dict = dictionary_of(*font);
            if (dict == nullptr || font_maps_to_unicode(document, *dict)) continue;
            const cos::Object* base_font = cos::dict_get(*dict, "BaseFont");
            const cos::Name* name = base_font != nullptr ? base_font->as_name() : nullptr;
            findings.push_back(
                name != nullptr
                    ? page_finding(
                          "Font {} on page {p} doesn't map its characters to Unicode",
                          {{"{}", base::utf8_lossy(name->bytes)}, {"{p}", page_number_text(page)}},
                          page)
                    : page_finding("Font (unnamed) on page {p} doesn't map its characters to "
                                   "Unicode",
                                   {{"{p}", page_number_text(page)}}, page));
        }
    }
    return findings;
}

// Field names run from the top ancestor down; a Parent loop ends here.
constexpr int kMaxFieldChain = 64;

// Builds the dotted name of a form field by walking up its Parent references. Levels without a
// usable T add nothing. A field "street" under a parent "address" is collected as "street",
// "address" and joined backwards to "address.street". If no level has a name the result is empty.
std::string field_full_name(const cos::Document& document, cos::Reference field) {
    std::vector<std::string> parts;
    std::optional<cos::Reference> current = field;
    for (int step = 0; step < kMaxFieldChain && current; ++step) {
        const cos::SharedObject object = cos::get_object(document, current->number);
        const cos::Dictionary* dict = dictionary_of(*object);
        // A broken Parent reference ends the walk, and the names found so far are still used.
        if (dict == nullptr) break;
        if (std::optional<std::string> name = dict_get_text(document, *dict, "T")) {
            parts.push_back(std::move(*name));
        }
        current = cos::dict_get_ref(*dict, "Parent");
    }
    std::string full;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (part != parts.rbegin()) full += '.';
        full += *part;
    }
    return full;
}

std::vector<CheckerFinding> field_description_findings(const cos::Document& document,
                                                       std::span<const cos::PageEntry> pages,
                                                       std::span<const std::uint64_t> indexes) {
    std::vector<CheckerFinding> findings;
    // Keyed by field rather than widget: a group of radio buttons with three widgets under one
    // parent gives at most one finding, placed at the first widget met.
    std::set<cos::Reference> judged;
    for_each_checked_page(pages, indexes, [&](std::uint64_t index, const cos::PageEntry& page) {
        for (const PageAnnotation& widget : page_annotations(document, page.dict)) {
            const std::optional<std::string> subtype = subtype_of(widget.dict);
            if (!subtype || *subtype != "Widget") continue;
            std::optional<cos::Reference> field;
            // A widget with its own T is field and widget in one object. Otherwise the description
            // belongs to the parent field, and a widget with neither is skipped.
            if (cos::dict_contains(widget.dict, "T")) {
                field = widget.ref;
            } else if (const cos::Object* parent = cos::dict_get(widget.dict, "Parent");
                       parent != nullptr && parent->as_ref() != nullptr) {
                field = *parent->as_ref();
            }
            if (!field || !judged.insert(*field).second) continue;
            const cos::SharedObject object = cos::get_object(document, field->number);
            // Stands in for a field object that isn't a dictionary, so such a field is reported as
            // having no description. It is static because dict_get_text takes a reference.
            static const cos::Dictionary kEmpty;
            const cos::Dictionary* dict = dictionary_of(*object);
            if (dict_get_text(document, dict != nullptr ? *dict : kEmpty, "TU")) continue;
            CheckerFinding finding = page_finding(
                "Field \"{}\" on page {p} has no description (tooltip)",
                {{"{}", field_full_name(document, *field)}, {"{p}", page_number_text(index)}},
                index);
            finding.area = annotation_rect(document, widget.dict);
            findings.push_back(std::move(finding));
        }
    });
    return findings;
}

}  // namespace

// The entry point for these rules. Rules 8 and 11 ignore page_indexes and report on the pages held
// in the scan, so the scan has to be made for the same selection of pages. A rule number not
// handled here gives an empty list, which can't be told apart from a rule without failures.
std::vector<CheckerFinding> evaluate_page_rules(const cos::Document& document, std::uint8_t rule,
                                                std::span<const cos::PageEntry> pages,
                                                std::span<const std::uint64_t> page_indexes,
                                                const ContentScanResults& scan,
                                                bool has_structure_tree) {
    switch (rule) {
        case 8:
            return untagged_content_findings(scan, has_structure_tree);
        case 9:
        case 12:
        case 17:
            return untagged_annotation_findings(document, rule, pages, page_indexes,
                                                has_structure_tree);
        case 10:
            return tab_order_findings(document, pages, page_indexes);
        case 11:
            return encoding_findings(document, scan);
        case 18:
            return field_description_findings(document, pages, page_indexes);
        default:
            return {};
    }
}

// Returns the next usable annotation at or after position and leaves position just behind it, so
// repeated calls with the same variable walk the array once. None means that the end was reached,
// not that a single entry was bad.
std::optional<PageAnnotation> next_page_annotation(const cos::Document& document,
                                                   const cos::Array& annots,
                                                   std::size_t& position) {
    while (position < annots.size()) {
        // Advanced before the checks, so that each continue moves on to the next entry instead of
        // looping on the same one.
        const cos::Object& item = annots[position++];
        const cos::Reference* ref = item.as_ref();
        // An annotation is passed on together with its reference, so entries written directly into
        // the array are left out.
        if (ref == nullptr) continue;
        const cos::SharedObject object = cos::get_object(document, ref->number);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (dict == nullptr) continue;
        const cos::Object* subtype = cos::dict_get(*dict, "Subtype");
        // A popup is the window that belongs to another annotation, so it isn't judged on its own.
        if (subtype != nullptr && subtype->is_name("Popup")) continue;
        return PageAnnotation{*ref, *dict};
    }
    return std::nullopt;
}

std::vector<PageAnnotation> page_annotations(const cos::Document& document,
                                             const cos::Dictionary& page) {
    std::vector<PageAnnotation> annotations;
    // Must stay in scope for the whole loop, because array points into it. A page with no Annots,
    // or with something other than an array there, gives an empty list.
    const cos::SharedObject annots = follow(document, page, "Annots");
    const cos::Array* array = annots->as_array();
    if (array == nullptr) return annotations;
    std::size_t position = 0;
    while (std::optional<PageAnnotation> next = next_page_annotation(document, *array, position)) {
        annotations.push_back(std::move(*next));
    }
    return annotations;
}

// Reads Rect as two opposite corners in either order. The corners 300 700 and 100 650 become left
// 100, bottom 650, right 300, top 700. Anything but four finite numbers gives none.
std::optional<cos::Rect> annotation_rect(const cos::Document& document,
                                         const cos::Dictionary& annotation) {
    const cos::SharedObject rect = follow(document, annotation, "Rect");
    const cos::Array* array = rect->as_array();
    if (array == nullptr || array->size() != 4) return std::nullopt;
    double v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const cos::SharedObject item = cos::resolve_object(document, (*array)[i]);
        const std::optional<double> number = item->as_number();
        if (!number || !std::isfinite(*number)) return std::nullopt;
        v[i] = *number;
    }
    // A rectangle without width or height has no area to show.
    if (v[0] == v[2] || v[1] == v[3]) return std::nullopt;
    return cos::Rect{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]),
                     std::max(v[1], v[3])};
}

// Returns the raw bytes without text decoding, ready to be compared with the plain names in
// ADOBE_CID_ORDERINGS.
std::optional<std::string> cid_ordering(const cos::Document& document,
                                        const cos::Dictionary& system_info) {
    const cos::SharedObject ordering = follow(document, system_info, "Ordering");
    if (const cos::PdfString* string = ordering->as_string()) return string->bytes;
    return std::nullopt;
}

}  // namespace ts::a11y
