// Opens arbitrary bytes as a PDF, builds a new document from its first page
// (with the XObject usage analysis and the carried identity) and combines
// the source with itself (bookmarks, attachments, merged resources), then
// prepares both as the engine hands them out: rewritten and reopened. Each
// step either succeeds or fails with an error; what we wrote must reopen
// with the pages it holds.
#include "engine/derived_documents.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

#include "cos/open.hpp"
#include "organize/combine.hpp"
#include "organize/derived_document.hpp"
#include "organize/page_refs.hpp"

namespace {

using namespace ts;

// A small decode limit keeps decompression bombs within the fuzzer's memory.
constexpr std::uint64_t kDecodeLimit = 16 * 1024 * 1024;
constexpr std::uint64_t kMaxPages = 32;

void prepare(engine::Engine& engine, const cos::Document& document) {
    auto prepared = engine::prepare_source_document(engine, document);
    if (!prepared && prepared.error().kind() == engine::EngineError::Kind::ReopenFailed) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto loaded = cos::load_document(cos::share_bytes(cos::Bytes(data, data + size)),
                                     cos::OpenCredentials::password(), kDecodeLimit);
    if (!loaded) return 0;
    const cos::Document source = std::move(*loaded);
    const std::uint64_t count = std::min(organize::count_pages(source).value_or(0), kMaxPages);
    engine::Engine engine;
    engine.now_hook = [] { return std::int64_t{1'700'000'000}; };

    if (count > 0) {
        const std::array<std::uint64_t, 1> first{0};
        if (auto built = organize::build_document_from_pages(source, first)) {
            if (organize::count_pages(*built).value_or(0) != 1) __builtin_trap();
            prepare(engine, *built);
        }
    }

    std::vector<std::uint64_t> pages(count);
    std::iota(pages.begin(), pages.end(), std::uint64_t{0});
    const std::vector<organize::CombinePart> parts = {{"first", &source, 0, pages},
                                                      {"second", &source, 1, pages}};
    if (auto combined = organize::combine_sources(parts, false)) {
        if (organize::count_pages(combined->document).value_or(0) != 2 * count) __builtin_trap();
        prepare(engine, combined->document);
    }
    return 0;
}
