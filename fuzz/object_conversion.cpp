// Parses objects from the input and copies each into MuPDF's object model:
// the copy succeeds exactly when the object nests no deeper than the limit
// and names no object number beyond MuPDF's range, and it has the shape and
// values of the original. Any disagreement aborts.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "cos/parser.hpp"
#include "parsed_objects.hpp"
#include "render/object_conversion.hpp"

namespace {

using namespace ts::cos;
using ts::render::ObjectSpace;

// Uses abort and not assert, so the checks stay active in builds that define NDEBUG.
void check(bool condition) {
    if (!condition) std::abort();
}

// The deepest depth the conversion reaches from `depth`: arrays add one,
// dictionaries and streams' dictionaries two.
unsigned deepest(const Object& object, unsigned depth) {
    // Starting from depth itself covers scalars and empty arrays, which add nothing.
    unsigned deepest_seen = depth;
    // Counts the dictionary's own level before looking at its entries, so at depth 0 an empty
    // dictionary gives 1 while an empty array gives 0.
    const auto dictionary = [&](const Dictionary& dict, unsigned at) {
        deepest_seen = std::max(deepest_seen, at);
        for (const DictEntry& entry : dict.entries)
            deepest_seen = std::max(deepest_seen, deepest(entry.value, at + 1));
    };
    // Two nested arrays, [[1]], give 2 from depth 0: the inner array sits at 1 and the number at
    // 2. For [<< /A 1 >>] the dictionary starts at 1, its own level is 2 and the value is at 3.
    if (const Array* array = object.as_array()) {
        for (const Object& item : *array)
            deepest_seen = std::max(deepest_seen, deepest(item, depth + 1));
    } else if (const Dictionary* dict = object.as_dict()) {
        dictionary(*dict, depth + 1);
    } else if (const Stream* stream = object.as_stream()) {
        dictionary(stream->dict, depth + 1);
    }
    return deepest_seen;
}

// Looks through the whole object for a reference whose number MuPDF can't hold. References are
// compared and not followed, so objects that refer to each other can't make it loop.
bool has_unrepresentable_reference(const Object& object) {
    // The maximum itself is still representable; only numbers above it count.
    if (const Reference* ref = object.as_ref()) return ref->number > PDF_MAX_OBJECT_NUMBER;
    const auto in_dict = [](const Dictionary& dict) {
        return std::any_of(dict.entries.begin(), dict.entries.end(), [](const DictEntry& e) {
            return has_unrepresentable_reference(e.value);
        });
    };
    if (const Array* array = object.as_array())
        return std::any_of(array->begin(), array->end(), has_unrepresentable_reference);
    if (const Dictionary* dict = object.as_dict()) return in_dict(*dict);
    if (const Stream* stream = object.as_stream()) return in_dict(stream->dict);
    return false;
}

// Compares a copy with its original, kind by kind. It recurses through arrays only; dictionaries
// are compared by entry count and streams by length. It runs only after a successful conversion,
// so its recursion is bounded by the conversion's depth limit.
void check_same(fz_context* ctx, const Object& object, pdf_obj* copy) {
    switch (object.kind()) {
        case ObjectKind::Null:
            check(pdf_is_null(ctx, copy));
            break;
        case ObjectKind::Boolean:
            // pdf_to_bool returns an int, so it is turned into a bool before the comparison.
            check(pdf_is_bool(ctx, copy) && (pdf_to_bool(ctx, copy) != 0) == *object.as_bool());
            break;
        case ObjectKind::Integer:
            check(pdf_is_int(ctx, copy) && pdf_to_int64(ctx, copy) == *object.as_int());
            break;
        case ObjectKind::Real:
            // Only the kind is compared: MuPDF keeps reals as float, so a double need not come
            // back with the same value.
            check(pdf_is_real(ctx, copy));
            break;
        case ObjectKind::String: {
            size_t size = 0;
            const char* bytes = pdf_to_string(ctx, copy, &size);
            // Compared with an explicit length, because PDF strings may contain zero bytes at
            // which a C string comparison would stop.
            check(pdf_is_string(ctx, copy) &&
                  std::string_view(bytes, size) == object.as_string()->bytes);
            break;
        }
        case ObjectKind::Name:
            // MuPDF hands names out as zero-terminated strings, so both sides are compared as C
            // strings.
            check(pdf_is_name(ctx, copy) &&
                  std::strcmp(pdf_to_name(ctx, copy), object.as_name()->bytes.c_str()) == 0);
            break;
        case ObjectKind::Array: {
            const Array& array = *object.as_array();
            check(pdf_is_array(ctx, copy) &&
                  pdf_array_len(ctx, copy) == static_cast<int>(array.size()));
            // The length check has to come first, since it makes each index valid in both arrays.
            // pdf_array_get returns a borrowed object, so nothing is dropped here.
            for (std::size_t i = 0; i < array.size(); ++i)
                check_same(ctx, array[i], pdf_array_get(ctx, copy, static_cast<int>(i)));
            break;
        }
        case ObjectKind::Dictionary:
            // The copy may have fewer entries, because MuPDF keeps one value per key: << /A 1 /A 2
            // >> can count two entries here and one in the copy. More entries than in the original
            // are an error.
            check(pdf_is_dict(ctx, copy) &&
                  pdf_dict_len(ctx, copy) <= static_cast<int>(object.as_dict()->size()));
            break;
        case ObjectKind::Stream:
            // Length must equal the count of raw, still encoded bytes, whatever Length the parsed
            // dictionary stated.
            check(pdf_is_stream(ctx, copy) &&
                  pdf_to_int(ctx, pdf_dict_get(ctx, copy, PDF_NAME(Length))) ==
                      static_cast<int>(object.as_stream()->raw_bytes().size()));
            break;
        case ObjectKind::Reference:
            // Number and generation are read from the reference itself, so its target need not
            // exist. The cast to int keeps the number, as conversion has already refused those
            // above MuPDF's maximum.
            check(pdf_to_num(ctx, copy) == static_cast<int>(object.as_ref()->number) &&
                  pdf_to_gen(ctx, copy) == object.as_ref()->generation);
            break;
    }
}

void check_conversion(ObjectSpace& space, const Object& object) {
    const auto converted = ts::render::convert_object(space, object, 0);
    // The expected outcome is worked out from the original alone, apart from the conversion, and
    // both directions count: refusing a valid object aborts just as accepting an invalid one does.
    // An object that reaches exactly the limit must convert.
    const bool expected = deepest(object, 0) <= ts::render::kConversionDepthLimit &&
                          !has_unrepresentable_reference(object);
    check(converted.has_value() == expected);
    if (converted) check_same(space.context(), object, converted->get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One space serves all objects of an input. If it can't be created, nothing can be compared
    // and the run ends.
    const auto space = ObjectSpace::create();
    if (!space) return 0;
    const std::span<const std::uint8_t> input(data, size);
    for_each_parsed_object(input, [&](const Object& object) { check_conversion(*space, object); });
    const SharedBytes buffer = share_bytes(Bytes(input.begin(), input.end()));
    // PDF allows streams only as indirect objects, so the input is also read as one from offset 0,
    // which gives the stream checks something to work on. Input that doesn't parse this way is
    // simply skipped.
    auto indirect = parse_indirect_object(*buffer, 0, buffer, nullptr);
    if (indirect) check_conversion(*space, indirect->value);
    return 0;
}
