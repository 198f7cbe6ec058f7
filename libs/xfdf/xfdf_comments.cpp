// The comment lines of the XFDF writer: one element per annotation of a
// known subtype, attributes and children in a fixed order.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "annot/appearance_writer.hpp"
#include "base/utf8.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/page_tree.hpp"
#include "forms/names.hpp"
#include "xfdf/comment_subtypes.hpp"
#include "xfdf/form_data.hpp"
#include "xfdf/xfdf_appearance.hpp"
#include "xfdf/xfdf_writer.hpp"

namespace ts::xfdf {
namespace {

// Pairs a key of the annotation dictionary with the XFDF attribute that carries its text.
struct TextAttribute {
    std::string_view key;
    std::string_view attribute;
};
// The order of the rows is the order of the attributes in the output, which the exact-text tests
// depend on.
constexpr std::array<TextAttribute, 9> kTextAttributes = {{
    {"NM", "name"},
    {"T", "title"},
    {"Subj", "subject"},
    {"M", "date"},
    {"CreationDate", "creationdate"},
    {"RT", "replyType"},
    {"State", "state"},
    {"StateModel", "statemodel"},
    {"Name", "icon"},
}};

// A word's index is its bit position in F, so the order must not change: F = 68 is 4 + 64, bits 2
// and 6, and gives "print,readonly".
constexpr std::array<std::string_view, 9> kFlagBitWords = {"invisible", "hidden",   "print",
                                                           "nozoom",    "norotate", "noview",
                                                           "readonly",  "locked",   "togglenoview"};

// Packs number and generation into one integer before hashing, so number 5 with generation 1
// becomes 5 * 65536 + 1 = 327681.
struct RefHash {
    std::size_t operator()(const cos::Reference& r) const {
        return std::hash<std::uint64_t>{}((std::uint64_t{r.number} << 16) | r.generation);
    }
};
using CommentNames = std::unordered_map<cos::Reference, std::string, RefHash>;

// A name or string as text; anything else gives none.
std::optional<std::string> text_of(const cos::Object& object) {
    if (const cos::Name* name = object.as_name()) return forms::name_bytes_to_string(name->bytes);
    if (const cos::PdfString* string = object.as_string()) {
        return cos::decode_text_string(string->bytes);
    }
    return std::nullopt;
}

// Follows a reference before reading the value, so an indirect string works like a direct one. The
// text is copied out, so it doesn't depend on the resolved object staying alive.
std::optional<std::string> resolved_text(const cos::Document& document, const cos::Dictionary& dict,
                                         std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (value == nullptr) return std::nullopt;
    return text_of(*cos::resolve_object(document, *value));
}

std::optional<std::vector<double>> numbers(const cos::Dictionary& dict, std::string_view key) {
    return annot::number_array(dict, key);
}

std::string joined(const std::vector<double>& values, std::string_view separator = ",") {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += separator;
        out += format_xfdf_number(values[i]);
    }
    return out;
}

// Pairs as "x,y" joined with ";"; an odd last number is dropped.
std::string pairs(const std::vector<double>& values) {
    std::string out;
    // The bound is written as i + 1 < size because size - 1 would wrap around on an empty list. [1
    // 2 3 4 5] gives "1,2;3,4".
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        if (i > 0) out += ';';
        out += format_xfdf_number(values[i]) + "," + format_xfdf_number(values[i + 1]);
    }
    return out;
}

