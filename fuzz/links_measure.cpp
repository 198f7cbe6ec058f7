// Arbitrary bytes as text through the web-address search, and as a PDF
// through the link reader and editors, the measurement listing and the
// snapping geometry: every failure must be a value, and the matches must be
// ordered, apart and inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "annot/links.hpp"
#include "annot/web_addresses.hpp"
#include "base/utf8.hpp"
#include "cos/open.hpp"
#include "measure/measure_page.hpp"
#include "measure/measurements.hpp"
#include "measure/measurements_csv.hpp"
#include "measure/snapping.hpp"

namespace {

using namespace ts;

void search_text(const std::uint8_t* data, std::size_t size) {
    const std::vector<char32_t> text =
        base::code_points(std::string_view(reinterpret_cast<const char*>(data), size));
    std::size_t end = 0;
    for (const annot::WebAddressMatch& match : annot::find_web_addresses(text)) {
        if (match.start < end || match.end <= match.start || match.end > text.size()) std::abort();
        end = match.end;
    }
}

void read_document(const cos::Document& document) {
    const std::vector<annot::LinkInfo> links = annot::read_links(document);
    const measure::MeasurementList list = measure::list_measurements(document);
    (void)measure::write_measurements_csv(list.measurements);
    for (std::size_t page : {0u, 1u}) {
        if (auto geometry = measure::snap_geometry(document, page)) {
            (void)measure::snap_to_geometry(*geometry, {10, 10}, 50, {});
        }
        (void)measure::scale_at_point(document, page, {10, 10}, 1, "in");
        (void)measure::page_to_view_point(document, page, {10, 10});
    }
    const annot::LinkAppearance look;
    for (std::size_t index : {0u, 1u}) {
        cos::Document copy = document;
        (void)annot::edit_link(copy, 0, index, annot::LinkArea{0, 0, 20, 20},
                               annot::LinkTarget{annot::LinkTarget::WebAddress{"http://a.b"}},
                               look);
        copy = document;
        (void)annot::delete_link(copy, 0, index);
    }
    cos::Document copy = document;
    (void)annot::create_link(copy, 0, {0, 0, 20, 20}, {annot::LinkTarget::Page{0}}, look);
    (void)annot::remove_page_links(copy, std::nullopt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    search_text(data, size);
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (document) read_document(*document);
    return 0;
}
