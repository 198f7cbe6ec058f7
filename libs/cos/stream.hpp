#pragma once
// Reading a stream's filter chain, decoding its data and making compressed
// streams.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "cos/object.hpp"
#include "filters/types.hpp"

namespace ts::cos {

// No stream is ever decoded to more than 1 GiB.
inline constexpr std::size_t kMaxDecodeLimit = 1073741824;

// A stream's /Filter and /DecodeParms as its dictionary held them when they
// were resolved (Null when absent), and with their references replaced by
// the objects they name. The resolved pair counts only while the dictionary
// still holds the written pair, so a stream given a new chain never decodes
// with the old one.
struct ResolvedFilterEntries {
    Object written_filter;
    Object written_decode_parms;
    Object filter;
    Object decode_parms;
};

// The chain named by /Filter with its /DecodeParms. Crypt takes its position
// in the chain but produces no step.
std::vector<filters::FilterSpec> stream_filters(const Stream& stream);

// Whether /Filter or /DecodeParms, or an element of either array, is a
// Reference. Such a chain cannot be known without the stream's document
// (which resolves these entries when it loads the stream), so the decode
// operations below refuse it, unless the stream carries their resolved
// form, rather than return undecoded bytes.
bool has_indirect_filter_entries(const Dictionary& dict);

// All steps, lenient, at most min(limit, 1 GiB) bytes per step.
PdfResult<Bytes> decode_stream(const Stream& stream, std::size_t limit);
// All steps, strict, at most 1 GiB per step.
PdfResult<Bytes> decode_stream_strict(const Stream& stream);
// Only the first step, strict, at most min(limit, 1 GiB) bytes.
PdfResult<Bytes> decode_first_filter(const Stream& stream, std::size_t limit);
// What a last image filter of the chain (DCT, JPX, JBIG2, CCITT fax) reads:
// every step before it, strict, at most min(limit, 1 GiB) bytes per step. A
// chain that does not end with one is decoded whole.
PdfResult<Bytes> decode_to_image_filter(const Stream& stream, std::size_t limit);

// Metadata (XMP) streams are read to at most 8 MiB.
inline constexpr std::size_t kMetadataDecodeLimit = 8'388'608;

// Returns false to stop the reading.
using DecodedPieceSink = std::function<bool(std::span<const std::uint8_t>)>;
// The decoded data handed to `sink` in order, piece by piece, at most
// min(limit, 1 GiB) bytes, lenient; data with no filter or Flate alone is
// never held whole, so a search through it stops where it finds what it
// looks for. True when `sink` stopped it.
bool scan_decoded_stream(const Stream& stream, std::size_t limit, const DecodedPieceSink& sink);

// A stream holding `bytes` compressed with Flate; /Filter becomes FlateDecode
// and /DecodeParms is removed. `level` is zlib's (1 fastest, 9 smallest).
Stream new_flate_stream(Dictionary dict, std::span<const std::uint8_t> bytes, int level = 6);

}  // namespace ts::cos
