// Opens arbitrary bytes as a PDF and takes the XFA out of it, reading its
// flags and stored layout before, then reports and saves: every failure
// must be a value, and what was written must save.
#include "xfa/remove_xfa.hpp"

#include <cstddef>
#include <cstdint>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "xfa/form_state.hpp"
#include "xfa/removal_report.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return 0;
    (void)xfa::xfa_form_flags(*document);
    (void)xfa::read_xfa_layout_warnings(*document);
    auto removed = xfa::remove_xfa(*document);
    if (!removed) return 0;
    (void)xfa::xfa_removal_report(*removed);
    (void)xfa::xfa_form_flags(*document);
    (void)cos::save_document(*document, cos::SaveOptions{});
    return 0;
}
