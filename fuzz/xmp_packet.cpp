// Edits arbitrary bytes as an XMP packet: reading a simple property, and
// setting, clearing and adding properties in each form. A packet that is
// changed keeps every byte before the first place an edit can touch.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <algorithm>

#include "organize/xmp.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::organize;
    const std::string_view packet(reinterpret_cast<const char*>(data), size);
    (void)xmp_simple_value(packet, "pdf:Trapped");
    (void)xmp_simple_value(packet, "pdfxid:GTS_PDFXVersion");
    struct Edit {
        std::string_view name;
        std::string_view namespace_uri;
        XmpForm form;
        std::string_view value;
    };
    const Edit edits[] = {
        {"dc:title", kDublinCoreNamespace, XmpForm::LanguageAlternative, "T<i>tle & \"x\""},
        {"dc:creator", kDublinCoreNamespace, XmpForm::OrderedArray, "O'Neil"},
        {"pdf:Producer", kPdfSchemaNamespace, XmpForm::Simple, "P\x01"},
        {"pdf:Keywords", kPdfSchemaNamespace, XmpForm::Simple, ""},
        {"xmp:CreatorTool", kXmpBasicNamespace, XmpForm::Simple, "tool"},
    };
    for (const Edit& edit : edits) {
        const auto updated =
            update_xmp_property(packet, edit.name, edit.namespace_uri, edit.form, edit.value);
        if (!updated) continue;
        // Nothing before the first mention of the property, or before the
        // first "</rdf:RDF>", changes: a new description goes before the last
        // one still standing once the old property is gone, and a quoted
        // attribute value removed with it may have held the later ones.
        constexpr std::string_view kClose = "</rdf:RDF>";
        const std::size_t first = std::min(packet.find(edit.name), packet.find(kClose));
        const std::size_t kept = first == std::string_view::npos ? 0 : first;
        // An element edit starts at the "<" before the name, an attribute
        // edit at the white space before it (non-ASCII white space is made
        // of bytes from 0x80 up).
        std::size_t start = kept == 0 ? 0 : kept - 1;
        while (start > 0) {
            const auto c = static_cast<unsigned char>(packet[start - 1]);
            if (c != ' ' && (c < '\t' || c > '\r') && c < 0x80) break;
            --start;
        }
        // The bytes before a removed attribute and those after it may join
        // into a "</rdf:RDF>", before which the new description then goes.
        start -= std::min(start, kClose.size() - 1);
        if (updated->compare(0, start, packet.substr(0, start)) != 0) __builtin_trap();
        (void)xmp_simple_value(*updated, edit.name);
    }
    return 0;
}
