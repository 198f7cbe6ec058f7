#pragma once
// Which device colour spaces a document's content and resources use, for the
// PDF/A rules on output intents and default colour spaces.
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "cos/document.hpp"
#include "preflight/document_scan.hpp"

namespace ts::preflight {

// Flags start false and are only ever set.
struct ColourUse {
    bool gray = false;
    bool rgb = false;
    bool cmyk = false;
    bool default_rgb = false;
    bool default_cmyk = false;

    friend bool operator==(const ColourUse&, const ColourUse&) = default;
};

struct ReferenceHash {
    std::size_t operator()(const cos::Reference& reference) const {
        return std::hash<std::uint64_t>{}(std::uint64_t{reference.number} << 16 |
                                          reference.generation);
    }
};

// Streams scanned as content whatever their dictionary says: page contents
// and glyph procedures.
using ContentStreamSet = std::unordered_set<cos::Reference, ReferenceHash>;

ColourUse scan_device_colour(const cos::Document& document, const ObjectList& objects);

// Adds the CharProcs references of Type3 fonts held in `dict` or in its
// direct values, down to eight levels; references are not followed.
void collect_charproc_streams(const cos::Document& document, const cos::Dictionary& dict,
                              std::uint8_t depth, ContentStreamSet& streams);
void collect_charproc_streams_in_value(const cos::Document& document, const cos::Object& value,
                                       std::uint8_t depth, ContentStreamSet& streams);

// DeviceGray, DeviceRGB and DeviceCMYK; G, RGB and CMYK too where inline
// image abbreviations count.
void classify_colour_space_name(ColourUse& use, std::string_view name, bool abbreviations);

}  // namespace ts::preflight
