/*
 * Reads, changes and compares PDF values held in memory, and words their errors. Lookups take the
 * first equal key in a linear search, and the typed getters add a kind check, giving an empty
 * result both for an absent key and for a value of an unsuitable kind. References are not
 * followed: an indirect value counts as a Reference, not as what it points to. Comparison recurses
 * through containers down to plain values.
 */
#include "cos/object.hpp"

#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace ts::cos {

std::string Reference::text() const { return fmt::format("{} {} R", number, generation); }

std::span<const std::uint8_t> Stream::raw_bytes() const {
    // With start <= end <= size the subtraction below cannot wrap and the span stays inside the
    // buffer.
    if (!data || start > end || end > data->size()) return {};
    return std::span<const std::uint8_t>(data->data() + start, end - start);
}

std::optional<double> Object::as_number() const {
    if (const auto* i = as_int()) return static_cast<double>(*i);
    if (const auto* r = as_real()) return *r;
    return std::nullopt;
}

bool Object::is_name(std::string_view bytes) const {
    const auto* n = as_name();
    return n && n->bytes == bytes;
}

std::string PdfError::message() const {
    switch (kind) {
        case Kind::NotPdf:
            return "not a PDF file (no %PDF- header)";
        case Kind::Syntax:
            return fmt::format("syntax error at byte {}: {}", offset, detail);
        case Kind::MissingObject:
            return fmt::format("object {} is missing", number);
        case Kind::NotDictionary:
            return fmt::format("object {} is not a dictionary", reference.text());
        case Kind::Decode:
            return fmt::format("stream data could not be decoded: {}", detail);
        case Kind::PasswordRequired:
            return "the document is protected by a password";
        case Kind::WrongPassword:
            return "the password is incorrect";
        case Kind::UnsupportedSecurity:
            return fmt::format("unsupported security: {}", detail);
        case Kind::LockPoisoned:
            return "internal lock poisoned";
        case Kind::ReadOnly:
            return "this document was opened read-only with a decode limit and cannot be saved";
    }
    // Reached only if kind holds a value that is none of the enumerators.
    return {};
}

std::string pdf_error_text(const PdfError& error) { return error.message(); }

namespace {

// One search for both cases: a const Dictionary yields a pointer to a const entry, a mutable one a
// pointer to write through. The front() call sits in decltype and never runs, so an empty
// dictionary just gives null.
template <class Dict>
auto find_entry(Dict& dict, std::string_view key) -> decltype(&dict.entries.front()) {
    for (auto& entry : dict.entries) {
        if (keys_equal(entry.key, key)) return &entry;
    }
    return nullptr;
}

}  // namespace

// The pointer goes into the entries vector, so adding or removing an entry can leave it dangling.
const Object* dict_get(const Dictionary& dict, std::string_view key) {
    const auto* entry = find_entry(dict, key);
    return entry ? &entry->value : nullptr;
}

Object* dict_get_mut(Dictionary& dict, std::string_view key) {
    auto* entry = find_entry(dict, key);
    return entry ? &entry->value : nullptr;
}

