// Arbitrary bytes opened as a PDF; every page (at most four) gets one mark
// over the middle of its visible box, and goes through the page steps of
// applying redactions: resources localized, content rewritten (images and
// forms included) and stored, then the shared resources cleaned and the
// document saved. A page written without complaint must show nothing under
// its mark when counted again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "redact/shared_resources.hpp"
#include "redact/testing/page_rewrite.hpp"

namespace {

using namespace ts;

constexpr std::size_t kMaxInput = 32 * 1024;
constexpr std::size_t kMaxPages = 4;

void check(bool condition) {
    if (!condition) std::abort();
}

cos::Rect middle_of(const cos::Rect& box) {
    const double w = box.x1 - box.x0;
    const double h = box.y1 - box.y0;
    return {box.x0 + w / 4, box.y0 + h / 4, box.x1 - w / 4, box.y1 - h / 4};
}

// Nothing under the mark when the written page is counted again.
void check_page_is_clean(const cos::Document& document, std::size_t index, const cos::Rect& mark) {
    cos::Document copy = cos::copy_document(document);
    const cos::PageEntry page = cos::collect_pages(copy).at(index);
    auto contents = redact::read_page_contents(copy, page.dict, index);
    check(contents.has_value());  // what was just written reads back
    const cos::Object* entry = dict_get(page.dict, "Resources");
    const cos::Dictionary resources =
        entry ? redact::resolved_dictionary(copy, *entry).value_or(cos::Dictionary{})
              : cos::Dictionary{};
    redact::RedactionReport untouched;
    redact::RedactionContext count = redact::new_redaction_context({mark}, true, untouched);
    const redact::RedactedContent counted =
        redact::redact_content_stream(copy, count, contents->bytes, resources, cos::Matrix{});
    check(counted.error || counted.found_count == 0);
    check(untouched == redact::RedactionReport{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    auto document =
        cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!document) return 0;
    const std::vector<cos::PageEntry> pages = cos::collect_pages(*document);
    const std::size_t count = std::min(pages.size(), kMaxPages);
    std::vector<cos::Rect> marks;
    for (std::size_t i = 0; i < count; ++i) {
        marks.push_back(middle_of(cos::page_crop_box(pages[i].dict, *document)));
    }
    std::vector<std::size_t> indexes(count);
    std::iota(indexes.begin(), indexes.end(), std::size_t{0});
    if (!redact::localize_page_resources(*document, indexes)) return 0;

    redact::RedactionReport report;
    redact::testing::RemovedResources removed;
    for (std::size_t i = 0; i < count; ++i) {
        const auto result =
            redact::testing::rewrite_page(*document, i, {marks[i]}, report, removed);
        if (result && !result->vertical_text) check_page_is_clean(*document, i, marks[i]);
    }
    if (!redact::rewrite_page_resources(*document, removed.xobjects, removed.properties)) return 0;
    (void)cos::save_document(*document, {});
    return 0;
}
