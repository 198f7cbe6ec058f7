// Random text as an XMP packet: properties read through the XML reader or
// the text search behind it, and as a PDF date converted to XMP form.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "preflight/xmp_namespaces.hpp"
#include "preflight/xmp_read.hpp"
#include "preflight/xmp_write.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace preflight = ts::preflight;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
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
    (void)preflight::unescape_xmp_text(text);
    return 0;
}
