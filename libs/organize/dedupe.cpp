/*
 * Finds resource objects with equal content and folds replaceable duplicates into a survivor.
 * merge_duplicate_resources lists the objects, keeps the resource-like ones and runs passes that
 * group them by merge_hash and confirm each match with objects_equivalent, recording replaced
 * references in a map. Both functions read values through see and that map, so a merge in one pass
 * can make the objects that refer to the merged ones equal in the next. The document is changed
 * after the last pass: surviving candidates are rewritten, then the replaced objects are marked
 * deleted.
 */
#include "organize/dedupe.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "organize/deleted_objects.hpp"
#include "organize/dictionary_like.hpp"

namespace ts::organize {
namespace {

// A pass may settle just one level of nested references, so this bounds the depth that gets
// merged. Duplicates above that depth simply stay separate.
constexpr int kMaxPasses = 16;
// An untyped object such as << /LW 2 >> counts as a resource when a /Resources dictionary names it
// under one of these.
constexpr std::array<std::string_view, 6> kResourceCategories = {
    "ExtGState", "ColorSpace", "Pattern", "Shading", "XObject", "Font"};

// A survivor of one pass can itself be replaced in a later one: with 12 -> 11 and then 11 -> 10,
// 12 resolves to 10. A reference that was not replaced comes back as it is.
cos::Reference chain_end(cos::Reference reference, const ReplacementMap& replacements) {
    // Entries never map to themselves and are only added for references
    // not yet replaced, so every chain ends.
    for (auto at = replacements.find(reference); at != replacements.end();
         at = replacements.find(reference)) {
        reference = at->second;
    }
    return reference;
}

// Null and the container kinds are left out, so see never looks through a reference to an array,
// dictionary or stream. Hashing and comparing therefore descend through direct nesting alone and
// end even when objects refer to each other in a cycle.
bool is_scalar(const cos::Object& object) {
    switch (object.kind()) {
        case cos::ObjectKind::Boolean:
        case cos::ObjectKind::Integer:
        case cos::ObjectKind::Real:
        case cos::ObjectKind::String:
        case cos::ObjectKind::Name:
            return true;
        default:
            return false;
    }
}

// A value as the identity rule sees it: a reference to a scalar stands for
// the scalar; any other reference stays a reference to the end of its chain.
struct Seen {
    // Keeps a scalar fetched through a reference alive while value points to it.
    cos::SharedObject held;
    // Null exactly when reference is set; otherwise points to held or to the object given to see,
    // which must outlive this.
    const cos::Object* value = nullptr;
    std::optional<cos::Reference> reference;
};

Seen see(const cos::Object& object, const cos::Document& document,
         const ReplacementMap& replacements) {
    Seen seen;
    const cos::Reference* reference = object.as_ref();
    if (!reference) {
        seen.value = &object;
        return seen;
    }
    const cos::Reference end = chain_end(*reference, replacements);
    seen.held = cos::get_object(document, end.number);
    if (is_scalar(*seen.held)) {
        seen.value = seen.held.get();
    } else {
        seen.reference = end;
    }
    return seen;
}

bool dictionaries_equivalent(const cos::Dictionary& a, const cos::Dictionary& b,
                             const cos::Document& document, const ReplacementMap& replacements) {
    // With equal sizes and unique keys, finding each key of a in b is enough; b needs no second
    // walk.
    if (a.size() != b.size()) return false;
    for (const cos::DictEntry& entry : a.entries) {
        const cos::Object* other = cos::dict_get(b, entry.key);
        if (!other || !objects_equivalent(entry.value, *other, document, replacements))
            return false;
    }
    return true;
}

// Compares the encoded bytes without decoding them, so equal content under different filters stays
// apart. Two streams over the same range of one buffer need no look at the bytes.
bool same_raw_bytes(const cos::Stream& a, const cos::Stream& b) {
    if (a.data == b.data && a.start == b.start && a.end == b.end) return true;
    const auto x = a.raw_bytes();
    const auto y = b.raw_bytes();
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

// 64-bit FNV-1a. A collision costs an extra comparison, not a wrong merge, because
// objects_equivalent confirms each match.
class Hasher {
  public:
    void byte(std::uint8_t value) {
        state_ ^= value;
        state_ *= 0x100000001b3ULL;
    }
    void bytes(const void* data, std::size_t size) {
        const auto* at = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) byte(at[i]);
    }
    // Takes the value's bytes as they lie in memory, so its width enters the hash; sizes are
    // therefore fixed to 64 bits by the callers.
    template <class T>
    void number(T value) {
        bytes(&value, sizeof value);
    }
    // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" feed different bytes.
    void text(std::string_view value) {
        number<std::uint64_t>(value.size());
        bytes(value.data(), value.size());
    }
    std::uint64_t value() const { return state_; }

  private:
    std::uint64_t state_ = 0xcbf29ce484222325ULL;
};

void hash_into(Hasher& hasher, const cos::Object& object, const cos::Document& document,
               const ReplacementMap& replacements);

void hash_dictionary(Hasher& hasher, const cos::Dictionary& dict, const cos::Document& document,
                     const ReplacementMap& replacements) {
    hasher.byte(7);
    hasher.number<std::uint64_t>(dict.size());
    // Summed so that the order of entries does not matter.
    std::uint64_t sum = 0;
    for (const cos::DictEntry& entry : dict.entries) {
        // A fresh hasher per entry ties each key to its own value; unsigned overflow in the sum
        // just wraps.
        Hasher one;
        one.text(entry.key);
        hash_into(one, entry.value, document, replacements);
        sum += one.value();
    }
    hasher.number(sum);
}

// Each kind feeds its own tag byte before its content, which keeps integer 1 apart from real 1.0.
// Nothing fed here may tell apart what objects_equivalent treats as equal, or duplicates would
// land in different buckets and be missed.
void hash_into(Hasher& hasher, const cos::Object& object, const cos::Document& document,
               const ReplacementMap& replacements) {
    const Seen seen = see(object, document, replacements);
    if (seen.reference) {
        hasher.byte(9);
        hasher.number(seen.reference->number);
        hasher.number(seen.reference->generation);
        return;
    }
    const cos::Object& value = *seen.value;
    switch (value.kind()) {
        case cos::ObjectKind::Null:
            hasher.byte(0);
            return;
        case cos::ObjectKind::Boolean:
            hasher.byte(1);
            hasher.byte(*value.as_bool() ? 1 : 0);
            return;
        case cos::ObjectKind::Integer:
            hasher.byte(2);
            hasher.number(*value.as_int());
            return;
        case cos::ObjectKind::Real:
            hasher.byte(3);
            // Bit patterns, as in objects_equivalent: 0.0 and -0.0 are different values here.
            hasher.number(std::bit_cast<std::uint64_t>(*value.as_real()));
            return;
        case cos::ObjectKind::String:
            hasher.byte(4);
            hasher.text(value.as_string()->bytes);
            return;
        case cos::ObjectKind::Name:
            hasher.byte(5);
            hasher.text(value.as_name()->bytes);
            return;
        case cos::ObjectKind::Array:
            hasher.byte(6);
            hasher.number<std::uint64_t>(value.as_array()->size());
            for (const cos::Object& element : *value.as_array()) {
                hash_into(hasher, element, document, replacements);
            }
            return;
        case cos::ObjectKind::Dictionary:
            hash_dictionary(hasher, *value.as_dict(), document, replacements);
            return;
        case cos::ObjectKind::Stream: {
            hasher.byte(8);
            hash_dictionary(hasher, value.as_stream()->dict, document, replacements);
            const auto raw = value.as_stream()->raw_bytes();
            hasher.number<std::uint64_t>(raw.size());
            hasher.bytes(raw.data(), raw.size());
            return;
        }
        case cos::ObjectKind::Reference:
            return;  // handled above
    }
}

void collect_in_value(const cos::Document& document, const cos::Object& value,
                      ReferenceSet& references);

// Outside /Resources the walk goes through direct values. Below it, only entries of the listed
// categories are taken, and just those that are references.
void collect_in_dictionary(const cos::Document& document, const cos::Dictionary& dict,
                           ReferenceSet& references) {
    for (const cos::DictEntry& entry : dict.entries) {
        if (entry.key != "Resources") {
            collect_in_value(document, entry.value, references);
            continue;
        }
        // An indirect /Resources dictionary is itself collected, so that equal ones can merge too.
        if (const cos::Reference* reference = entry.value.as_ref()) references.insert(*reference);
        const cos::SharedObject resources = cos::resolve_object(document, entry.value);
        const cos::Dictionary* categories = dictionary_of(*resources);
        if (!categories) continue;
        for (std::string_view category : kResourceCategories) {
            const cos::Object* named = cos::dict_get(*categories, category);
            if (!named) continue;
            const cos::SharedObject resolved = cos::resolve_object(document, *named);
            const cos::Dictionary* names = dictionary_of(*resolved);
            if (!names) continue;
            for (const cos::DictEntry& name : names->entries) {
                if (const cos::Reference* reference = name.value.as_ref())
                    references.insert(*reference);
            }
        }
    }
}

void collect_in_value(const cos::Document& document, const cos::Object& value,
                      ReferenceSet& references) {
    if (const cos::Array* array = value.as_array()) {
        for (const cos::Object& element : *array) collect_in_value(document, element, references);
    } else if (const cos::Dictionary* dict = value.as_dict()) {
        collect_in_dictionary(document, *dict, references);
    }
}

// Looks at the direct /Type name alone: a missing /Type, or one held by reference, gives false.
bool first_type_among(const cos::Dictionary& dict, std::initializer_list<std::string_view> types) {
    const cos::Object* type = cos::dict_get(dict, "Type");
    const cos::Name* name = type ? type->as_name() : nullptr;
    return name && std::find(types.begin(), types.end(), name->bytes) != types.end();
}

// Decides what may merge at all. Pages, the catalog and plain arrays stay separate however equal
// they are, unless a /Resources dictionary names them.
bool resource_like(const cos::Object& object, cos::Reference reference,
                   const ReferenceSet& named_as_resources) {
    if (object.is_null()) return false;
    if (const cos::Stream* stream = object.as_stream()) {
        if (!first_type_among(stream->dict, {"ObjStm", "XRef"})) return true;
    } else if (const cos::Dictionary* dict = object.as_dict()) {
        if (first_type_among(*dict, {"Font", "CMap", "Pattern", "Encoding", "Halftone", "ExtGState",
                                     "FontDescriptor"}) ||
            cos::dict_get(*dict, "ShadingType") || cos::dict_get(*dict, "FunctionType")) {
            return true;
        }
    } else if (const cos::Array* array = object.as_array()) {
        static constexpr std::array<std::string_view, 8> kColourSpaces = {
            "Lab", "CalRGB", "CalGray", "Indexed", "DeviceN", "Pattern", "ICCBased", "Separation"};
        // The family name must come first and be direct: [/ICCBased 30 0 R] passes, [500 600] does
        // not.
        const cos::Name* first = array->empty() ? nullptr : array->front().as_name();
        if (first && std::find(kColourSpaces.begin(), kColourSpaces.end(), first->bytes) !=
                         kColourSpaces.end()) {
            return true;
        }
    }
    return named_as_resources.contains(reference);
}

// The object is fetched once and serves all passes, which works because the document is not
// changed until they are over.
struct Entry {
    cos::Reference reference;
    cos::SharedObject object;
};

}  // namespace

bool objects_equivalent(const cos::Object& a, const cos::Object& b, const cos::Document& document,
                        const ReplacementMap& replacements) {
    const Seen x = see(a, document, replacements);
    const Seen y = see(b, document, replacements);
    // A reference left by see equals nothing but a reference to the same chain end. Two fonts
    // whose /Widths point at separate equal arrays differ unless those arrays have been merged.
    if (x.reference || y.reference)
        return x.reference && y.reference && *x.reference == *y.reference;
    const cos::Object& u = *x.value;
    const cos::Object& v = *y.value;
    if (u.kind() != v.kind()) return false;
    switch (u.kind()) {
        case cos::ObjectKind::Null:
            return true;
        case cos::ObjectKind::Boolean:
            return *u.as_bool() == *v.as_bool();
        case cos::ObjectKind::Integer:
            return *u.as_int() == *v.as_int();
        case cos::ObjectKind::Real:
            return std::bit_cast<std::uint64_t>(*u.as_real()) ==
                   std::bit_cast<std::uint64_t>(*v.as_real());
        case cos::ObjectKind::String:
            return u.as_string()->bytes == v.as_string()->bytes;
        case cos::ObjectKind::Name:
            return u.as_name()->bytes == v.as_name()->bytes;
        case cos::ObjectKind::Array: {
            const cos::Array& p = *u.as_array();
            const cos::Array& q = *v.as_array();
            if (p.size() != q.size()) return false;
            for (std::size_t i = 0; i < p.size(); ++i) {
                if (!objects_equivalent(p[i], q[i], document, replacements)) return false;
            }
            return true;
        }
        case cos::ObjectKind::Dictionary:
            return dictionaries_equivalent(*u.as_dict(), *v.as_dict(), document, replacements);
        case cos::ObjectKind::Stream:
            return same_raw_bytes(*u.as_stream(), *v.as_stream()) &&
                   dictionaries_equivalent(u.as_stream()->dict, v.as_stream()->dict, document,
                                           replacements);
        case cos::ObjectKind::Reference:
            return false;  // handled above
    }
    return false;
}

// The result depends on the map as it stands: once 13 -> 12 is added, an object that refers to 13
// hashes differently than before.
std::uint64_t merge_hash(const cos::Object& object, const cos::Document& document,
                         const ReplacementMap& replacements) {
    Hasher hasher;
    hash_into(hasher, object, document, replacements);
    return hasher.value();
}

void collect_resource_references(const cos::Document& document, const cos::Object& object,
                                 ReferenceSet& references) {
    if (const cos::Dictionary* dict = dictionary_of(object)) {
        collect_in_dictionary(document, *dict, references);
    }
}

bool refers_to_merged(const cos::Object& object, const ReplacementMap& replacements) {
    if (const cos::Reference* reference = object.as_ref()) return replacements.contains(*reference);
    if (const cos::Array* array = object.as_array()) {
        return std::any_of(array->begin(), array->end(), [&](const cos::Object& element) {
            return refers_to_merged(element, replacements);
        });
    }
    if (const cos::Dictionary* dict = dictionary_of(object)) {
        return std::any_of(dict->entries.begin(), dict->entries.end(),
                           [&](const cos::DictEntry& entry) {
                               return refers_to_merged(entry.value, replacements);
                           });
    }
    return false;
}

// Builds a full copy in which each reference is taken to the end of its chain; one that was not
// replaced stays as it is.
cos::Object rewrite_merged_references(const cos::Object& object,
                                      const ReplacementMap& replacements) {
    if (const cos::Reference* reference = object.as_ref()) {
        return cos::Object(chain_end(*reference, replacements));
    }
    if (const cos::Array* array = object.as_array()) {
        cos::Array copy;
        copy.reserve(array->size());
        for (const cos::Object& element : *array) {
            copy.push_back(rewrite_merged_references(element, replacements));
        }
        return cos::Object(std::move(copy));
    }
    const auto rewrite_dict = [&](const cos::Dictionary& dict) {
        cos::Dictionary copy;
        for (const cos::DictEntry& entry : dict.entries) {
            cos::dict_set(copy, entry.key, rewrite_merged_references(entry.value, replacements));
        }
        return copy;
    };
    if (const cos::Dictionary* dict = object.as_dict()) return cos::Object(rewrite_dict(*dict));
    if (const cos::Stream* stream = object.as_stream()) {
        cos::Stream copy = *stream;
        copy.dict = rewrite_dict(stream->dict);
        return cos::Object(std::move(copy));
    }
    return cos::clone_object(object);
}

std::uint64_t merge_duplicate_resources(cos::Document& document,
                                        std::span<const cos::Reference> candidates,
                                        bool compare_with_rest) {
    const ReferenceSet replaceable(candidates.begin(), candidates.end());
    std::vector<Entry> list;
    if (compare_with_rest) {
        for (const std::uint32_t number : cos::object_numbers(document)) {
            const cos::Reference reference{number, cos::object_generation(document, number)};
            // Candidates are added below; one listed here as well would be compared with itself.
            if (replaceable.contains(reference)) continue;
            list.push_back({reference, cos::get_object(document, number)});
        }
    }
    // The other objects are already in the list, ahead of the candidates, so they win whatever
    // their numbers are. Sorting makes the survivor among equal candidates independent of the
    // caller's order.
    std::vector<cos::Reference> sorted(candidates.begin(), candidates.end());
    std::sort(sorted.begin(), sorted.end());
    for (const cos::Reference reference : sorted) {
        list.push_back({reference, cos::get_object(document, reference.number)});
    }

    // Names are gathered from all entries before the filter runs, because the pages that hold
    // /Resources are dropped by it.
    ReferenceSet named_as_resources;
    for (const Entry& entry : list)
        collect_resource_references(document, *entry.object, named_as_resources);
    std::erase_if(list, [&](const Entry& entry) {
        return !resource_like(*entry.object, entry.reference, named_as_resources);
    });

    ReplacementMap replacements;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        // Rebuilt for each pass, as hashes change with the map. An object hashed before its child
        // is merged misses its match now and finds it in the next pass: with fonts 10 and 11,
        // descriptors 12 and 13 and font files 14 and 15, the files merge first, then the
        // descriptors, then the fonts.
        std::unordered_map<std::uint64_t, std::vector<std::size_t>> buckets;
        std::uint64_t replaced = 0;
        for (std::size_t at = 0; at < list.size(); ++at) {
            const Entry& entry = list[at];
            if (replacements.contains(entry.reference)) continue;
            std::vector<std::size_t>& bucket =
                buckets[merge_hash(*entry.object, document, replacements)];
            bool merged = false;
            // Bucket members come earlier in the list and are not replaced themselves, so mappings
            // lead towards the front of the list.
            for (const std::size_t member : bucket) {
                if (!objects_equivalent(*entry.object, *list[member].object, document,
                                        replacements)) {
                    continue;
                }
                // An entry that is not a candidate stays even when it has an equal; it joins the
                // bucket behind the first one, which later candidates reach first.
                if (replaceable.contains(entry.reference)) {
                    replacements.emplace(entry.reference, list[member].reference);
                    ++replaced;
                    merged = true;
                }
                break;
            }
            if (!merged) bucket.push_back(at);
        }
        if (replaced == 0) break;
    }
    if (replacements.empty()) return 0;

    // Only candidates are rewritten, so this relies on no other object referring to a replaced
    // one.
    for (const cos::Reference reference : sorted) {
        if (replacements.contains(reference)) continue;
        const cos::SharedObject object = cos::get_object(document, reference.number);
        if (!refers_to_merged(*object, replacements)) continue;
        // Number and generation stay, which keeps references to this object valid.
        cos::set_object(document, reference.number, reference.generation,
                        rewrite_merged_references(*object, replacements));
    }
    // Deleting comes last, once the surviving candidates no longer refer to these objects.
    for (const auto& [replaced, survivor] : replacements) mark_object_deleted(document, replaced);
    return replacements.size();
}

}  // namespace ts::organize
