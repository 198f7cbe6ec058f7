#include "cos/save_trailer.hpp"

#include <algorithm>
#include <bit>

namespace ts::cos {

namespace {

constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;
constexpr std::uint64_t kGoldenRatio = 0x9e3779b97f4a7c15ULL;
// Large files are sampled: about this many evenly spaced bytes, then the tail.
constexpr std::size_t kSampleCount = 4096;
constexpr std::size_t kTailBytes = 64;

void append_big_endian(std::string& out, std::uint64_t value) {
    for (int shift = 56; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

}  // namespace

// An /Info written in place in the trailer gets the date there; one that
// names a stream or anything but a dictionary (a page's content, say) is
// left as it is rather than overwritten.
void set_mod_date(Document& document, const SaveOptions& options) {
    if (!options.mod_date) return;
    Object date = Object::string(*options.mod_date);
    Object* value = dict_get_mut(document.trailer, "Info");
    if (value && value->as_dict()) {
        dict_set(*value->as_dict(), "ModDate", std::move(date));
        return;
    }
    if (value && value->as_ref()) {
        const Reference info = *value->as_ref();
        SharedObject object = get_object(document, info.number);
        const Dictionary* dict = object->as_dict();
        if (!dict) return;
        Dictionary copy = *dict;
        dict_set(copy, "ModDate", std::move(date));
        set_object(document, info.number, info.generation, std::move(copy));
        return;
    }
    Dictionary info;
    dict_set(info, "ModDate", std::move(date));
    std::uint32_t number = add_object(document, std::move(info));
    dict_set(document.trailer, "Info", Object(Reference{number, 0}));
}

void ensure_file_id(Dictionary& trailer, std::uint64_t seed, std::span<const std::uint8_t> bytes) {
    if (const Object* id = dict_get(trailer, "ID");
        id && id->as_array() && id->as_array()->size() == 2) {
        return;
    }
    std::uint64_t h = seed ^ kFnvOffsetBasis;
    auto mix = [&h](std::uint8_t b) { h = (h ^ b) * kFnvPrime; };
    const std::size_t step = std::max<std::size_t>(bytes.size() / kSampleCount, 1);
    for (std::size_t i = 0; i < bytes.size(); i += step) mix(bytes[i]);
    const std::size_t tail = std::min(bytes.size(), kTailBytes);
    for (std::size_t i = 0; i < tail; ++i) mix(bytes[bytes.size() - 1 - i]);

    std::string id;
    append_big_endian(id, h);
    append_big_endian(id, kGoldenRatio * std::rotl(h, 29));
    dict_set(trailer, "ID", Object(Array{Object::string(id, true), Object::string(id, true)}));
}

}  // namespace ts::cos
