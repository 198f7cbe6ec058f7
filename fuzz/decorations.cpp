// Arbitrary PDFs through the decoration layers: the content analysis of
// each page, a layer appended over (or behind) a page and removed again,
// a stamped layer, and the listing of added items, all without crashing,
// hanging or losing track of what was added.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "edit/added_items.hpp"
#include "edit/content_wrapping.hpp"
#include "edit/page_content_list.hpp"
#include "edit/page_layers.hpp"
#include "edit/stamp.hpp"

namespace {

using namespace ts;

constexpr std::size_t kPagesLooked = 8;

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool behind = data[0] & 1;
    cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data + 1, data + size));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return 0;

    const std::vector<cos::PageEntry> pages = cos::collect_pages(*document);
    for (std::size_t i = 0; i < pages.size() && i < kPagesLooked; ++i) {
        const auto elements = edit::page_contents_elements(*document, pages[i].dict);
        (void)edit::analyse_content_wrapping(*document, elements);
    }
    const edit::AddedItems before = edit::list_added_items(*document);
    for (const edit::AddedItem& item : before.items) check(item.page < pages.size());
    if (pages.empty()) return 0;

    const std::vector<std::uint64_t> first{0};
    const std::vector<cos::PageEntry> writable = cos::pages_with_objects(*document, first);
    check(writable.size() == pages.size() && writable[0].number != 0);
    const std::string_view layer = "q 0 0 1 rg 0 0 10 10 re f Q";
    const auto appended =
        edit::append_page_content(*document, {writable[0].number, writable[0].generation},
                                  "Watermark", cos::Bytes(layer.begin(), layer.end()), behind);
    if (appended) {
        const edit::AddedItems after = edit::list_added_items(*document);
        check(!after.decorations.empty());
        const auto removed =
            edit::remove_page_decorations(*document, first, edit::DecorationKind::Watermark);
        check(removed && *removed >= 1);
    }
    const std::string_view stamp = "/OCR BMC BT 3 Tr /TSHelv 9 Tf (x) Tj ET EMC";
    (void)edit::stamp_page_content(*document, 0, "OCR", cos::Bytes(stamp.begin(), stamp.end()));
    (void)edit::list_added_items(*document);
    return 0;
}