// The count of numbers picks the colour space: one is grey, three are RGB, four are CMYK. Any
// other count, an empty array included, gives no colour, and the caller then leaves the attribute
// out.
std::optional<std::string> colour(const cos::Dictionary& dict, std::string_view key) {
    const auto values = numbers(dict, key);
    if (!values) return std::nullopt;
    const auto& v = *values;
    std::array<double, 3> rgb{};
    if (v.size() == 1) {
        rgb = {v[0], v[0], v[0]};
    } else if (v.size() == 3) {
        rgb = {v[0], v[1], v[2]};
    } else if (v.size() == 4) {
        // Each ink is subtracted from white and then darkened by black: 0 1 1 0 gives 1, 0, 0 and
        // so "#FF0000".
        rgb = {(1 - v[0]) * (1 - v[3]), (1 - v[1]) * (1 - v[3]), (1 - v[2]) * (1 - v[3])};
    } else {
        return std::nullopt;
    }
    std::string out = "#";
    for (double component : rgb) {
        // Clamping before scaling keeps every component to two hex digits. A grey of 0.5 scales to
        // 127.5, rounds away from zero to 128 and is written as 80.
        const double scaled = std::round(std::clamp(component, 0.0, 1.0) * 255.0);
        out += fmt::format("{:02X}", static_cast<int>(std::clamp(scaled, 0.0, 255.0)));
    }
    return out;
}

// Bits past the ninth word are ignored, so 1023, with ten bits set, still gives nine words. A
// missing or non-integer F counts as 0 and yields an empty text, which the caller takes as no
// attribute.
std::string flags_text(const cos::Dictionary& dict) {
    const cos::Object* value = cos::dict_get(dict, "F");
    const std::int64_t flags = value ? cos::object_to_int(*value).value_or(0) : 0;
    std::string out;
    for (std::size_t bit = 0; bit < kFlagBitWords.size(); ++bit) {
        if ((flags & (std::int64_t{1} << bit)) == 0) continue;
        if (!out.empty()) out += ',';
        out += kFlagBitWords[bit];
    }
    return out;
}

// A direct name's bytes as UTF-8 text, invalid sequences replaced.
std::optional<std::string> comment_name_text(const cos::Object& object) {
    if (const cos::Name* name = object.as_name()) return base::utf8_lossy(name->bytes);
    return std::nullopt;
}

// The value goes in as it is, so callers must escape any text first; formatted numbers and the
// fixed words need no escaping.
void attribute(std::string& out, std::string_view name, std::string_view value) {
    out += fmt::format(" {}=\"{}\"", name, value);
}

void element(std::string& out, std::string_view name, std::string_view escaped_content) {
    out += fmt::format("<{0}>{1}</{0}>", name, escaped_content);
}

// Maps each named annotation's reference to its name. It covers all pages before anything is
// written, so a reply can name a comment that stands later on the page or on a later page.
CommentNames comment_names(const cos::Document& document,
                           const std::vector<cos::PageEntry>& pages) {
    CommentNames names;
    for (const cos::PageEntry& page : pages) {
        const cos::Object* annots = cos::dict_get(page.dict, "Annots");
        if (annots == nullptr) continue;
        const cos::SharedObject list = cos::resolve_object(document, *annots);
        const cos::Array* array = list->as_array();
        if (array == nullptr) continue;
        for (const cos::Object& item : *array) {
            const cos::Reference* ref = item.as_ref();
            // An annotation held directly in the array has no reference, so no IRT entry could
            // point at it.
            if (ref == nullptr) continue;
            const auto object = cos::load_object(document, ref->number);
            if (!object) continue;
            const cos::Dictionary* dict = dictionary_of(**object);
            if (dict == nullptr) continue;
            const cos::Object* nm = cos::dict_get(*dict, "NM");
            if (nm == nullptr) continue;
            // emplace keeps the first entry, so an annotation listed on several pages is recorded
            // once.
            if (auto text = text_of(*nm)) names.emplace(*ref, std::move(*text));
        }
    }
    return names;
}

