// Arbitrary PDFs through the optimizer's image passes (fragment merging,
// resolution measurement, downsampling and re-encoding), and arbitrary JPEG
// bytes through image sample decoding, without crashing or hanging.
//
// An input starting with 'J' is a JPEG case: two bytes of width, two of
// height (big-endian), one of components, then the JPEG data. Anything
// else is read as a PDF.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "optimize/fragments.hpp"
#include "optimize/image_pass.hpp"
#include "optimize/image_samples.hpp"
#include "optimize/resolution.hpp"

namespace {

using namespace ts;

void check(bool condition) {
    if (!condition) std::abort();
}

void fuzz_jpeg(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return;
    const unsigned width = data[1] << 8 | data[2];
    const unsigned height = data[3] << 8 | data[4];
    const unsigned components = data[5] % 4;
    cos::Dictionary dict;
    cos::dict_set(dict, "Width", cos::Object::integer(width));
    cos::dict_set(dict, "Height", cos::Object::integer(height));
    cos::dict_set(dict, "Filter", cos::Object::name("DCTDecode"));
    const cos::Stream stream = cos::new_stream(std::move(dict), cos::Bytes(data + 6, data + size));
    const auto samples = optimize::decode_image_samples(stream, components);
    if (samples) {
        check(samples->size() == std::size_t{width} * height * (components == 1 ? 1 : 3));
    }
}

void fuzz_pdf(const std::uint8_t* data, std::size_t size) {
    cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return;
    std::vector<cos::Reference> pages;
    for (const cos::PageEntry& page : cos::collect_pages(*document)) {
        if (page.number != 0) pages.push_back({page.number, page.generation});
    }
    const auto go_on = [](const optimize::OptimizeProgress&) { return true; };
    optimize::OptimizeReport report;
    for (const cos::Reference page : pages) {
        auto merged = optimize::merge_page_fragments(*document, page,
                                                     report.fragment_groups_merged, go_on);
        if (merged) report.fragments_merged += *merged;
    }
    const optimize::ResolutionMap map = optimize::measure_image_resolutions(*document, pages);
    for (const auto& [image, resolution] : map) check(resolution > 0);
    check(optimize::optimize_images(*document, optimize::OptimizeSettings{}, map, go_on, report)
              .has_value());
    check(report.image_bytes_after <= report.image_bytes_before);
    check(report.images_downsampled + report.images_recompressed <= report.images_examined);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0 && data[0] == 'J') {
        fuzz_jpeg(data, size);
    } else {
        fuzz_pdf(data, size);
    }
    return 0;
}
