/*
 * Carries print-related metadata from a source PDF to a newly organized one. read_carried_metadata
 * gathers the output intents, the trapping state and the PDF/X version and conformance into a
 * record, taking the information dictionary first and the XMP packet as the fallback.
 * write_info_and_xmp later puts that record into a target document. The raw output intents value
 * still refers to objects of the source, so the source must be kept until the record is written.
 * Apart from the intents, nothing is written unless the record has a PDF/X version.
 */
#include "organize/carried_metadata.hpp"

#include <unordered_map>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/stream.hpp"
#include "crypt/digest.hpp"
#include "organize/dictionary_like.hpp"
#include "organize/document_info.hpp"

namespace ts::organize {
namespace {

// Gives a view of the bytes without copying, so the bytes must outlive the result.
std::string_view as_text(const cos::Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Decoded within the limit; a stream that does not decode counts by its
// encoded bytes.
std::string profile_digest(const cos::Stream& stream) {
    // Hashing the decoded bytes gives one digest for the same profile stored under different
    // compression. When decoding fails, the raw bytes are hashed instead, and there compression
    // does make a difference. Empty data gives an empty string rather than the hash of nothing.
    const cos::PdfResult<cos::Bytes> decoded = cos::decode_stream(stream, kCarriedDecodeLimit);
    if (decoded) return decoded->empty() ? std::string() : crypt::sha256({as_text(*decoded)});
    const std::span<const std::uint8_t> raw = stream.raw_bytes();
    if (raw.empty()) return {};
    return crypt::sha256({std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size())});
}

// Holds the source by reference and is used for one array of intents, so the cache is shared by
// the elements of that array.
struct IntentReader {
    const cos::Document& source;
    // Each profile object is decoded once, however many intents name it.
    std::unordered_map<cos::Reference, std::string, ReferenceHash> digests;

    std::string digest_of(const cos::Object& value) {
        // Only a reference can serve as a cache key; a profile given directly is digested anew at
        // each call.
        const cos::Reference* reference = value.as_ref();
        if (reference) {
            if (auto known = digests.find(*reference); known != digests.end()) return known->second;
        }
        const cos::SharedObject resolved = cos::resolve_object(source, value);
        const cos::Stream* stream = resolved->as_stream();
        // A value that is not a stream gets an empty digest, and that result is cached too.
        std::string digest = stream ? profile_digest(*stream) : std::string();
        if (reference) digests.emplace(*reference, digest);
        return digest;
    }

