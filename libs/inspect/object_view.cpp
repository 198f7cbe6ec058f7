/*
 * Reads PDF objects held in two forms, a MuPDF object or an object layer value, through the one
 * ObjectView. The view_of functions fix the kind when a view is made; the readers test that kind
 * first, then branch on `value`, reading it directly when set and calling MuPDF on `raw`
 * otherwise. Arrays and dictionaries hand out views of the same form as their container. Views own
 * nothing and take no reference counts, so the objects behind them must outlive them. Only
 * indirect_target steps from a reference to its object.
 */
#include "inspect/object_view.hpp"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <algorithm>
#include <iterator>
#include <string>

#include "cos/object.hpp"
#include "inspect/short_bytes.hpp"
#include "render/known_names.hpp"

namespace ts::inspect {

std::string_view kind_name(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Null:
            return "Null";
        case ObjectKind::Boolean:
            return "Boolean";
        case ObjectKind::Integer:
            return "Integer";
        case ObjectKind::Real:
            return "Real";
        case ObjectKind::Name:
            return "Name";
        case ObjectKind::String:
            return "String";
        case ObjectKind::Array:
            return "Array";
        case ObjectKind::Dictionary:
            return "Dictionary";
        case ObjectKind::Stream:
            return "Stream";
        case ObjectKind::Reference:
            return "Reference";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a kind is added without a name.
    return "Null";
}

ObjectView view_of(fz_context* ctx, pdf_obj* obj) {
    if (!obj) return {};
    // The indirect test comes first: MuPDF's other kind tests follow references.
    if (pdf_is_indirect(ctx, obj)) {
        // MuPDF loads the target to read its stream flag; a target that
        // cannot be loaded is no stream (it catches that failure itself).
        const bool stream = pdf_get_indirect_document(ctx, obj) && pdf_is_stream(ctx, obj);
        // A reference that belongs to no document has nothing to load: the test above stops at its
        // first half and the kind is Reference.
        return {obj, stream ? ObjectKind::Stream : ObjectKind::Reference};
    }
    if (pdf_is_bool(ctx, obj)) return {obj, ObjectKind::Boolean};
    if (pdf_is_int(ctx, obj)) return {obj, ObjectKind::Integer};
    if (pdf_is_real(ctx, obj)) return {obj, ObjectKind::Real};
    if (pdf_is_name(ctx, obj)) return {obj, ObjectKind::Name};
    if (pdf_is_string(ctx, obj)) return {obj, ObjectKind::String};
    if (pdf_is_array(ctx, obj)) return {obj, ObjectKind::Array};
    if (pdf_is_dict(ctx, obj)) return {obj, ObjectKind::Dictionary};
    // MuPDF's null object passes none of the tests. The view keeps its pointer but reads as Null.
    return {obj, ObjectKind::Null};
}

namespace {

// The inspector's kind of each object layer kind, in the layer's order. A
// stream is never read in place (see the header): it shows as Null.
constexpr ObjectKind kInPlaceKinds[] = {
    ObjectKind::Null,   ObjectKind::Boolean,  ObjectKind::Integer, ObjectKind::Real,
    ObjectKind::String, ObjectKind::Name,     ObjectKind::Array,   ObjectKind::Dictionary,
    ObjectKind::Null,   ObjectKind::Reference};
// The table is indexed by the layer's kind number, so a kind added or moved there would give wrong
// kinds without an error at run time. A plain cast would not do: String is 4 and Name 5 in the
// layer, while here Name comes before String.
static_assert(std::size(kInPlaceKinds) ==
                  static_cast<std::size_t>(cos::ObjectKind::Reference) + 1 &&
              static_cast<int>(cos::ObjectKind::Null) == 0 &&
              static_cast<int>(cos::ObjectKind::Boolean) == 1 &&
              static_cast<int>(cos::ObjectKind::Integer) == 2 &&
              static_cast<int>(cos::ObjectKind::Real) == 3 &&
              static_cast<int>(cos::ObjectKind::String) == 4 &&
              static_cast<int>(cos::ObjectKind::Name) == 5 &&
              static_cast<int>(cos::ObjectKind::Array) == 6 &&
              static_cast<int>(cos::ObjectKind::Dictionary) == 7 &&
              static_cast<int>(cos::ObjectKind::Stream) == 8);

// Every reader below meets this once per value: a table look-up, not a call.
ObjectView in_place_view(const cos::Object& value) {
    // A null `raw` with `value` set is what sends the readers down their in-place branch. The
    // address is kept, so the object must stay where it is while the view is in use.
    return {nullptr, kInPlaceKinds[static_cast<std::size_t>(value.kind())], &value};
}

}  // namespace

ObjectView view_of(const cos::Object& value) { return in_place_view(value); }

// No reference is followed: an unresolved reference has an identity of its own, not that of the
// object it points to.
const void* identity(const ObjectView& object) {
    if (object.value) return object.value;
    return object.raw;
}

bool bool_value(fz_context* ctx, const ObjectView& object) {
    // This test also guards the dereference below: an in-place view took its kind from the value
    // itself, so as_bool has a boolean to give. The readers that follow rely on the same rule.
    if (object.kind != ObjectKind::Boolean) return false;
    if (object.value) return *object.value->as_bool();
    return pdf_to_bool(ctx, object.raw);
}

std::int64_t integer_value(fz_context* ctx, const ObjectView& object) {
    if (object.kind != ObjectKind::Integer) return 0;
    if (object.value) return *object.value->as_int();
    return pdf_to_int64(ctx, object.raw);
}

float real_value(fz_context* ctx, const ObjectView& object) {
    // Integers beyond 2^24 may round: 16777217 becomes 16777216. integer_value keeps them exact.
    if (object.kind == ObjectKind::Integer) return static_cast<float>(integer_value(ctx, object));
    if (object.kind != ObjectKind::Real) return 0.0f;
    // A value read in place lies within the float range (the source
    // converts any other), so the cast rounds as the conversion does.
    if (object.value) return static_cast<float>(*object.value->as_real());
    return pdf_to_real(ctx, object.raw);
}

std::string_view name_bytes(fz_context* ctx, const ObjectView& object) {
    if (object.kind != ObjectKind::Name) return {};
    if (object.value) return object.value->as_name()->bytes;
    return pdf_to_name(ctx, object.raw);
}

std::string_view string_bytes(fz_context* ctx, const ObjectView& object) {
    if (object.kind != ObjectKind::String) return {};
    if (object.value) return object.value->as_string()->bytes;
    // Strings may hold zero bytes, so the length comes from MuPDF and not from a search for a
    // terminator.
    return {pdf_to_str_buf(ctx, object.raw), pdf_to_str_len(ctx, object.raw)};
}

ObjectId reference_id(fz_context* ctx, const ObjectView& object) {
    // A Stream qualifies because view_of gives that kind to indirect objects only, so its id can
    // be read without resolving it.
    if (object.kind != ObjectKind::Reference && object.kind != ObjectKind::Stream) return {};
    if (object.value) {
        const cos::Reference ref = *object.value->as_ref();
        return {ref.number, ref.generation};
    }
    return {static_cast<std::uint32_t>(pdf_to_num(ctx, object.raw)),
            static_cast<std::uint16_t>(pdf_to_gen(ctx, object.raw))};
}

ObjectView indirect_target(fz_context* ctx, const ObjectView& object) {
    if (object.kind != ObjectKind::Reference && object.kind != ObjectKind::Stream) return object;
    // A reference read in place belongs to no document, as a converted one.
    if (object.value) return {};
    // MuPDF catches a failed load itself and gives null.
    return view_of(ctx, pdf_resolve_indirect(ctx, object.raw));
}

std::size_t array_length(fz_context* ctx, const ObjectView& array) {
    if (array.kind != ObjectKind::Array) return 0;
    if (array.value) return array.value->as_array()->size();
    return static_cast<std::size_t>(pdf_array_len(ctx, array.raw));
}

ObjectView array_element(fz_context* ctx, const ObjectView& array, std::size_t index) {
    if (array.kind != ObjectKind::Array) return {};
    if (array.value) {
        const cos::Array& elements = *array.value->as_array();
        // An index past the end gives the same Null kind as a null element, so callers who must
        // tell them apart compare with array_length.
        if (index >= elements.size()) return {};
        return in_place_view(elements[index]);
    }
    // Compared before the cast to int: an index of 4294967296 would otherwise be cut to 0 and give
    // the first element.
    if (index >= static_cast<std::size_t>(pdf_array_len(ctx, array.raw))) return {};
    return view_of(ctx, pdf_array_get(ctx, array.raw, static_cast<int>(index)));
}

bool array_elements(fz_context* ctx, const ObjectView& array, std::span<ObjectView> out) {
    // With an empty `out`, a value that is no array passes the length test as 0 == 0; the call
    // after it still refuses it by kind.
    return array_length(ctx, array) == out.size() && array_elements(ctx, array, 0, out);
}

bool array_elements(fz_context* ctx, const ObjectView& array, std::size_t first,
                    std::span<ObjectView> out) {
    const std::size_t length = array_length(ctx, array);
    // `first` is checked before the subtraction, which would wrap for first 6 in an array of 5.
    // From index 3 of those 5, a request for 2 passes and one for 3 fails; an empty request at
    // index 5 succeeds. All tests precede the first write, which keeps `out` untouched on failure
    // and lets the loops below index without checks.
    if (array.kind != ObjectKind::Array || first > length || length - first < out.size())
        return false;
    if (array.value) {
        const cos::Array& elements = *array.value->as_array();
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = in_place_view(elements[first + i]);
        return true;
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = view_of(ctx, pdf_array_get(ctx, array.raw, static_cast<int>(first + i)));
    return true;
}

namespace {

// Out of line, so that the look-ups in place, by far the most, do not pay
// this path's register saves.
[[gnu::noinline]] std::optional<ObjectView> mupdf_entry(fz_context* ctx, pdf_obj* dict,
                                                        std::string_view key) {
    // A key with a ready name object is looked up by that object and needs no terminated copy.
    if (pdf_obj* name = render::known_pdf_name(key)) {
        pdf_obj* value = pdf_dict_get(ctx, dict, name);
        if (!value) return std::nullopt;
        return view_of(ctx, value);
    }
    // MuPDF compares other keys as C strings.
    if (has_zero_byte(key)) return std::nullopt;
    // `key` need not end in a zero byte, so a copy supplies one. The test above is what keeps a
    // key of "Odd", a zero byte and "Key" from finding an entry /Odd.
    const std::string terminated(key);
    pdf_obj* value = pdf_dict_gets(ctx, dict, terminated.c_str());
    if (!value) return std::nullopt;
    return view_of(ctx, value);
}

}  // namespace

std::optional<ObjectView> dict_get(fz_context* ctx, const ObjectView& dict, std::string_view key) {
    if (dict.kind != ObjectKind::Dictionary) return std::nullopt;
    if (!dict.value) return mupdf_entry(ctx, dict.raw, key);
    // A dictionary read in place has unique keys without zero bytes.
    for (const cos::DictEntry& entry : dict.value->as_dict()->entries) {
        // A plain scan in stored order; it can stop at the first match because keys do not repeat.
        if (same_bytes(entry.key, key)) return in_place_view(entry.value);
    }
    return std::nullopt;
}

void dict_get_each(fz_context* ctx, ObjectView dict, const EntryKeys& keys,
                   std::span<std::optional<ObjectView>> found) {
    // Cleared before the kind test, so no slot keeps an earlier result when `dict` is no
    // dictionary or lacks the key.
    std::fill(found.begin(), found.end(), std::nullopt);
    if (dict.kind != ObjectKind::Dictionary) return;
    if (!dict.value) {
        // Through MuPDF there is no single pass: each key costs its own look-up.
        for (std::size_t k = 0; k < keys.size(); ++k)
            found[k] = mupdf_entry(ctx, dict.raw, keys[k]);
        return;
    }
    // Keys are unique in place: no slot is filled twice.
    for (const cos::DictEntry& entry : dict.value->as_dict()->entries) {
        // Keys of 15 bytes and more share one chain, so the bytes must still be compared. With
        // keys of 15 and 17 bytes asked for, an entry key of 16 bytes meets both and fills neither
        // slot.
        for (std::uint8_t k = keys.first_of_length(entry.key.size()); k != EntryKeys::kNone;
             k = keys.next(k)) {
            // The walk goes on after a match, because the same key may be asked for twice: with
            // "A" at 0 and 3, one entry fills both slots.
            if (same_bytes(entry.key, keys[k])) found[k] = in_place_view(entry.value);
        }
    }
}

std::size_t dict_length(fz_context* ctx, const ObjectView& dict) {
    if (dict.kind != ObjectKind::Dictionary) return 0;
    if (dict.value) return dict.value->as_dict()->entries.size();
    return static_cast<std::size_t>(pdf_dict_len(ctx, dict.raw));
}

std::string_view dict_key(fz_context* ctx, const ObjectView& dict, std::size_t index) {
    // Covers other kinds too, as their length is 0, so the reads below have a dictionary and a
    // valid index. dict_value takes the same index for the value that goes with this key.
    if (index >= dict_length(ctx, dict)) return {};
    if (dict.value) return dict.value->as_dict()->entries[index].key;
    return pdf_to_name(ctx, pdf_dict_get_key(ctx, dict.raw, static_cast<int>(index)));
}

ObjectView dict_value(fz_context* ctx, const ObjectView& dict, std::size_t index) {
    // Null here can mean an index past the end as well as a null value; walk up to dict_length to
    // avoid the doubt. A reference is given as it is, not followed.
    if (index >= dict_length(ctx, dict)) return {};
    if (dict.value) return in_place_view(dict.value->as_dict()->entries[index].value);
    return view_of(ctx, pdf_dict_get_val(ctx, dict.raw, static_cast<int>(index)));
}

}  // namespace ts::inspect
