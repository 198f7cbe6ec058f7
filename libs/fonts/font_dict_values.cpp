/*
 * Looks up values in font dictionaries and arrays, replacing a reference by its loaded object and
 * pairing the result with the shared pointer that keeps it alive. The lookups all go through
 * fetch_value and pass the holder on where a result may lie inside a loaded object. A missing or
 * unsuitable value comes out as Null, an empty optional, an empty vector or 0, so callers can
 * chain lookups without testing each step.
 */
#include "fonts/font_dict_values.hpp"

#include <cmath>

#include "base/utf8.hpp"
#include "cos/stream.hpp"

namespace ts::fonts {

// A default FetchedObject points here, so * and -> work on a missing value. It has static lifetime
// and needs no holder.
const cos::Object FetchedObject::kNull;

FetchedObject fetch_value(const cos::Document& document, const cos::Object* value,
                          cos::SharedObject holder) {
    if (!value) return {};
    if (const cos::Reference* ref = value->as_ref()) {
        cos::SharedObject target = cos::get_object(document, ref->number);
        // Taken before the move below, after which target would no longer own the object. The
        // caller's holder is dropped, as the result lies in the target.
        const cos::Object* pointer = target.get();
        return {std::move(target), pointer};
    }
    return {std::move(holder), value};
}

FetchedObject fetch_entry(const cos::Document& document, const cos::Dictionary& dict,
                          std::string_view key, cos::SharedObject holder) {
    return fetch_value(document, cos::dict_get(dict, key), std::move(holder));
}

// The object must be a dictionary or a stream, which resolve_dictionary checks first; any other
// kind would leave dict_ null for entry to dereference.
DictionaryRef::DictionaryRef(FetchedObject object) : object_(std::move(object)) {
    const cos::Stream* stream = object_->as_stream();
    dict_ = stream ? &stream->dict : object_->as_dict();
}

// Hands its own holder on, so an entry written directly in this dictionary stays valid after the
// DictionaryRef is gone.
FetchedObject DictionaryRef::entry(const cos::Document& document, std::string_view key) const {
    return fetch_entry(document, *dict_, key, object_.holder());
}

std::optional<DictionaryRef> DictionaryRef::dictionary(const cos::Document& document,
                                                       std::string_view key) const {
    return resolve_dictionary(document, cos::dict_get(*dict_, key), object_.holder());
}

std::optional<DictionaryRef> resolve_dictionary(const cos::Document& document,
                                                const cos::Object* object,
                                                cos::SharedObject holder) {
    FetchedObject fetched = fetch_value(document, object, std::move(holder));
    if (!fetched->as_dict() && !fetched->as_stream()) return std::nullopt;
    return DictionaryRef(std::move(fetched));
}

// Keeps positions: [1 /x 3] gives 1, 0, 3. An empty result means an empty array or no array.
std::vector<double> read_number_array(const cos::Document& document, const cos::Object* object,
                                      cos::SharedObject holder) {
    const FetchedObject fetched = fetch_value(document, object, std::move(holder));
    const cos::Array* array = fetched->as_array();
    if (!array) return {};
    std::vector<double> values;
    values.reserve(array->size());
    for (const cos::Object& element : *array) {
        // No holder is passed because fetched outlives the loop.
        values.push_back(fetch_value(document, &element)->as_number().value_or(0.0));
    }
    return values;
}

std::optional<cos::Bytes> decode_stream_object(const cos::Object& object, std::size_t limit) {
    const cos::Stream* stream = object.as_stream();
    if (!stream) return std::nullopt;
    auto decoded = cos::decode_stream(*stream, limit);
    if (!decoded) return std::nullopt;
    // Moves the bytes out of the decoded result, which would otherwise be copied.
    return std::move(*decoded);
}

// The range tests must precede the cast, since converting an out-of-range double to an integer is
// undefined in C++. For example, -5 gives 0, 32.9 gives 32 and 10000000000 gives 4294967295.
std::uint32_t clamp_to_u32(double value) {
    if (std::isnan(value) || value <= 0) return 0;
    if (value >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(value);
}

std::string name_text(const cos::Name& name) { return base::utf8_lossy(name.bytes); }

std::optional<DictionaryRef> descendant_font(const cos::Document& document,
                                             const cos::Dictionary& font,
                                             cos::SharedObject holder) {
    const FetchedObject descendants =
        fetch_entry(document, font, "DescendantFonts", std::move(holder));
    const cos::Array* array = descendants->as_array();
    if (!array || array->empty()) return std::nullopt;
    // The array's holder goes along because the descendant may be written directly inside the
    // array.
    return resolve_dictionary(document, &array->front(), descendants.holder());
}

}  // namespace ts::fonts