// Appends one complete line to out: all attributes, then the closing bracket of the start tag,
// then the child elements. No attribute may be added after that bracket is written. An entry that
// is absent or of an unexpected type is left out without stopping the rest.
void write_comment(const cos::Document& document, const cos::Dictionary& dict,
                   std::string_view element_name, std::size_t page_index, const CommentNames& names,
                   std::string& out) {
    out += '<';
    out += element_name;
    attribute(out, "page", std::to_string(page_index));
    if (auto rect = numbers(dict, "Rect"); rect && rect->size() == 4) {
        const auto& r = *rect;
        // The corners are put in order, lower left first: [100 200 50 20] becomes "50,20,100,200".
        // The popup's rectangle further down keeps its stored order instead.
        attribute(out, "rect",
                  joined({std::min(r[0], r[2]), std::min(r[1], r[3]), std::max(r[0], r[2]),
                          std::max(r[1], r[3])}));
    }
    for (const TextAttribute& text : kTextAttributes) {
        if (auto value = resolved_text(document, dict, text.key)) {
            attribute(out, text.attribute, escape_xml_text(*value));
        }
    }
    if (const std::string flags = flags_text(dict); !flags.empty()) attribute(out, "flags", flags);
    if (auto c = colour(dict, "C")) attribute(out, "color", *c);
    if (auto ic = colour(dict, "IC")) attribute(out, "interior-color", *ic);
    if (const cos::Object* ca = cos::dict_get(dict, "CA")) {
        const cos::SharedObject value = cos::resolve_object(document, *ca);
        // The type is tested before as_number is dereferenced, so an entry such as /CA /Half
        // writes no opacity.
        if (value->as_int() || value->as_real()) {
            attribute(out, "opacity", format_xfdf_number(*value->as_number()));
        }
    }
    if (const cos::Object* bs = cos::dict_get(dict, "BS")) {
        const cos::SharedObject border = cos::resolve_object(document, *bs);
        if (const cos::Dictionary* bs_dict = border->as_dict()) {
            if (const cos::Object* w = cos::dict_get(*bs_dict, "W");
                w && (w->as_int() || w->as_real())) {
                attribute(out, "width", format_xfdf_number(*w->as_number()));
            }
        }
    }
    if (auto quads = numbers(dict, "QuadPoints"); quads && !quads->empty()) {
        attribute(out, "coords", joined(*quads));
    }
    if (auto line = numbers(dict, "L"); line && line->size() == 4) {
        attribute(out, "start", joined({(*line)[0], (*line)[1]}));
        attribute(out, "end", joined({(*line)[2], (*line)[3]}));
    }
    // LE is resolved once because it has two readings: an array of two line endings, or a single
    // name for a callout. One value can't be both an array and a name, so head is written at most
    // once, as XML requires of an attribute.
    const cos::Object* le_entry = cos::dict_get(dict, "LE");
    const cos::SharedObject le = le_entry ? cos::resolve_object(document, *le_entry) : nullptr;
    if (le) {
        if (const cos::Array* ends = le->as_array(); ends && ends->size() == 2) {
            // An ending that isn't a name still gets a word, so head and tail stay a pair:
            // [/OpenArrow 5] gives head "OpenArrow" and tail "None".
            attribute(out, "head", escape_xml_text(comment_name_text((*ends)[0]).value_or("None")));
            attribute(out, "tail", escape_xml_text(comment_name_text((*ends)[1]).value_or("None")));
        }
    }
    // RD, IT and a single-name LE are written only alongside a callout of two or three points. A
    // line annotation with /IT /LineArrow and no CL therefore gets no intent attribute.
    if (auto callout = numbers(dict, "CL");
        callout && (callout->size() == 4 || callout->size() == 6)) {
        attribute(out, "callout", joined(*callout));
        if (auto fringe = numbers(dict, "RD"); fringe && fringe->size() == 4) {
            attribute(out, "fringe", joined(*fringe));
        }
        if (const cos::Object* it = cos::dict_get(dict, "IT")) {
            if (auto intent = comment_name_text(*cos::resolve_object(document, *it))) {
                attribute(out, "intent", escape_xml_text(*intent));
            }
        }
        if (le) {
            if (auto head = comment_name_text(*le)) attribute(out, "head", escape_xml_text(*head));
        }
    }
    // The link is written by name, so a reply to a comment without an NM text carries no inreplyto
    // and reads as a comment of its own.
    if (auto irt = cos::dict_get_ref(dict, "IRT")) {
        if (auto found = names.find(*irt); found != names.end()) {
            attribute(out, "inreplyto", escape_xml_text(found->second));
        }
    }
    out += '>';

    if (auto contents = resolved_text(document, dict, "Contents")) {
        element(out, "contents", escape_xml_text(*contents));
    }
    if (auto da = resolved_text(document, dict, "DA")) {
        element(out, "defaultappearance", escape_xml_text(*da));
    }
    if (const cos::Object* ink = cos::dict_get(dict, "InkList")) {
        const cos::SharedObject paths = cos::resolve_object(document, *ink);
        // An empty list writes no inklist element at all.
        if (const cos::Array* array = paths->as_array(); array && !array->empty()) {
            out += "<inklist>";
            for (const cos::Object& path : *array) {
                // number_array reads a dictionary entry, so each path is looked
                // at through a one-entry dictionary.
                cos::Dictionary holder;
                cos::dict_set(holder, "P", path);
                const auto points = numbers(holder, "P");
                // A path that isn't a number array becomes an empty gesture, so the number of
                // gestures still equals the number of paths.
                element(out, "gesture", points ? pairs(*points) : "");
            }
            out += "</inklist>";
        }
    }
    // Two numbers are the least that make a point; with fewer the element would be empty.
    if (auto vertices = numbers(dict, "Vertices"); vertices && vertices->size() >= 2) {
        element(out, "vertices", pairs(*vertices));
    }
    // A stamp drawn from entries of this program's own that XFDF does not
    // carry (a custom stamp's picture, a typed signature's outline) travels
    // with its appearance.
    const auto icon = cos::dict_get_name(dict, "Name");
    if (element_name == "stamp" &&
        (cos::dict_contains(dict, "TSPicture") || cos::dict_contains(dict, "TSOutline") ||
         (icon && icon->starts_with("TSCustom")))) {
        // If no appearance text can be made, the stamp is still written, without this child.
        if (auto appearance = appearance_element_text(document, dict))
            element(out, "appearance", *appearance);
    }
    if (const cos::Object* popup_entry = cos::dict_get(dict, "Popup")) {
        const cos::SharedObject popup = cos::resolve_object(document, *popup_entry);
        if (const cos::Dictionary* popup_dict = dictionary_of(*popup)) {
            // Without a rectangle of four numbers the popup is dropped whole, which matches the
            // import, where add_popup needs one.
            if (auto rect = numbers(*popup_dict, "Rect"); rect && rect->size() == 4) {
                const cos::Object* open = cos::dict_get(*popup_dict, "Open");
                // Only a boolean true counts as open; a missing entry or another type gives "no".
                const bool is_open = open && open->as_bool() && *open->as_bool();
                out += "<popup";
                attribute(out, "page", std::to_string(page_index));
                attribute(out, "rect", joined(*rect));
                attribute(out, "open", is_open ? "yes" : "no");
                out += "/>";
            }
        }
    }
    out += fmt::format("</{}>\n", element_name);
}

}  // namespace

