/*
 * Sorts what a later revision did to a form into class names, by reading dictionaries and
 * comparing their entries. The public functions judge a new signature dictionary, a new
 * annotation, a new field or a changed one, and keep nothing between calls. A field's type and
 * value are looked up through its ancestors, since a widget may leave both to its parent. For a
 * new signature field or widget that does not show, the signature value decides between a plain
 * signature and a document timestamp.
 */
#include "sign/form_changes.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "cos/object_dictionary.hpp"
#include "cos/value_equal.hpp"
#include "sign/signature_fields.hpp"
#include "sign/verify_signatures.hpp"

namespace ts::sign {

namespace {

// Field trees deeper than this are passed over above this depth.
constexpr unsigned kMaxFieldDepth = 32;
// Annotation flags that keep a widget off the screen: Hidden and NoView.
constexpr std::int64_t kNotShownFlags = 2 | 32;

// Entries a fill or a signing writes.
constexpr std::array<std::string_view, 3> kFillKeys = {"V", "AS", "AP"};
// Entries of the widget annotation rather than of its field: changing them
// changes how the annotation shows.
constexpr std::array<std::string_view, 14> kAnnotationKeys = {
    "Rect",     "F", "Border", "BS",           "C", "MK", "M", "NM",
    "Contents", "H", "OC",     "StructParent", "P", "BE"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& keys, std::string_view key) {
    return std::ranges::find(keys, key) != keys.end();
}

// A field entry as the field tree gives it: the dictionary's own, else its
// nearest ancestor's.
std::optional<cos::Object> inherited(const cos::Document& document, const cos::Dictionary& dict,
                                     std::string_view key) {
    const cos::Dictionary* at = &dict;
    cos::SharedObject held;
    // Looks at the dictionary itself and at most 32 ancestors; the bound also ends a /Parent chain
    // that loops back on itself.
    for (unsigned depth = 0; at && depth <= kMaxFieldDepth; ++depth) {
        // The value is cloned because it may lie inside the object `held` keeps alive, which goes
        // out of scope on return.
        if (const cos::Object* value = cos::dict_get(*at, key)) return cos::clone_object(*value);
        const std::optional<cos::Reference> parent = cos::dict_get_ref(*at, "Parent");
        if (!parent) break;
        // `at` points into `held`, so the parent's number has to be read before `held` is
        // replaced. A parent that is not a dictionary makes `at` null and ends the walk.
        held = cos::get_object(document, parent->number);
        at = cos::dictionary_of(*held);
    }
    return std::nullopt;
}

bool is_signature_field(const cos::Document& document, const cos::Dictionary& dict) {
    const std::optional<cos::Object> type = inherited(document, dict, "FT");
    return type && type->as_name() && type->as_name()->bytes == "Sig";
}

bool is_widget(const cos::Dictionary& dict) {
    return cos::dict_get_name(dict, "Subtype") == "Widget";
}

// A widget shows when it is not hidden and its rectangle has an area.
bool shows(const cos::Document& document, const cos::Dictionary& widget) {
    // A widget without /F has no flag set. With /F 6, 6 & 34 is 2, so it is hidden; with /F 4 the
    // result is 0 and the rectangle decides.
    if (const std::optional<std::int64_t> flags = cos::dict_get_int(widget, "F")) {
        if ((*flags & kNotShownFlags) != 0) return false;
    }
    const auto numbers = dict_number_array(document, widget, "Rect");
    if (!numbers || numbers->size() != 4) return false;
    return rect_visible(
        normalized_rect({(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]}));
}

// The signature the field's value is, by its dictionary.
std::string_view signature_value_class(const cos::Document& document, const cos::Dictionary& dict) {
    const std::optional<cos::Object> value = inherited(document, dict, "V");
    // A field with no value yet still counts as a signature, as does one whose value is not a
    // dictionary.
    if (!value) return "signature";
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::Dictionary* signature = cos::dictionary_of(*resolved);
    return signature ? new_signature_class(*signature) : "signature";
}

// The keys whose first entries differ; looked up through maps, so that a
// dictionary of many entries costs no more than reading it.
std::vector<std::string_view> changed_keys(const cos::Dictionary& now,
                                           const cos::Dictionary& then) {
    const auto first_entries = [](const cos::Dictionary& dict) {
        std::unordered_map<std::string_view, const cos::Object*> map;
        // try_emplace keeps the first of duplicate keys: for /V 1 /V 2 the map holds 1, and a
        // change to the second entry goes unreported.
        for (const cos::DictEntry& entry : dict.entries) map.try_emplace(entry.key, &entry.value);
        return map;
    };
    const auto before = first_entries(then);
    const auto after = first_entries(now);
    // The views borrow the entries' key text, so both dictionaries must outlive the result. Its
    // order follows the hash maps and means nothing.
    std::vector<std::string_view> keys;
    // This loop finds added and altered keys, the next one removed keys, so no key is listed
    // twice. From {V 1, F 4} to {V 2, T x} it gives V and T, and the next gives F.
    for (const auto& [key, value] : after) {
        const auto found = before.find(key);
        if (found == before.end() || !cos::values_equal(*found->second, *value)) {
            keys.push_back(key);
        }
    }
    for (const auto& [key, value] : before) {
        if (!after.contains(key)) keys.push_back(key);
    }
    return keys;
}

}  // namespace

std::string_view new_signature_class(const cos::Dictionary& dictionary) {
    return is_document_timestamp_dict(dictionary) ||
                   cos::dict_get_name(dictionary, "Type") == "DocTimeStamp"
               ? kDocumentTimestamp
               : "signature";
}

std::string_view new_annotation_class(const cos::Document& current, const ObjectId& id) {
    const cos::SharedObject object = cos::get_object(current, id.number);
    const cos::Dictionary* dict = cos::dictionary_of(*object);
    if (!dict || !is_widget(*dict) || !is_signature_field(current, *dict)) return "comments";
    // Showing is tested before the value, so a document timestamp with a visible widget is classed
    // as a visible signature.
    return shows(current, *dict) ? kVisibleSignature : signature_value_class(current, *dict);
}

std::string_view new_field_class(const cos::Document& current, const ObjectId& id) {
    const cos::SharedObject object = cos::get_object(current, id.number);
    const cos::Dictionary* dict = cos::dictionary_of(*object);
    if (!dict || !is_signature_field(current, *dict)) return "form fill";
    // A field with a single widget may be merged with it in one dictionary, so the field is tested
    // as a widget before its /Kids.
    if (is_widget(*dict) && shows(current, *dict)) return kVisibleSignature;
    for (const ObjectId& kid : reference_list(cos::dict_get(*dict, "Kids"), current)) {
        const cos::SharedObject widget = cos::get_object(current, kid.number);
        const cos::Dictionary* widget_dict = cos::dictionary_of(*widget);
        if (widget_dict && is_widget(*widget_dict) && shows(current, *widget_dict)) {
            return kVisibleSignature;
        }
    }
    return signature_value_class(current, *dict);
}

std::string_view changed_field_class(const cos::Document& current, const cos::Dictionary& now,
                                     const cos::Document& signed_version,
                                     const cos::Dictionary& then) {
    // Both flags start true and can only be cleared. A widget with /V and /Rect changed ends as
    // "comments"; with /V and /Ff changed, /Ff clears both and it is a field change.
    bool annotation_only = true;
    bool filled_only = true;
    for (std::string_view key : changed_keys(now, then)) {
        if (among(kFillKeys, key)) continue;
        filled_only = false;
        annotation_only = annotation_only && among(kAnnotationKeys, key);
    }
    // Annotation entries count as comments only on a widget; a changed /F on a plain field
    // dictionary is a field change.
    if (!filled_only) return annotation_only && is_widget(now) ? "comments" : kFieldChange;
    if (!is_signature_field(current, now)) return "form fill";
    // A signed field keeps its value and its look.
    if (inherited(signed_version, then, "V")) return "other changes";
    // An empty signature field that is still empty has only had its look changed.
    if (!inherited(current, now, "V")) return "form fill";
    return signature_value_class(current, now);
}

bool is_form_field(const cos::Dictionary& dictionary) {
    // /T is asked for beside /Kids because other tree nodes, such as those of the page tree, have
    // /Kids too.
    return is_widget(dictionary) || cos::dict_contains(dictionary, "FT") ||
           (cos::dict_contains(dictionary, "T") && cos::dict_contains(dictionary, "Kids"));
}

}  // namespace ts::sign
