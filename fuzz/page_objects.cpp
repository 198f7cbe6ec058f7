// Group selection without crashing, hanging or half-done moves: arbitrary
// PDFs through the object listing, moves of fixed selections (which either
// succeed and list again, or leave the document exactly as it was) and the
// preview without a text region.
#include "edit/page_objects.hpp"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "edit/object_moves.hpp"
#include "edit/paragraph_preview.hpp"

namespace {

using namespace ts;

constexpr std::size_t kPagesLooked = 2;

void check(bool condition) {
    if (!condition) std::abort();
}

cos::Bytes saved(const cos::Document& document) {
    auto bytes = cos::save_document(document, cos::SaveOptions{});
    return bytes ? std::move(*bytes) : cos::Bytes{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return 0;
    const std::size_t pages = cos::collect_pages(*document).size();
    for (std::uint64_t page = 0; page < pages && page < kPagesLooked; ++page) {
        auto objects = edit::page_object_list(*document, page);
        std::vector<edit::ObjectKey> all;
        if (objects) {
            for (const edit::PageObject& object : *objects) all.push_back(object.key());
        }
        const std::vector<std::vector<edit::ObjectKey>> selections{
            all,
            {{0, edit::ObjectSource::AddedItem}},
            {{0, edit::ObjectSource::TextRegion}},
            {{0, edit::ObjectSource::Image}}};
        for (const auto& selection : selections) {
            const cos::Bytes before = saved(*document);
            cos::Document work = cos::copy_document(*document);
            if (edit::move_objects(work, page, selection, 10, -5)) {
                check(edit::page_object_list(work, page).has_value());
            } else {
                check(saved(work) == before);
            }
        }
        cos::Document preview = cos::copy_document(*document);
        (void)edit::remove_paragraph_for_preview(preview, page, 0);
    }
    return 0;
}
