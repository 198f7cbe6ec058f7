// Random bytes as a PDF checked for both PDF/A levels, converted and saved,
// and as an XMP packet: properties read through the XML reader or the text
// search behind it, the modification date written in, and as a PDF date
// converted to XMP form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "preflight/pdfa_check.hpp"
#include "preflight/pdfa_fixup.hpp"
#include "preflight/xmp_modify_date.hpp"
#include "preflight/xmp_namespaces.hpp"
#include "preflight/xmp_read.hpp"
#include "preflight/xmp_write.hpp"

namespace {

namespace preflight = ts::preflight;

void check_as_pdf(const std::uint8_t* data, std::size_t size) {
    namespace cos = ts::cos;
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    const auto document = cos::load_document(cos::share_bytes(cos::Bytes(data, data + size)),
                                             cos::OpenCredentials::password(), 16 << 20);
    if (!document) return;
    for (const preflight::PdfaLevel level :
         {preflight::PdfaLevel::A2b, preflight::PdfaLevel::A3b}) {
        for (const preflight::PdfaFinding& finding : preflight::check_pdfa(*document, level)) {
            (void)preflight::preflight_finding_text(
                finding, [](std::string_view english) { return std::string(english); });
        }
        cos::Document converted = cos::copy_document(*document);
        if (!preflight::run_pdfa_fixup(converted, level)) continue;
        // What a later save does to a file that declares PDF/A.
        (void)preflight::set_xmp_modify_date(converted, "D:20261219120000Z");
        (void)cos::save_document(converted, cos::SaveOptions{"D:20261219120000Z", 0, true});
    }
}

void read_as_xmp(std::string_view text) {
    (void)preflight::xmp_property(text, preflight::kPdfaIdNs, "part");
    (void)preflight::xmp_property(text, preflight::kPdfuaIdNs, "part");
    (void)preflight::xmp_property(text, preflight::kDublinCoreNs, "title");
    // A namespace and name taken from the text itself, so matches happen.
    const std::size_t cut = text.find('|');
    if (cut != std::string_view::npos) {
        const std::string_view rest = text.substr(cut + 1);
        const std::size_t end = rest.find('|');
        if (end != std::string_view::npos) {
            (void)preflight::xmp_property(text, rest.substr(0, end), rest.substr(end + 1, 8));
        }
    }
    (void)preflight::find_xmp_text(text, "pdfaid:part");
    (void)preflight::find_xmp_text(text, "dc:title");
    (void)preflight::xmp_date(text);
    (void)preflight::with_xmp_modify_date(text, "2026-12-19T12:00:00Z");
    (void)preflight::unescape_xmp_text(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check_as_pdf(data, size);
    read_as_xmp(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
