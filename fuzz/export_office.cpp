// A fuzzed PDF exported to all four office and web formats: every writer
// returns, the ZIP packages' directories lead to entries whose data match
// their CRC, and every XML part is well-formed.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/office_export.hpp"
#include "engine/open_session.hpp"

namespace {

// Opens the input as a session, exports it to each format in turn and takes the ZIP-based results
// apart by hand. The package check starts at the end record, follows the central directory entry
// by entry, and from each entry jumps to its local header and data. Offsets come from the package
// itself, so header fields are read through one bounds-checked helper, and any mismatch aborts the
// run.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int width) {
    if (at + static_cast<std::size_t>(width) > b.size()) std::abort();
    std::uint32_t v = 0;
    // Starts at the highest byte: 50 4B 05 06 becomes 0x06054B50.
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

void check_package(const std::vector<std::uint8_t>& zip) {
    if (zip.size() < 22) std::abort();
    // The end record is taken to be exactly the last 22 bytes, so a package with a trailing
    // archive comment would abort here.
    const std::size_t end = zip.size() - 22;
    if (le(zip, end, 4) != 0x06054B50) std::abort();
    const std::uint32_t count = le(zip, end + 10, 2);
    std::size_t at = le(zip, end + 16, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (le(zip, at, 4) != 0x02014B50) std::abort();
        const std::uint32_t method = le(zip, at + 10, 2);
        const std::uint32_t crc = le(zip, at + 16, 4);
        const std::uint32_t packed = le(zip, at + 20, 4);
        const std::uint32_t size = le(zip, at + 24, 4);
        const std::uint32_t name_length = le(zip, at + 28, 2);
        const std::uint32_t offset = le(zip, at + 42, 4);
        if (at + 46 + name_length > zip.size()) std::abort();
        const std::string name(zip.begin() + static_cast<std::ptrdiff_t>(at + 46),
                               zip.begin() + static_cast<std::ptrdiff_t>(at + 46 + name_length));
        // Steps over the fixed 46 bytes and the name only; an entry with an extra field or comment
        // would put the next signature check at the wrong place.
        at += 46 + name_length;
        if (le(zip, offset, 4) != 0x04034B50) std::abort();
        const std::size_t data = offset + 30 + le(zip, offset + 26, 2);
        if (data + packed > zip.size()) std::abort();
        // The spare byte gives inflate a non-null output buffer even for an empty part, and room
        // to reveal a stream longer than declared.
        std::vector<std::uint8_t> part(size + 1);
        if (method == 0) {
            if (packed != size) std::abort();
            part.assign(zip.begin() + static_cast<std::ptrdiff_t>(data),
                        zip.begin() + static_cast<std::ptrdiff_t>(data + size));
        } else {
            z_stream zs{};
            // Negative window bits select raw deflate, since ZIP entries carry no zlib header.
            inflateInit2(&zs, -MAX_WBITS);
            zs.next_in = const_cast<Bytef*>(zip.data() + data);
            zs.avail_in = packed;
            zs.next_out = part.data();
            zs.avail_out = static_cast<uInt>(part.size());
            if (inflate(&zs, Z_FINISH) != Z_STREAM_END || zs.total_out != size) std::abort();
            inflateEnd(&zs);
            // Drops the spare byte, which would otherwise enter the CRC and the XML parse.
            part.resize(size);
        }
        if (crc32_z(0, part.data(), part.size()) != crc) std::abort();
        if (name.ends_with(".xml") || name.ends_with(".rels")) {
            pugi::xml_document xml;
            if (!xml.load_buffer(part.data(), part.size())) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::engine;
    auto session = open_session(OpenContext{}, "fuzz.pdf", std::nullopt,
                                ts::cos::share_bytes({data, data + size}), std::nullopt);
    if (!session) return 0;
    for (const ExportFormat format :
         {ExportFormat::Docx, ExportFormat::Pptx, ExportFormat::Html, ExportFormat::Rtf}) {
        const auto exported = export_document(office_export_job(*session), format);
        if (!exported) continue;  // too large for its format
        if (format == ExportFormat::Docx || format == ExportFormat::Pptx)
            check_package(*exported->bytes);
    }
    return 0;
}
