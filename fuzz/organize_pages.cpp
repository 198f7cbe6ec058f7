// Opens arbitrary bytes as a PDF and runs the page-organisation routines on
// it: the page list, the open-time tree repair, each page edit and the
// initial view. Every edit either succeeds, leaving a page list of the
// expected length, or fails with an error; none may crash or hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cos/open.hpp"
#include "organize/initial_view.hpp"
#include "organize/page_boxes.hpp"
#include "organize/page_operations.hpp"
#include "organize/page_refs.hpp"
#include "organize/rebuild_page_tree.hpp"
#include "organize/transitions.hpp"

namespace {

using namespace ts;

// A small decode limit keeps decompression bombs within the fuzzer's memory.
constexpr std::uint64_t kDecodeLimit = 16 * 1024 * 1024;

std::uint64_t pages_of(const cos::Document& document) {
    return organize::count_pages(document).value_or(0);
}

void edit_copies(const cos::Document& document) {
    const std::uint64_t count = pages_of(document);
    const std::vector<std::uint64_t> first_and_last = {0, count == 0 ? 0 : count - 1};
    {
        cos::Document copy = cos::copy_document(document);
        if (organize::rotate_pages(copy, first_and_last, 90) && pages_of(copy) != count) {
            __builtin_trap();
        }
    }
    {
        cos::Document copy = cos::copy_document(document);
        if (organize::move_pages(copy, first_and_last, 1) && pages_of(copy) != count) {
            __builtin_trap();
        }
    }
    {
        cos::Document copy = cos::copy_document(document);
        if (organize::reverse_pages(copy, first_and_last) && pages_of(copy) != count) {
            __builtin_trap();
        }
    }
    {
        cos::Document copy = cos::copy_document(document);
        if (organize::insert_blank_page(copy, 1, 100, 200) && pages_of(copy) != count + 1) {
            __builtin_trap();
        }
    }
    {
        cos::Document copy = cos::copy_document(document);
        organize::BoxChange margins{organize::BoxChange::Kind::Margins, {1, 1, 1, 1}};
        (void)organize::set_page_boxes(copy, first_and_last, organize::BoxKind::CropBox, margins);
        (void)organize::read_page_boxes(copy);
    }
    {
        cos::Document copy = cos::copy_document(document);
        organize::PageTransition fly;
        fly.style = "Fly";
        (void)organize::set_page_transitions(copy, first_and_last, fly, 2.0f);
    }
    {
        cos::Document copy = cos::copy_document(document);
        const organize::InitialView view = organize::read_initial_view(copy);
        (void)organize::set_initial_view(copy, view);
        (void)organize::display_doc_title(copy);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto loaded = cos::load_document(cos::share_bytes(cos::Bytes(data, data + size)),
                                     cos::OpenCredentials::password(), kDecodeLimit);
    if (!loaded) return 0;
    cos::Document document = std::move(*loaded);
    (void)organize::collect_page_refs(document);
    edit_copies(document);
    cos::Document repaired = cos::copy_document(document);
    if (auto found = organize::rebuild_page_tree(repaired); found && *found > 0) {
        if (pages_of(repaired) != *found) __builtin_trap();
        edit_copies(repaired);
    }
    return 0;
}
