#pragma once
// A plain ZIP archive written in memory for the Office packages: local
// headers and data, then the central directory and its end record. No data
// descriptors, extra fields, comments, encryption or ZIP64 records; every
// entry is dated 1980-01-01 00:00:00 and named in UTF-8.
#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

#include "export/export_error.hpp"
#include "export/export_model.hpp"

namespace ts::export_ {

inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
inline constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50;
inline constexpr std::uint32_t kEndOfCentralDirectorySignature = 0x06054B50;
// The most entries the 16-bit counts hold.
inline constexpr std::uint32_t kMaxZipEntries = 0xFFFF;

struct ZipWriter {
    Bytes archive;  // local headers and entry data, in the order of addition
    Bytes central;  // central directory records, appended by zip_finish
    std::uint16_t entries = 0;
};

// What a local header and a central record of one entry hold.
struct ZipEntryFields {
    std::string_view name;
    std::uint16_t method = 0;  // 0 stored, 8 deflate
    std::uint32_t crc = 0;
    std::uint32_t compressed_size = 0;
    std::uint32_t uncompressed_size = 0;
    std::uint32_t local_header_offset = 0;  // central records only
};

// Appends a local header (30 bytes and the name) or, with `central`, a
// central directory record (46 bytes and the name) to `out`.
void zip_header(Bytes& out, std::uint32_t signature, bool central, const ZipEntryFields& fields);

// Adds one entry: its data deflated (raw, level 6) or stored as it is.
// Refused, leaving the writer as it was, past 65,535 entries, when a size,
// an offset or the whole archive would reach 4 GiB, or when deflate fails.
std::expected<void, ExportError> zip_add_entry(ZipWriter& writer, std::string_view name,
                                               std::span<const std::uint8_t> data, bool compress);

// The archive: the entries, their central directory and its end record.
std::expected<Bytes, ExportError> zip_finish(ZipWriter&& writer);

}  // namespace ts::export_
