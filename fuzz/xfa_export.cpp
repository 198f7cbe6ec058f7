// Opens arbitrary bytes as a PDF and exports its XFA data as XML and XDP:
// every failure must be a value, and what was exported must parse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cos/open.hpp"
#include "xfa/data_export.hpp"
#include "xfa/datasets.hpp"
#include "xfa/xml_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return 0;
    constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    for (bool xdp : {false, true}) {
        auto exported = xfa::export_xfa_data(*document, xdp, "a&b.pdf");
        if (!exported) continue;
        if (!exported->starts_with(kDeclaration)) std::abort();
        if (!xfa::read_xml(std::string_view(*exported).substr(kDeclaration.size()),
                           xfa::kDatasetsNodeLimit)) {
            std::abort();
        }
    }
    return 0;
}
