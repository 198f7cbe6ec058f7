/*
 * Gives the preflight checks their shared view of a document: the catalog, the list of all
 * objects, the XMP packet and the colour components of the PDF/A output intent. The packet and the
 * intent are both looked up through read_catalog, which returns an empty dictionary on failure, so
 * that later lookups simply find nothing. For the intent, a profile that is missing and one that
 * cannot be understood are reported as different results.
 */
#include "preflight/document_scan.hpp"

#include <cmath>
#include <string_view>

#include "base/utf8.hpp"
#include "cos/stream.hpp"

namespace ts::preflight {

cos::Dictionary read_catalog(const cos::Document& document) {
    const cos::Object* root = cos::dict_get(document.trailer, "Root");
    // Root has to be a reference; a catalog written directly in the trailer is treated as missing.
    if (root == nullptr || root->as_ref() == nullptr) return {};
    return cos::resolve_dict(document, *root).value_or(cos::Dictionary{});
}

ObjectList collect_objects(const cos::Document& document) {
    ObjectList objects;
    const std::vector<std::uint32_t> numbers = cos::object_numbers(document);
    objects.reserve(numbers.size());
    for (const std::uint32_t number : numbers) {
        // The generation is stored with the number so that an entry can be matched against
        // references found elsewhere, as the colour scan does with its stream set.
        objects.emplace_back(cos::Reference{number, cos::object_generation(document, number)},
                             cos::get_object(document, number));
    }
    return objects;
}

std::optional<std::string> read_xmp_packet(const cos::Document& document) {
    const cos::Dictionary catalog = read_catalog(document);
    const cos::Object* entry = cos::dict_get(catalog, "Metadata");
    if (entry == nullptr) return std::nullopt;
    const cos::SharedObject metadata = cos::resolve_object(document, *entry);
    const cos::Stream* stream = metadata->as_stream();
    if (stream == nullptr) return std::nullopt;
    const cos::PdfResult<cos::Bytes> data = cos::decode_stream(*stream, kXmpPacketLimit);
    // Data that cannot be decoded within the limit is reported in the same way as a document
    // without metadata.
    if (!data) return std::nullopt;
    return base::utf8_lossy(
        std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

namespace {

OutputIntentProfile profile_components(const cos::Stream& profile) {
    if (const cos::Object* n = cos::dict_get(profile.dict, "N")) {
        if (const std::int64_t* value = n->as_int()) return OutputIntentProfile::of(*value);
        // A whole real such as 3.0 is accepted, while 3.5 falls through to the profile data. The
        // finite test is needed because infinity is equal to its own truncation.
        if (const double* real = n->as_real();
            real != nullptr && std::isfinite(*real) && std::trunc(*real) == *real) {
            if (const auto whole = cos::object_to_int(*n)) return OutputIntentProfile::of(*whole);
        }
    }
    const cos::PdfResult<cos::Bytes> data = cos::decode_stream(profile, cos::kMaxDecodeLimit);
    // The ICC header keeps its colour space signature in bytes 16 to 19, so at least 20 bytes are
    // needed before it can be read.
    if (!data || data->size() < 20) return OutputIntentProfile::unknown();
    const std::string_view signature(reinterpret_cast<const char*>(data->data()) + 16, 4);
    if (signature == "GRAY") return OutputIntentProfile::of(1);
    // ICC signatures are always four bytes long, so the trailing space belongs to the value.
    if (signature == "RGB ") return OutputIntentProfile::of(3);
    if (signature == "CMYK") return OutputIntentProfile::of(4);
    return OutputIntentProfile::unknown();
}

}  // namespace

OutputIntentProfile pdfa_output_intent(const cos::Document& document) {
    const cos::Dictionary catalog = read_catalog(document);
    const cos::Object* entry = cos::dict_get(catalog, "OutputIntents");
    if (entry == nullptr) return OutputIntentProfile::absent();
    const cos::SharedObject intents = cos::resolve_object(document, *entry);
    const cos::Array* array = intents->as_array();
    if (array == nullptr) return OutputIntentProfile::absent();
    for (const cos::Object& element : *array) {
        const std::optional<cos::Dictionary> intent = cos::resolve_dict(document, element);
        if (!intent) continue;
        const cos::Object* subtype = cos::dict_get(*intent, "S");
        const cos::Object* profile = cos::dict_get(*intent, "DestOutputProfile");
        // An intent of another kind or without a profile is passed over. The first one that meets
        // both conditions decides the result, and later ones are not looked at.
        if (subtype == nullptr || !subtype->is_name("GTS_PDFA1") || profile == nullptr) continue;
        const cos::SharedObject resolved = cos::resolve_object(document, *profile);
        const cos::Stream* stream = resolved->as_stream();
        // The entry exists but does not lead to a stream, hence unknown and not absent.
        return stream == nullptr ? OutputIntentProfile::unknown() : profile_components(*stream);
    }
    return OutputIntentProfile::absent();
}

}  // namespace ts::preflight
