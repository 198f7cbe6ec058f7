// Random bytes as a page's content. Our content reader reads them or
// declines them; either way the page's capture must be MuPDF's
// interpreter's, glyph for glyph.
#include <cstdint>
#include <exception>
#include <string>

#include "render/content_ops.hpp"
#include "render/testing/random_content.hpp"
#include "text/testing/page_digest.hpp"
#include "text/testing/text_page_runner.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::text;
    ts::render::ContentOperations ops;
    const bool read = ts::render::read_content_operations({data, size}, ops);
    if (!read || size > 64 * 1024) return 0;
    fixtures::TextPageRunner runner(
        ts::render::fixtures::content_page(std::string(reinterpret_cast<const char*>(data), size)));
    if (!runner.opened()) return 0;
    // A digest, or 0 when MuPDF refused the page.
    const auto capture = [&](bool mupdf_reads) -> std::uint64_t {
        try {
            return fixtures::digest_of(runner.capture(0, {}, nullptr, mupdf_reads));
        } catch (const std::exception&) {
            return 0;
        }
    };
    if (capture(false) != capture(true)) __builtin_trap();
    return 0;
}
