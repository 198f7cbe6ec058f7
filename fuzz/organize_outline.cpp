// Opens arbitrary bytes as a PDF and reads its page labels and bookmarks the
// ways page organisation does, then deletes the first page of a copy, which
// walks labels, fields, named destinations, bookmarks and links. Each either
// succeeds or fails with an error; none may crash or hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cos/open.hpp"
#include "organize/outline_entries.hpp"
#include "organize/page_deletion.hpp"
#include "organize/page_import.hpp"
#include "organize/page_labels.hpp"
#include "organize/page_refs.hpp"

namespace {

using namespace ts;

// A small decode limit keeps decompression bombs within the fuzzer's memory.
constexpr std::uint64_t kDecodeLimit = 16 * 1024 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto loaded = cos::load_document(cos::share_bytes(cos::Bytes(data, data + size)),
                                     cos::OpenCredentials::password(), kDecodeLimit);
    if (!loaded) return 0;
    const cos::Document& document = *loaded;
    (void)organize::read_page_labels(document);
    (void)organize::read_outline_entries(document, 64);
    const std::vector<organize::OutlineItem> items =
        organize::read_source_outline(document, organize::ReferenceMap{});
    if (items.size() > organize::kMaxSourceOutlineItems) __builtin_trap();
    cos::Document copy = cos::copy_document(document);
    const std::uint64_t pages = organize::count_pages(copy).value_or(0);
    if (organize::delete_pages(copy, std::vector<std::uint64_t>{0}) &&
        organize::count_pages(copy).value_or(0) != pages - 1) {
        __builtin_trap();
    }
    return 0;
}