    // An element that is not a dictionary still yields a blank summary, so the list keeps one
    // summary per array element, in the same order.
    OutputIntentSummary summary(const cos::Object& element) {
        OutputIntentSummary out;
        const cos::SharedObject resolved = cos::resolve_object(source, element);
        const cos::Dictionary* dict = dictionary_of(*resolved);
        if (!dict) return out;
        if (auto subtype = cos::dict_get_name(*dict, "S")) out.subtype = *subtype;
        if (const cos::Object* id = cos::dict_get(*dict, "OutputConditionIdentifier")) {
            const cos::SharedObject text = cos::resolve_object(source, *id);
            // Accepts a string and keeps its bytes as they are, without text decoding; another
            // type leaves the field at its default.
            if (const cos::PdfString* string = text->as_string()) {
                out.condition_identifier = string->bytes;
            }
        }
        if (const cos::Object* profile = cos::dict_get(*dict, "DestOutputProfile")) {
            out.profile_digest = digest_of(*profile);
        }
        return out;
    }
};

std::optional<std::string> xmp_packet(const cos::Document& source, const cos::Dictionary& catalog) {
    const cos::Object* metadata = cos::dict_get(catalog, "Metadata");
    // The entry must be a reference or a stream; other direct values are turned away before
    // resolving.
    if (!metadata || !(metadata->as_ref() || metadata->as_stream())) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(source, *metadata);
    const cos::Stream* stream = resolved->as_stream();
    if (!stream) return std::nullopt;
    const cos::PdfResult<cos::Bytes> decoded = cos::decode_stream(*stream, kCarriedDecodeLimit);
    // A packet that cannot be decoded within the limit counts as absent, so had_xmp stays false
    // and no packet is written later.
    if (!decoded) return std::nullopt;
    return base::utf8_lossy(as_text(*decoded));
}

// The match is exact and case-sensitive: "True" is accepted, "true" gives no value.
std::optional<TrappedState> trapped_from_text(std::string_view text) {
    if (text == "True") return TrappedState::True;
    if (text == "False") return TrappedState::False;
    if (text == "Unknown") return TrappedState::Unknown;
    return std::nullopt;
}

std::optional<TrappedState> info_trapped(const cos::Document& source) {
    const cos::Object* info = cos::dict_get(source.trailer, "Info");
    if (!info) return std::nullopt;
    const cos::SharedObject dict_object = cos::resolve_object(source, *info);
    const cos::Dictionary* dict = dictionary_of(*dict_object);
    const cos::Object* entry = dict ? cos::dict_get(*dict, "Trapped") : nullptr;
    if (!entry) return std::nullopt;
    const cos::SharedObject value = cos::resolve_object(source, *entry);
    if (const cos::Name* name = value->as_name()) return trapped_from_text(name->bytes);
    // The entry is normally a name, but a string with the same text is accepted as well.
    if (const cos::PdfString* string = value->as_string()) return trapped_from_text(string->bytes);
    return std::nullopt;
}

// The information entry trimmed, else the packet's property as read.
std::optional<std::string> pdfx_text(const cos::Document& source,
                                     const std::optional<std::string>& packet, std::string_view key,
                                     std::string_view property) {
    if (const std::optional<std::string> info = document_info_text(source, key)) {
        const std::string_view trimmed = base::trim_white_space(*info);
        // Copies the text because the view points into info, which ends with this block. A value
        // of nothing but white space falls through to the packet.
        if (!trimmed.empty()) return std::string(trimmed);
    }
    if (packet) return xmp_simple_value(*packet, property);
    return std::nullopt;
}

std::string_view trapped_name(TrappedState state) {
    switch (state) {
        case TrappedState::True:
            return "True";
        case TrappedState::False:
            return "False";
        case TrappedState::Unknown:
            // Leaves the switch for the final return, which also covers a value outside the three
            // enumerators.
            break;
    }
    return "Unknown";
}

}  // namespace

CarriedMetadata read_carried_metadata(const cos::Document& source) {
    CarriedMetadata record;
    std::optional<std::string> packet;
    const std::optional<cos::Reference> root = cos::trailer_root_ref(source.trailer);
    // Without a /Root reference an empty object stands in, so the catalog part is skipped while
    // the information entries are still read.
    const cos::SharedObject catalog_object =
        root ? cos::get_object(source, root->number) : std::make_shared<const cos::Object>();
    if (const cos::Dictionary* catalog = dictionary_of(*catalog_object)) {
        if (const cos::Object* intents = cos::dict_get(*catalog, "OutputIntents")) {
            // Keeps the entry as found, even if it does not resolve to an array. A clone of a
            // reference is still a reference with the source's object number.
            record.output_intents_value = cos::clone_object(*intents);
            const cos::SharedObject resolved = cos::resolve_object(source, *intents);
            if (const cos::Array* array = resolved->as_array()) {
                IntentReader reader{source, {}};
                for (const cos::Object& element : *array) {
                    record.output_intents.push_back(reader.summary(element));
                }
            }
        }
        packet = xmp_packet(source, *catalog);
        // Records whether a packet could be read, not whether it held anything useful.
        record.had_xmp = packet.has_value();
    }
    record.trapped = info_trapped(source);
    // The information entry wins: /Trapped /False there beats True in the packet. A missing or
    // unrecognised value lets the packet decide.
    if (!record.trapped && packet) {
        if (auto value = xmp_simple_value(*packet, "pdf:Trapped")) {
            record.trapped = trapped_from_text(*value);
        }
    }
    record.pdfx_version = pdfx_text(source, packet, "GTS_PDFXVersion", "pdfxid:GTS_PDFXVersion");
    record.pdfx_conformance =
        pdfx_text(source, packet, "GTS_PDFXConformance", "pdfxid:GTS_PDFXConformance");
    return record;
}

// Writes in a fixed order: intents, information entries, then the packet. An error returns at
// once, and entries set before it stay in the target. The source may be null if the record has no
// output intents value.
OrganizeResult<void> write_info_and_xmp(cos::Document& target, const cos::Document* source,
                                        const CarriedMetadata& record, ReferenceMap object_map) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(target.trailer);
    if (!root) return std::unexpected(OrganizeError::no_page_tree());
    if (record.output_intents_value) {
        if (!source) {
            return std::unexpected(
                OrganizeError::invalid("the output intents' source document was not kept"));
        }
        // The value's references are numbered for the source, so it is copied through a context
        // tied to the source and not set directly. The object map is handed over to that context.
        CopyContext context(*source, std::move(object_map));
        auto copied = copy_object(context, target, *record.output_intents_value);
        if (!copied) return std::unexpected(copied.error());
        if (auto set = set_catalog_entry(target, *root, "OutputIntents", std::move(*copied));
            !set) {
            return set;
        }
    }
    // A record without a version ends here successfully: a source with /Trapped /True but no PDF/X
    // version passes on its output intents and nothing more.
    if (!record.pdfx_version) return {};
    if (auto set = set_info_entry(target, "GTS_PDFXVersion",
                                  cos::Object(cos::text_string_object(*record.pdfx_version)));
        !set) {
        return set;
    }
    if (record.pdfx_conformance) {
        if (auto set =
                set_info_entry(target, "GTS_PDFXConformance",
                               cos::Object(cos::text_string_object(*record.pdfx_conformance)));
            !set) {
            return set;
        }
    }
    if (record.trapped) {
        if (auto set =
                set_info_entry(target, "Trapped", cos::name_object(trapped_name(*record.trapped)));
            !set) {
            return set;
        }
    }
    // A packet is built only if the source had a readable one; otherwise the information entries
    // are enough.
    if (!record.had_xmp) return {};
    // The title comes from the target's own information, not from the source.
    const std::string title = document_info_text(target, "Title").value_or("");
    // This is a view into the record, so the record must stay alive until the packet has been
    // built.
    const std::optional<std::string_view> conformance =
        record.pdfx_conformance ? std::optional<std::string_view>(*record.pdfx_conformance)
                                : std::nullopt;
    // The source's packet is not copied: the new one is built from the title, trapping state,
    // version and conformance alone, so its other properties do not carry over.
    const std::string packet =
        build_xmp_packet(title, record.trapped, *record.pdfx_version, conformance);
    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::name_object("Metadata"));
    cos::dict_set(dict, "Subtype", cos::name_object("XML"));
    // The stream must be added first, because the catalog entry needs the object number it
    // receives.
    const std::uint32_t number = cos::add_object(
        target,
        cos::Object(cos::new_stream(std::move(dict), cos::Bytes(packet.begin(), packet.end()))));
    return set_catalog_entry(target, *root, "Metadata", cos::Object(cos::Reference{number, 0}));
}

}  // namespace ts::organize
