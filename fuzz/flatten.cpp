// Opens arbitrary bytes as a PDF and flattens every page in each comment
// scope, with and without form fields, each on its own copy, then saves
// the result: every failure must be a value, and what was written must
// save.
#include "edit/flatten.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return 0;
    std::vector<std::uint64_t> pages(cos::collect_pages(*document).size());
    for (std::size_t i = 0; i < pages.size(); ++i) pages[i] = i;
    for (const edit::CommentScope scope :
         {edit::CommentScope::NoComments, edit::CommentScope::AllComments,
          edit::CommentScope::FillSignItems}) {
        for (const bool form_fields : {false, true}) {
            cos::Document copy = *document;
            if (edit::flatten_pages(copy, pages, scope, form_fields)) {
                (void)cos::save_document(copy, cos::SaveOptions{});
            }
        }
    }
    return 0;
}