// Gathers the names from all pages first, then writes page by page in the order of each Annots
// array. The page attribute is the position in the collected page list, counted from 0, which the
// import uses as an index in turn. An annotation listed on two pages is written twice, once with
// each page number.
void write_xfdf_comments(const cos::Document& document, std::string& out) {
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    const CommentNames names = comment_names(document, pages);
    for (std::size_t page_index = 0; page_index < pages.size(); ++page_index) {
        const cos::Object* annots = cos::dict_get(pages[page_index].dict, "Annots");
        if (annots == nullptr) continue;
        const cos::SharedObject list = cos::resolve_object(document, *annots);
        const cos::Array* array = list->as_array();
        if (array == nullptr) continue;
        for (const cos::Object& item : *array) {
            const cos::SharedObject annotation = cos::resolve_object(document, item);
            const cos::Dictionary* dict = dictionary_of(*annotation);
            if (dict == nullptr) continue;
            const cos::Object* subtype = cos::dict_get(*dict, "Subtype");
            const cos::Name* subtype_name = subtype ? subtype->as_name() : nullptr;
            // The subtype has to be a name; a string such as (Text) is skipped here, and a name
            // without an element, such as Link, just below.
            if (subtype_name == nullptr) continue;
            const auto element = comment_element(subtype_name->bytes);
            if (!element) continue;
            write_comment(document, *dict, *element, page_index, names, out);
        }
    }
}

}  // namespace ts::xfdf
