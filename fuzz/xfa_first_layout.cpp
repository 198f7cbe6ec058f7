// Opens arbitrary bytes as a PDF, lays its XFA form out and saves the
// result: every failure must be a value, and every file written after a
// layout must load again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "xfa/form_layout.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return 0;
    (void)xfa::should_lay_out_xfa(*document);
    if (!xfa::lay_out_xfa_form(*document)) return 0;
    auto saved = cos::save_document(*document, cos::SaveOptions{});
    if (!saved) return 0;
    auto reloaded = cos::load_document(cos::share_bytes(std::move(*saved)),
                                       cos::OpenCredentials::password(), 16 << 20);
    if (!reloaded) std::abort();
    return 0;
}
