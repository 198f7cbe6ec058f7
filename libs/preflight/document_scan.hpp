#pragma once
// Read-only answers about a document that the PDF/A check and conversion
// need: its catalog, every object with its reference, its XMP packet and its
// PDF/A output intent. What cannot be read counts as absent.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/stream.hpp"

namespace ts::preflight {

inline constexpr std::size_t kXmpPacketLimit = cos::kMetadataDecodeLimit;

// A copy of the dictionary that the trailer's /Root reference names; empty
// when /Root is missing, direct, or names neither a dictionary nor a stream.
cos::Dictionary read_catalog(const cos::Document& document);

using ObjectList = std::vector<std::pair<cos::Reference, cos::SharedObject>>;

// One entry per live object number, ascending; a missing object is Null.
ObjectList collect_objects(const cos::Document& document);

// The decoded /Metadata stream of the catalog as UTF-8, invalid sequences
// replaced; none without a stream or when it does not decode.
std::optional<std::string> read_xmp_packet(const cos::Document& document);

// The profile of the first GTS_PDFA1 output intent that has a destination
// profile.
struct OutputIntentProfile {
    enum class Kind : std::uint8_t { Absent, Unknown, Components };
    Kind kind = Kind::Absent;
    std::int64_t components = 0;  // only for Components

    static OutputIntentProfile absent() { return {}; }
    static OutputIntentProfile unknown() { return {Kind::Unknown, 0}; }
    static OutputIntentProfile of(std::int64_t n) { return {Kind::Components, n}; }
    friend bool operator==(const OutputIntentProfile&, const OutputIntentProfile&) = default;
};

// The profile's /N when it is a whole number; else the colour space
// signature of its ICC header.
OutputIntentProfile pdfa_output_intent(const cos::Document& document);

}  // namespace ts::preflight
