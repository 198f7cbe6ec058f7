// Opens arbitrary bytes as a PDF, reads its comment list and draws the
// appearances its comments lack, as the engine does at every open.
#include <cstddef>
#include <cstdint>

#include "annot/comment_list.hpp"
#include "annot/redraw.hpp"
#include "cos/open.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return 0;
    (void)annot::read_comment_list(*document);
    annot::AppearanceCache cache;
    if (auto drawn = annot::draw_missing_appearances(*document, cache)) {
        (void)annot::read_comment_list(*drawn);
        // A second pass over the same cache reuses what the first built.
        (void)annot::draw_missing_appearances(*document, cache);
    }
    return 0;
}
