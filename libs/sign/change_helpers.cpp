/*
 * Compares objects of a current document with those of an earlier signed version and names the
 * differences as change classes. The form is compared as key-sorted entry lists, and its Fields
 * array apart from them as lists of object ids. For the security store, one walk from the catalog
 * pairs the references it meets with the role they were reached in; the shape check and the
 * extension test then judge an object by that role or against its signed counterpart. No state is
 * kept between calls, and references are looked up by object number alone, in the document they
 * came from.
 */
#include "sign/change_helpers.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "cos/object_dictionary.hpp"
#include "cos/value_equal.hpp"
#include "sign/form_changes.hpp"

namespace ts::sign {

namespace {

// Sorting lets entries_equal compare two lists position by position, so a dictionary rewritten
// with its keys in another order still counts as unchanged.
Entries sorted_copies(const Entries& entries, std::initializer_list<std::string_view> keys) {
    Entries kept;
    for (const cos::DictEntry& entry : entries) {
        if (std::ranges::find(keys, entry.key) != keys.end()) continue;
        kept.push_back({entry.key, cos::clone_object(entry.value)});
    }
    std::ranges::stable_sort(kept, {}, &cos::DictEntry::key);
    return kept;
}

ObjectId id_of(const cos::Reference& reference) { return reference; }

// The result depends on the order of calls, so [1 2] and [2 1] normally end with different seeds.
// The unsigned arithmetic may wrap.
void mix(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// A hash that agrees with cos::values_equal: equal objects hash alike, so a
// whole real hashes as the integer it equals, a string by its bytes alone
// and a stream without its /Length.
std::size_t object_hash(const cos::Object& object) {
    const bool real = object.kind() == cos::ObjectKind::Real;
    // Starting from the kind keeps the string (a) and the name /a apart although their bytes
    // match. A real starts as an integer does, or 612.0 could not meet 612 in the same bucket.
    std::size_t seed = static_cast<std::size_t>(real ? cos::ObjectKind::Integer : object.kind());
    switch (object.kind()) {
        case cos::ObjectKind::Null:
            break;
        case cos::ObjectKind::Boolean:
            mix(seed, *object.as_bool());
            break;
        case cos::ObjectKind::Integer:
            mix(seed, std::hash<std::int64_t>{}(*object.as_int()));
            break;
        case cos::ObjectKind::Real: {
            const double value = *object.as_real();
            // 0.0 and -0.0 are equal; any NaN equals nothing, so its hash is free.
            constexpr double kTwoTo63 = 9223372036854775808.0;
            // The range test guards the cast, which is undefined for a double outside int64. 2^63
            // itself does not fit, so the upper bound is strict while -2^63 is allowed. Infinity
            // passes the trunc test but fails here, and NaN fails the trunc test; both are hashed
            // by their bits.
            if (std::trunc(value) == value && value >= -kTwoTo63 && value < kTwoTo63) {
                mix(seed, std::hash<std::int64_t>{}(static_cast<std::int64_t>(value)));
            } else {
                mix(seed, std::bit_cast<std::uint64_t>(value));
            }
            break;
        }
        case cos::ObjectKind::String:
            mix(seed, std::hash<std::string>{}(object.as_string()->bytes));
            break;
        case cos::ObjectKind::Name:
            mix(seed, std::hash<std::string>{}(object.as_name()->bytes));
            break;
        case cos::ObjectKind::Array:
            // Elements are mixed in order, so order counts in a nested array; only the outermost
            // array handed to every_element_found is treated as unordered.
            for (const cos::Object& element : *object.as_array()) mix(seed, object_hash(element));
            break;
        case cos::ObjectKind::Dictionary:
        case cos::ObjectKind::Stream: {
            for (const cos::DictEntry& entry : cos::dictionary_of(object)->entries) {
                // Only a stream's Length is left out; in a plain dictionary the key counts like
                // the others.
                if (object.as_stream() && entry.key == "Length") continue;
                mix(seed, std::hash<std::string>{}(entry.key));
                mix(seed, object_hash(entry.value));
            }
            if (const auto* stream = object.as_stream()) {
                const auto raw = stream->raw_bytes();
                mix(seed, std::hash<std::string_view>{}(std::string_view(
                              reinterpret_cast<const char*>(raw.data()), raw.size())));
            }
            break;
        }
        case cos::ObjectKind::Reference:
            mix(seed, ObjectIdHash{}(*object.as_ref()));
            break;
    }
    return seed;
}

// Every element of `a` has an equal element in `b`, order and repetition
// ignored; elements are bucketed by hash so the test stays linear.
bool every_element_found(const cos::Array& a, const cos::Array& b) {
    // A multimap, because equal elements and unequal ones with the same hash may both occur in
    // `b`. The pointers lead into `b`, which must not change while the map is in use.
    std::unordered_multimap<std::size_t, const cos::Object*> by_hash;
    by_hash.reserve(b.size());
    for (const cos::Object& element : b) by_hash.emplace(object_hash(element), &element);
    for (const cos::Object& element : a) {
        const auto [first, last] = by_hash.equal_range(object_hash(element));
        // The hash only narrows the candidates and values_equal decides, so a collision cannot
        // produce a false match. An equal pair that hashed differently would be missed, which is
        // why object_hash has to follow values_equal.
        if (!std::any_of(first, last, [&](const auto& slot) {
                return cos::values_equal(element, *slot.second);
            })) {
            return false;
        }
    }
    return true;
}

// `b` is the newer array and `a` the signed one. Two arrays made only of references are compared
// as id sets; as soon as either holds a direct element, both go through the element-by-element
// test.
bool arrays_extend(const cos::Array& b, const cos::Array& a) {
    // Counts repeated elements too: [1] does not extend [1 1], although every element of the older
    // array is found in it.
    if (b.size() < a.size()) return false;
    const std::optional<ObjectIdSet> a_ids = reference_set(a);
    const std::optional<ObjectIdSet> b_ids = reference_set(b);
    if (a_ids && b_ids) {
        if (b_ids->size() < a_ids->size()) return false;
        return std::ranges::all_of(*a_ids, [&](const ObjectId& id) { return b_ids->contains(id); });
    }
    // The limit applies only to this route, not to arrays of references. An unchanged longer array
    // inside a dictionary does not get here, since object_extends accepts equal values first.
    if (b.size() > kMaxExtendedArray) return false;
    return every_element_found(a, b);
}

// Gives shared ownership either way: the fetched object, or a clone of a direct value, so the
// result stays valid after `value` is gone.
cos::SharedObject resolved(const cos::Document& document, const cos::Object& value) {
    if (const auto* reference = value.as_ref()) return cos::get_object(document, reference->number);
    return std::make_shared<const cos::Object>(cos::clone_object(value));
}

// Tests only for foreign keys; an empty dictionary passes, and a listed key may be absent.
bool keys_among(const cos::Dictionary& dict, std::initializer_list<std::string_view> keys) {
    return std::ranges::all_of(dict.entries, [&](const cos::DictEntry& entry) {
        return std::ranges::find(keys, entry.key) != keys.end();
    });
}

}  // namespace

Entries entries_without_keys(const Entries& entries, std::initializer_list<std::string_view> keys) {
    return sorted_copies(entries, keys);
}

// A change of SigFlags alone therefore yields no class, and Fields is left to the id comparison in
// classify_acroform_change.
Entries comparable_acroform_entries(const Entries& entries) {
    return sorted_copies(entries, {"SigFlags", "Fields"});
}

// Both lists must be sorted beforehand, or a mere difference in key order reads as a change.
bool entries_equal(const Entries& a, const Entries& b) {
    return a.size() == b.size() &&
           std::ranges::equal(a, b, [](const cos::DictEntry& x, const cos::DictEntry& y) {
               return x.key == y.key && cos::values_equal(x.value, y.value);
           });
}

// None when the root, a catalog dictionary or an AcroForm dictionary is lacking; an AcroForm
// without entries gives an empty list instead. The entries are cloned so that they do not depend
// on the fetched object.
std::optional<Entries> acroform_of_document(const cos::Document& document) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return std::nullopt;
    const cos::SharedObject catalog = cos::get_object(document, root->number);
    const cos::Dictionary* catalog_dict = dictionary_of(*catalog);
    if (!catalog_dict) return std::nullopt;
    const cos::Object* acroform = cos::dict_get(*catalog_dict, "AcroForm");
    if (!acroform) return std::nullopt;
    const cos::SharedObject value = resolved(document, *acroform);
    const cos::Dictionary* dict = dictionary_of(*value);
    if (!dict) return std::nullopt;
    Entries copies;
    copies.reserve(dict->entries.size());
    for (const cos::DictEntry& entry : dict->entries) {
        copies.push_back({entry.key, cos::clone_object(entry.value)});
    }
    return copies;
}

// A null value or one that is not an array gives an empty list. Direct elements are skipped,
// unlike in reference_set, where a single one voids the result.
std::vector<ObjectId> reference_list(const cos::Object* value, const cos::Document& document) {
    if (!value) return {};
    const cos::SharedObject array = resolved(document, *value);
    std::vector<ObjectId> ids;
    if (const auto* elements = array->as_array()) {
        for (const cos::Object& element : *elements) {
            if (const auto* reference = element.as_ref()) ids.push_back(id_of(*reference));
        }
    }
    return ids;
}

// Repeated references collapse into one id, so the set can be smaller than the array. An empty
// array gives an empty set, not none.
std::optional<ObjectIdSet> reference_set(const cos::Array& elements) {
    ObjectIdSet ids;
    ids.reserve(elements.size());
    for (const cos::Object& element : elements) {
        const auto* reference = element.as_ref();
        if (!reference) return std::nullopt;
        ids.insert(*reference);
    }
    return ids;
}

// Depth-first walk with an explicit stack. Direct values are walked but not listed: for /DSS 3 0 R
// holding /VRI << /AB 4 0 R >>, the result is 3 as Dss and 4 as VriEntry, with nothing for the
// direct VRI dictionary. An object reached twice is listed twice, perhaps in different roles.
std::vector<DssObject> dss_object_ids(const cos::Document& document) {
    std::vector<DssObject> found;
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return found;
    const cos::SharedObject catalog = cos::get_object(document, root->number);
    const cos::Dictionary* catalog_dict = dictionary_of(*catalog);
    const cos::Object* dss = catalog_dict ? cos::dict_get(*catalog_dict, "DSS") : nullptr;
    if (!dss) return found;

    // The stack holds objects kept alive by `held`: values inside fetched
    // objects are pointed at, never copied.
    std::vector<cos::SharedObject> held;
    // The first pointer leads into the catalog, which the local `catalog` keeps alive. Growth of
    // `held` moves the shared pointers but not the objects, so pointers on the stack stay valid.
    std::vector<std::pair<const cos::Object*, DssRole>> stack = {{dss, DssRole::Dss}};
    // Each role pushes only roles further down, ending at Stream, so a reference cycle cannot keep
    // the walk going. The limit bounds wide stores; once it is reached, the ids found so far are
    // returned.
    for (std::size_t pops = 0; pops < kMaxDssPops && !stack.empty(); ++pops) {
        auto [value, role] = stack.back();
        stack.pop_back();
        if (const auto* reference = value->as_ref()) {
            found.push_back({*reference, role});
            held.push_back(cos::get_object(document, reference->number));
            // From here on the role is applied to the fetched object, not to the reference that
            // led to it.
            value = held.back().get();
        }
        const auto push = [&](const cos::Object* child, DssRole child_role) {
            if (child) stack.emplace_back(child, child_role);
        };
        const cos::Dictionary* dict = value->as_dict();
        switch (role) {
            case DssRole::Dss:
                if (!dict) break;
                push(cos::dict_get(*dict, "VRI"), DssRole::VriDictionary);
                for (const char* key : {"OCSPs", "Certs", "CRLs"}) {
                    push(cos::dict_get(*dict, key), DssRole::Array);
                }
                break;
            case DssRole::Array:
                if (const auto* elements = value->as_array()) {
                    for (const cos::Object& element : *elements) push(&element, DssRole::Stream);
                }
                break;
            case DssRole::VriDictionary:
                if (!dict) break;
                for (const cos::DictEntry& entry : dict->entries) {
                    push(&entry.value, DssRole::VriEntry);
                }
                break;
            case DssRole::VriEntry:
                if (!dict) break;
                push(cos::dict_get(*dict, "TS"), DssRole::Stream);
                for (const char* key : {"OCSP", "Cert", "CRL"}) {
                    push(cos::dict_get(*dict, key), DssRole::Array);
                }
                break;
            // A leaf: its reference has been recorded above, and nothing inside it is followed.
            case DssRole::Stream:
                break;
        }
    }
    return found;
}

bool dss_object_well_formed(const cos::Document& document, const cos::Object& object,
                            DssRole role) {
    const cos::Dictionary* dict = object.as_dict();
    switch (role) {
        case DssRole::Dss:
            return dict && keys_among(*dict, {"VRI", "OCSPs", "Certs", "CRLs", "Type"});
        case DssRole::Array: {
            const auto* elements = object.as_array();
            // A direct element or a reference to anything but a stream fails the whole array; an
            // empty array passes.
            return elements && std::ranges::all_of(*elements, [&](const cos::Object& element) {
                       const auto* reference = element.as_ref();
                       return reference &&
                              cos::get_object(document, reference->number)->as_stream();
                   });
        }
        case DssRole::Stream:
            // No object in this role passes, whatever it holds.
            return false;
        case DssRole::VriDictionary:
            return dict && std::ranges::all_of(dict->entries, [&](const cos::DictEntry& entry) {
                       return resolved(document, entry.value)->as_dict() != nullptr;
                   });
        case DssRole::VriEntry:
            return dict && keys_among(*dict, {"TS", "TU", "CRL", "Cert", "OCSP", "Type"});
    }
    return false;
}

// `b` is the newer object and `a` the signed one. A dictionary may gain keys but must keep every
// signed key with an equal or extended value; values that are neither two arrays nor two
// dictionaries must be equal.
bool object_extends(const cos::Document& current, const cos::Object& b,
                    const cos::Document& signed_version, const cos::Object& a, unsigned depth) {
    if (a.as_array() && b.as_array()) return arrays_extend(*b.as_array(), *a.as_array());
    const cos::Dictionary* a_dict = a.as_dict();
    const cos::Dictionary* b_dict = b.as_dict();
    if (!a_dict || !b_dict) return cos::values_equal(a, b);
    if (b_dict->empty()) return a_dict->empty();
    for (const cos::DictEntry& entry : a_dict->entries) {
        const cos::Object* counterpart = cos::dict_get(*b_dict, entry.key);
        if (!counterpart) return false;
        if (cos::values_equal(entry.value, *counterpart)) continue;
        // Starting at depth 0, levels 0 to 3 may descend. At depth 4 arrays and plain values are
        // still compared, but a dictionary entry that differs there fails.
        if (depth > kMaxExtendsDepth) return false;
        // Each side is resolved in its own document, since the same number may hold different
        // objects in the two. The temporaries live until the call returns.
        if (!object_extends(current, *resolved(current, *counterpart), signed_version,
                            *resolved(signed_version, entry.value), depth + 1)) {
            return false;
        }
    }
    return true;
}

Classes classify_acroform_change(const cos::Document& current, const cos::Document& signed_version,
                                 const Entries& current_entries,
                                 const std::optional<Entries>& signed_entries) {
    // With no entries passed in and no form in the signed version, the signed list is empty, so
    // each reference now in Fields counts as gained.
    const Entries signed_list =
        signed_entries ? *signed_entries : acroform_of_document(signed_version).value_or(Entries{});
    Classes classes;
    if (!entries_equal(comparable_acroform_entries(current_entries),
                       comparable_acroform_entries(signed_list))) {
        classes.push_back("form fill");
    }
    const auto fields_of = [](const Entries& entries) -> const cos::Object* {
        for (const cos::DictEntry& entry : entries) {
            if (entry.key == "Fields") return &entry.value;
        }
        return nullptr;
    };
    for (std::string_view change :
         list_changes(reference_list(fields_of(current_entries), current),
                      reference_list(fields_of(signed_list), signed_version), current,
                      new_field_class, "other changes")) {
        classes.push_back(change);
    }
    return classes;
}

// Order alone changes nothing. With `then` 11, 12 and `now` 12, 21 the result is the class of 21
// followed by `lost`. An id gained twice in `now` gives its class twice. The result holds views,
// so the names must outlive it.
Classes list_changes(std::span<const ObjectId> now, std::span<const ObjectId> then,
                     const cos::Document& current,
                     std::string_view (*gained)(const cos::Document&, const ObjectId&),
                     std::string_view lost) {
    const ObjectIdSet before(then.begin(), then.end());
    const ObjectIdSet after(now.begin(), now.end());
    Classes classes;
    for (const ObjectId& id : now) {
        if (!before.contains(id)) classes.push_back(gained(current, id));
    }
    if (std::ranges::any_of(then, [&](const ObjectId& id) { return !after.contains(id); })) {
        classes.push_back(lost);
    }
    return classes;
}

}  // namespace ts::sign
