/*
 * Writes ZIP structures into growing byte buffers. An added entry goes to two places, its local
 * header and data to one buffer and its directory record to the other, both headers made from one
 * set of fields. Finishing joins the buffers and appends the end record, so entries must be added
 * before that. Limits are checked in 64-bit arithmetic before anything is appended, which lets the
 * 32-bit fields be cast without loss.
 */
#include "export/zip_writer.hpp"

#include <optional>

#include "filters/flate.hpp"

namespace ts::export_ {
namespace {

constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kUtf8NameFlag = 0x0800;
// DOS dates pack years since 1980, month and day: 0 << 9 | 1 << 5 | 1 is 0x0021.
constexpr std::uint16_t kDosDate1980 = 0x0021;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndRecordSize = 22;
// 0xFFFFFFFF marks a ZIP64 field, which this writer never writes.
constexpr std::uint64_t kSizeLimit = 0xFFFFFFFF;

void put16(Bytes& out, std::uint16_t v) {
    // ZIP numbers are little-endian: 0x0021 goes out as 21 00.
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::unexpected<ExportError> too_large() {
    return std::unexpected(ExportError{ExportError::Kind::TooLarge});
}

}  // namespace

// Both layouts share the fields from the version needed to the extra length; the central one has 2
// more bytes before them and 14 after, hence 46 against 30.
void zip_header(Bytes& out, std::uint32_t signature, bool central, const ZipEntryFields& fields) {
    put32(out, signature);
    if (central) put16(out, kVersion);  // version made by: host 0, 2.0
    put16(out, kVersion);               // needed to extract
    put16(out, kUtf8NameFlag);
    put16(out, fields.method);
    put16(out, 0);  // 00:00:00
    put16(out, kDosDate1980);
    put32(out, fields.crc);
    put32(out, fields.compressed_size);
    put32(out, fields.uncompressed_size);
    put16(out, static_cast<std::uint16_t>(fields.name.size()));
    put16(out, 0);  // extra field length
    if (central) {
        put16(out, 0);  // comment length
        put16(out, 0);  // disk number start
        put16(out, 0);  // internal attributes
        put32(out, 0);  // external attributes
        put32(out, fields.local_header_offset);
    }
    out.insert(out.end(), fields.name.begin(), fields.name.end());
}

std::expected<void, ExportError> zip_add_entry(ZipWriter& writer, std::string_view name,
                                               std::span<const std::uint8_t> data, bool compress) {
    if (writer.entries >= kMaxZipEntries || name.size() > 0xFFFF || data.size() >= kSizeLimit)
        return too_large();
    std::optional<Bytes> packed;
    if (compress) {
        packed = filters::deflate_raw(data);
        if (!packed) return std::unexpected(ExportError{ExportError::Kind::CompressionFailed});
    }
    const std::span<const std::uint8_t> stored =
        packed ? std::span<const std::uint8_t>(*packed) : data;
    // Both sums include this entry: "a" with three stored bytes in an empty writer gives grown =
    // 34 and directory = 47, so 103 with the end record. Counting the directory here keeps
    // zip_finish from failing on size later.
    const std::uint64_t grown =
        std::uint64_t{writer.archive.size()} + kLocalHeaderSize + name.size() + stored.size();
    const std::uint64_t directory =
        std::uint64_t{writer.central.size()} + kCentralHeaderSize + name.size();
    if (stored.size() >= kSizeLimit || grown + directory + kEndRecordSize > kSizeLimit)
        return too_large();

    ZipEntryFields fields;
    fields.name = name;
    fields.method = compress ? kDeflated : kStored;
    // The CRC is of the data before compression, as readers compare it after inflating.
    fields.crc = filters::crc32(data);
    fields.compressed_size = static_cast<std::uint32_t>(stored.size());
    fields.uncompressed_size = static_cast<std::uint32_t>(data.size());
    // Taken before the header is appended, so it points at this entry's own header.
    fields.local_header_offset = static_cast<std::uint32_t>(writer.archive.size());
    zip_header(writer.archive, kLocalHeaderSignature, false, fields);
    writer.archive.insert(writer.archive.end(), stored.begin(), stored.end());
    zip_header(writer.central, kCentralHeaderSignature, true, fields);
    ++writer.entries;
    return {};
}

std::expected<Bytes, ExportError> zip_finish(ZipWriter&& writer) {
    // Read before the move below; the directory starts where the entries end.
    const std::uint64_t offset = writer.archive.size();
    if (offset + writer.central.size() + kEndRecordSize > kSizeLimit) return too_large();
    Bytes out = std::move(writer.archive);
    out.insert(out.end(), writer.central.begin(), writer.central.end());
    put32(out, kEndOfCentralDirectorySignature);
    put16(out, 0);  // this disk
    put16(out, 0);  // the disk the directory starts on
    // Entries on this disk and in total, equal as there is one disk.
    put16(out, writer.entries);
    put16(out, writer.entries);
    put32(out, static_cast<std::uint32_t>(writer.central.size()));
    put32(out, static_cast<std::uint32_t>(offset));
    put16(out, 0);  // comment length
    // entries keeps its count, so another archive needs a new ZipWriter.
    writer.central = Bytes();
    return out;
}

}  // namespace ts::export_
