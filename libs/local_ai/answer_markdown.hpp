#pragma once
// The model's Markdown answer as display blocks: a safe subset (no links to
// follow, no raw HTML), bounded in size and shape. Converted once on the
// worker; the answer area draws the blocks every frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ts::local_ai {

struct AnswerSpan {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool code = false;
    bool operator==(const AnswerSpan&) const = default;
};

enum class TextKind : std::uint8_t { paragraph = 0, heading = 1, code_block = 2 };

struct TextBlock {
    std::string prefix;  // "•", "3.", "☐", "☑" or empty
    std::vector<AnswerSpan> spans;
    std::uint64_t indent = 0;
    TextKind kind = TextKind::paragraph;
    std::uint8_t level = 0;
    bool quote = false;
    bool operator==(const TextBlock&) const = default;
};

struct RuleBlock {
    bool operator==(const RuleBlock&) const = default;
};

using TableCell = std::vector<AnswerSpan>;
using TableRow = std::vector<TableCell>;

struct TableBlock {
    std::vector<TableRow> rows;  // the first is the header row when there is one
    bool operator==(const TableBlock&) const = default;
};

using AnswerBlock = std::variant<TextBlock, RuleBlock, TableBlock>;

inline constexpr std::size_t kMaxAnswerMarkdownBytes = 24000;
inline constexpr std::size_t kMaxMarkdownEvents = 32768;
inline constexpr std::size_t kMaxMarkdownDepth = 32;
inline constexpr std::size_t kMaxAnswerBlocks = 2048;
inline constexpr std::size_t kMaxAnswerTableCells = 2048;
inline constexpr int kMaxUnderlineNesting = 32;

// Never fails: an answer past a limit becomes one plain paragraph.
std::vector<AnswerBlock> parse_answer_markdown(std::string_view text);

}  // namespace ts::local_ai