std::optional<std::int64_t> object_to_int(const Object& object) {
    if (const auto* i = object.as_int()) return *i;
    const auto* r = object.as_real();
    // Turns away other kinds, infinities, NaN and fractions: 3.0 goes on to give 3, while 3.5
    // gives nullopt.
    if (!r || !std::isfinite(*r) || std::trunc(*r) != *r) return std::nullopt;
    // 2^63 is exactly representable; anything at or past it saturates.
    constexpr double kTwo63 = 9223372036854775808.0;
    if (*r >= kTwo63) return std::numeric_limits<std::int64_t>::max();
    // Strictly less, because -2^63 itself fits. Both range tests must precede the cast, which is
    // undefined for a double out of range; 1e19 gives the maximum, -1e19 the minimum.
    if (*r < -kTwo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(*r);
}

std::optional<std::int64_t> dict_get_int(const Dictionary& dict, std::string_view key) {
    const Object* value = dict_get(dict, key);
    return value ? object_to_int(*value) : std::nullopt;
}

std::optional<std::string_view> dict_get_name(const Dictionary& dict, std::string_view key) {
    const Object* value = dict_get(dict, key);
    const Name* name = value ? value->as_name() : nullptr;
    if (!name) return std::nullopt;
    return std::string_view(name->bytes);
}

std::optional<Reference> dict_get_ref(const Dictionary& dict, std::string_view key) {
    const Object* value = dict_get(dict, key);
    const Reference* ref = value ? value->as_ref() : nullptr;
    if (!ref) return std::nullopt;
    return *ref;
}

bool dict_contains(const Dictionary& dict, std::string_view key) {
    return find_entry(dict, key) != nullptr;
}

void dict_set(Dictionary& dict, std::string_view key, Object value) {
    // Replacing keeps the entry's position and leaves a later duplicate of the key untouched; a
    // new key goes to the end.
    if (auto* entry = find_entry(dict, key)) {
        entry->value = std::move(value);
        return;
    }
    // Made in place: a temporary entry would move the value twice.
    dict.entries.emplace_back(std::string(key), std::move(value));
}

// Takes out only the first equal key: with keys A, B, A, removing A leaves B, A, and the next
// lookup finds the second value.
std::optional<Object> dict_remove(Dictionary& dict, std::string_view key) {
    for (auto it = dict.entries.begin(); it != dict.entries.end(); ++it) {
        if (keys_equal(it->key, key)) {
            // Moved out before the erase, which shifts later entries over this one and invalidates
            // the iterator.
            Object removed = std::move(it->value);
            dict.entries.erase(it);
            return removed;
        }
    }
    return std::nullopt;
}

Object name_object(std::string_view bytes) { return Object::name(bytes); }

// Object's copy constructor already copies recursively and shares stream
// buffers, which is exactly the deep copy wanted.
Object clone_object(const Object& object) { return object; }

// Entries are compared by position, so order counts: A 1, B 2 is not equal to B 2, A 1.
bool dictionaries_equal(const Dictionary& a, const Dictionary& b) {
    if (a.entries.size() != b.entries.size()) return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        if (a.entries[i].key != b.entries[i].key) return false;
        if (!objects_equal(a.entries[i].value, b.entries[i].value)) return false;
    }
    return true;
}

namespace {

bool streams_equal(const Stream& a, const Stream& b) {
    if (!dictionaries_equal(a.dict, b.dict)) return false;
    // The same range of one buffer needs no byte comparison. Streams in different buffers are
    // still equal when their encoded bytes match; resolved_filters takes no part.
    if (a.data == b.data && a.start == b.start && a.end == b.end) return true;
    const auto ra = a.raw_bytes();
    const auto rb = b.raw_bytes();
    return ra.size() == rb.size() && std::equal(ra.begin(), ra.end(), rb.begin());
}

bool arrays_equal(const Array& a, const Array& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!objects_equal(a[i], b[i])) return false;
    }
    return true;
}

}  // namespace

bool objects_equal(const Object& a, const Object& b) {
    // The as_ accessors below return null for another kind, so this test must come before they are
    // dereferenced. It also makes Integer 1 and Real 1.0 unequal.
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case ObjectKind::Null:
            return true;
        case ObjectKind::Boolean:
            return *a.as_bool() == *b.as_bool();
        case ObjectKind::Integer:
            return *a.as_int() == *b.as_int();
        case ObjectKind::Real:
            return *a.as_real() == *b.as_real();
        case ObjectKind::String:
            // PdfString equality includes the hex flag, so the same bytes in the two written forms
            // differ.
            return *a.as_string() == *b.as_string();
        case ObjectKind::Name:
            return *a.as_name() == *b.as_name();
        case ObjectKind::Array:
            return arrays_equal(*a.as_array(), *b.as_array());
        case ObjectKind::Dictionary:
            return dictionaries_equal(*a.as_dict(), *b.as_dict());
        case ObjectKind::Stream:
            return streams_equal(*a.as_stream(), *b.as_stream());
        case ObjectKind::Reference:
            // Compares number and generation without loading the target, so objects that refer to
            // each other cause no endless recursion.
            return *a.as_ref() == *b.as_ref();
    }
    return false;
}

Stream new_stream(Dictionary dict, Bytes bytes) {
    // Read before bytes is moved from, as its size is not dependable afterwards.
    const std::size_t length = bytes.size();
    return Stream{std::move(dict), share_bytes(std::move(bytes)), 0, length, nullptr};
}

}  // namespace ts::cos
