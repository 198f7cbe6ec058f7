// Any text through the answer's Markdown conversion: the limits on blocks
// and table cells hold whatever the model wrote.
#include "local_ai/answer_markdown.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::local_ai;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto blocks = parse_answer_markdown(text);
    if (blocks.size() > kMaxAnswerBlocks) std::abort();
    std::size_t cells = 0;
    for (const auto& block : blocks)
        if (const auto* table = std::get_if<TableBlock>(&block))
            for (const auto& row : table->rows) cells += row.size();
    if (cells > kMaxAnswerTableCells) std::abort();
    return 0;
}
