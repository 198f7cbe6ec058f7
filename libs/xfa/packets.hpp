#pragma once
// Reading the XFA packets of a form: the AcroForm's /XFA entry, one stream
// or an array of names and streams, joined into one XDP text.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "cos/document.hpp"
#include "xfa/xfa_error.hpp"

namespace ts::xfa {

struct XfaPackets {
    // Empty when the joined text holds no "<template".
    std::string xdp_text;
    bool needs_rendering = false;
    bool has_fields = false;  // the AcroForm lists at least one field
};

// All packets together may decode to 64 MiB.
inline constexpr std::uint64_t kXfaPacketLimit = 67'108'864;

// Nothing when the document is no XFA form. Reads only.
std::expected<std::optional<XfaPackets>, XfaError> read_xfa_packets(const cos::Document& document);

// A packet's bytes for a writer or an export: decoded within the packet
// limit and then strictly, since what a lenient decoder recovers from
// damaged data is not the whole packet.
cos::PdfResult<cos::Bytes> decode_whole_packet(const cos::Stream& stream);

// One packet stream's text; nothing when `object` is no stream. `total`
// counts the decoded bytes of every packet read so far.
std::expected<std::optional<std::string>, XfaError> read_xfa_packet_stream(
    const cos::Document& document, std::uint64_t& total, const cos::Object& object);

}  // namespace ts::xfa
