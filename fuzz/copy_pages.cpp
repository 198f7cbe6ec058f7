// Opens arbitrary bytes as a PDF, copies every page (the first one twice)
// into a new document, merges duplicate resources, turns the first page into
// a form and saves the result. Each step either succeeds or fails with an
// error; a successful copy must leave one new page per index.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "organize/dedupe.hpp"
#include "organize/page_copy.hpp"
#include "organize/page_forms.hpp"
#include "organize/page_refs.hpp"

namespace {

using namespace ts;

// A small decode limit keeps decompression bombs within the fuzzer's memory.
constexpr std::uint64_t kDecodeLimit = 16 * 1024 * 1024;
// Enough pages to reach every shape of tree a small input can hold.
constexpr std::uint64_t kMaxPages = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto loaded = cos::load_document(cos::share_bytes(cos::Bytes(data, data + size)),
                                     cos::OpenCredentials::password(), kDecodeLimit);
    if (!loaded) return 0;
    const cos::Document source = std::move(*loaded);
    const std::uint64_t count = std::min(organize::count_pages(source).value_or(0), kMaxPages);
    std::vector<std::uint64_t> indices;
    if (count > 0) indices.push_back(0);
    for (std::uint64_t i = 0; i < count; ++i) indices.push_back(i);

    cos::Document target = cos::new_document();
    if (auto copy = organize::copy_objects_with_map(target, source, indices, 0, false)) {
        if (copy->new_pages.size() != indices.size()) __builtin_trap();
        if (organize::count_pages(target).value_or(0) != indices.size()) __builtin_trap();
        std::vector<cos::Reference> everything;
        for (const std::uint32_t number : cos::object_numbers(target)) {
            everything.push_back({number, cos::object_generation(target, number)});
        }
        (void)organize::merge_duplicate_resources(target, everything, false);
        if (count > 0) (void)organize::pages_as_form_xobjects(target, source, 0);
        (void)cos::save_document(target, cos::SaveOptions{});
    }
    return 0;
}
