// Arbitrary bytes as a PDF, or as raw page content when the first byte is
// odd: the paragraphs and text regions of the first pages, and every text
// put through the drawing-to-typed-order conversion, without crashing,
// hanging or pointing past the lists they index.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "content/content_parser.hpp"
#include "cos/open.hpp"
#include "edit/paragraphs.hpp"
#include "edit/script_order.hpp"
#include "edit/text_regions.hpp"

namespace {

using namespace ts;

constexpr std::size_t kPagesLooked = 4;

void check(bool condition) {
    if (!condition) std::abort();
}

void check_regions(const std::vector<edit::Paragraph>& paragraphs) {
    for (bool mixed : {true, false}) {
        for (const edit::TextRegion& region : edit::build_text_regions(paragraphs, mixed)) {
            for (std::size_t p : region.paragraphs) check(p < paragraphs.size());
            for (const edit::TextPiece& piece : region.pieces) {
                check(piece.start <= piece.end && piece.end <= region.text.size());
            }
        }
    }
    for (const edit::Paragraph& p : paragraphs) (void)edit::visual_to_logical(p.text);
}

void raw_content(std::string_view content) {
    (void)edit::visual_to_logical(content);
    const std::vector<std::uint8_t> bytes(content.begin(), content.end());
    const std::size_t end = bytes.size();
    const content::ParsedContent parsed =
        content::parse_content(bytes, std::span<const std::size_t>(&end, 1), 64 << 20);
    cos::Document document = cos::new_document();
    cos::Dictionary fonts, properties;
    edit::FontCache cache;
    edit::TextInterpreterState state;
    std::vector<edit::XObjectCall> calls;
    std::vector<edit::ContentTextRun> runs = edit::interpret_text_runs(
        document, parsed.operations, fonts, cache, state, &calls, &properties);
    check(state.saved.size() <= edit::kMaxSavedStates &&
          state.blocks.size() <= edit::kMaxOpenBlocks);
    check_regions(edit::paragraphs_of_runs(std::move(runs), std::span<const std::size_t>(&end, 1),
                                           parsed.operations));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        raw_content(rest);
        return 0;
    }
    cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(rest.begin(), rest.end()));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return 0;
    for (std::size_t page = 0; page < kPagesLooked; ++page) {
        auto paragraphs = edit::read_paragraphs(*document, page);
        if (!paragraphs) break;
        check_regions(*paragraphs);
    }
    return 0;
}
