#pragma once
// The print-production identity of a document (output intents, PDF/X
// version and conformance, trapping state), read from a source and carried
// into a document built from its pages.
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "organize/object_copy.hpp"
#include "organize/organize_error.hpp"
#include "organize/xmp.hpp"

namespace ts::organize {

// Profiles and packets are decoded up to this size.
inline constexpr std::size_t kCarriedDecodeLimit = 67108864;

// One element of /OutputIntents, for comparison only. The profile is kept as
// the SHA-256 digest of its bytes (empty when it has none): an array naming
// one large profile many times must not hold its bytes once per element.
struct OutputIntentSummary {
    std::string subtype;
    std::string condition_identifier;
    std::string profile_digest;

    friend bool operator==(const OutputIntentSummary&, const OutputIntentSummary&) = default;
};

struct CarriedMetadata {
    std::vector<OutputIntentSummary> output_intents;
    std::optional<cos::Object> output_intents_value;  // as found in the catalog
    std::optional<std::string> pdfx_version;
    std::optional<std::string> pdfx_conformance;
    std::optional<TrappedState> trapped;
    bool had_xmp = false;

    // The raw intents value and had_xmp are not compared.
    friend bool operator==(const CarriedMetadata& a, const CarriedMetadata& b) {
        return a.output_intents == b.output_intents && a.pdfx_version == b.pdfx_version &&
               a.pdfx_conformance == b.pdfx_conformance && a.trapped == b.trapped;
    }
};

// Never fails: what cannot be read is left empty or absent.
CarriedMetadata read_carried_metadata(const cos::Document& source);

// Writes the record into `target`: the output intents copied from `source`
// through `object_map` (the map of the page copy, so shared objects are not
// copied twice), and with a PDF/X version the information entries and, when
// the source had XMP, a new packet.
OrganizeResult<void> write_info_and_xmp(cos::Document& target, const cos::Document* source,
                                        const CarriedMetadata& record, ReferenceMap object_map);

}  // namespace ts::organize
