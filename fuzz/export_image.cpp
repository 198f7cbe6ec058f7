// The image XObjects of a fuzzed PDF exported as picture files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "create/image_export.hpp"

// Loads the input as a PDF and drives image export along two routes: by page, where every returned
// picture must carry data and a png or jpg extension, and by object number, where the result is
// dropped. Input that does not load ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto document = ts::cos::load_document(ts::cos::share_bytes({data, data + size}),
                                           ts::cos::OpenCredentials::password(std::nullopt),
                                           std::uint64_t{64} << 20);
    if (!document) return 0;
    const std::size_t pages = std::min<std::size_t>(ts::cos::collect_pages(*document).size(), 8);
    std::vector<std::uint64_t> indices;
    for (std::size_t i = 0; i < pages; ++i) indices.push_back(i);
    const auto exported = ts::create::export_page_images(*document, indices, 1);
    for (const auto& image : exported.images) {
        if (!image.data || (image.extension != "png" && image.extension != "jpg")) std::abort();
    }
    // These numbers are tried blindly, so the exporter also meets objects that are absent or not
    // images.
    for (std::uint32_t number = 1; number < 32; ++number)
        (void)ts::create::export_image_xobject(*document, number);
    return 0;
}
