/*
 * Feeds short Markdown texts to parse_answer_markdown and checks the blocks that come back: their
 * kind, order, markers, indent and span styles. Further tests drive the input past the depth,
 * block, cell and byte limits and check the fallback or the cut. Block counts are asserted before
 * blocks are picked by index, so a wrong count ends the test there.
 */
#include "local_ai/answer_markdown.hpp"

#include <gtest/gtest.h>

namespace ts::local_ai {
namespace {

// A bad index or another kind of block throws, which fails the test instead of reading wrong
// memory.
const TextBlock& text_block(const std::vector<AnswerBlock>& blocks, std::size_t i) {
    return std::get<TextBlock>(blocks.at(i));
}

// Drops the styles, so a check on the wording does not depend on how the text was split into
// spans.
std::string plain_text(const std::vector<AnswerSpan>& spans) {
    std::string text;
    for (const auto& span : spans) text += span.text;
    return text;
}

TEST(AnswerMarkdown, HeadingsParagraphsAndStyles) {
    const auto blocks = parse_answer_markdown(
        "# Title\n\n#### Small\n\nSome **bold** and *it\nalic* and ~~gone~~ and `code`.");
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(text_block(blocks, 0).kind, TextKind::heading);
    EXPECT_EQ(text_block(blocks, 0).level, 1);
    EXPECT_EQ(text_block(blocks, 1).level, 4);
    const auto& spans = text_block(blocks, 2).spans;
    // The nine are "Some ", "bold", " and ", "it alic", " and ", "gone", " and ", "code" and ".";
    // the odd indexes hold the styled ones.
    ASSERT_EQ(spans.size(), 9u);
    EXPECT_EQ(spans[8].text, ".");
    EXPECT_EQ(spans[1], (AnswerSpan{.text = "bold", .bold = true}));
    // Two words in one emphasis across a soft break are one span.
    EXPECT_EQ(spans[3], (AnswerSpan{.text = "it alic", .italic = true}));
    EXPECT_EQ(spans[5], (AnswerSpan{.text = "gone", .strikethrough = true}));
    EXPECT_EQ(spans[7].text, "code");
    EXPECT_TRUE(spans[7].code);
}

// The nested bullet sits between 4 and 5 to show that the outer list's counter survives an inner
// list. The task items form a new top-level list, so their indent is 0 again.
TEST(AnswerMarkdown, ListsNumberNestAndTick) {
    const auto blocks =
        parse_answer_markdown("3. one\n4. two\n   - inner\n5. three\n\n- [ ] todo\n- [x] done\n");
    std::vector<std::pair<std::string, std::uint64_t>> seen;
    for (const auto& block : blocks) {
        const auto& text = std::get<TextBlock>(block);
        seen.emplace_back(text.prefix + " " + plain_text(text.spans), text.indent);
    }
    const std::vector<std::pair<std::string, std::uint64_t>> expected = {
        {"3. one", 0},   {"4. two", 0}, {"• inner", 1},
        {"5. three", 0}, {"☐ todo", 0}, {"☑ done", 0}};
    EXPECT_EQ(seen, expected);
}

TEST(AnswerMarkdown, LinksImagesAndHtmlAreInert) {
    const auto blocks = parse_answer_markdown(
        "[click](http://evil.example) ![alt text](x.png) <u>under</u> <U>too</U> <b>bold</b>\n\n"
        "<script>alert(1)</script>\n");
    ASSERT_EQ(blocks.size(), 2u);
    const auto& spans = text_block(blocks, 0).spans;
    const std::string text = plain_text(spans);
    EXPECT_EQ(text, "click [Image: alt text] under too <b>bold</b>");
    EXPECT_EQ(text.find("evil.example"), std::string::npos);
    // Both start false, so a missing span fails the test as well as one without underline.
    bool underlined_under = false, underlined_too = false;
    for (const auto& span : spans) {
        if (span.text.find("under") != std::string::npos) underlined_under = span.underline;
        if (span.text.find("too") != std::string::npos) underlined_too = span.underline;
        // A <b> tag is not interpreted: it stays as text in the style around it, which here is no
        // longer underlined.
        if (span.text.find("<b>") != std::string::npos) {
            EXPECT_FALSE(span.underline);
        }
    }
    EXPECT_TRUE(underlined_under);
    EXPECT_TRUE(underlined_too);
    // An HTML block is shown as its text, never interpreted.
    EXPECT_EQ(plain_text(text_block(blocks, 1).spans), "<script>alert(1)</script>\n");
}

TEST(AnswerMarkdown, CodeBlocksQuotesAndRules) {
    const auto blocks = parse_answer_markdown("```\nint x;\n```\n\n> quoted\n\n---\n\nafter");
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(text_block(blocks, 0).kind, TextKind::code_block);
    // The newline before the closing fence belongs to the block's text.
    EXPECT_EQ(text_block(blocks, 0).spans,
              (std::vector<AnswerSpan>{{.text = "int x;\n", .code = true}}));
    EXPECT_TRUE(text_block(blocks, 1).quote);
    EXPECT_EQ(plain_text(text_block(blocks, 1).spans), "quoted");
    EXPECT_TRUE(std::holds_alternative<RuleBlock>(blocks[2]));
    EXPECT_FALSE(text_block(blocks, 3).quote);
}

// The fence pushes no span, so the flush after it finds neither text nor prefix and adds nothing
// between the two paragraphs.
TEST(AnswerMarkdown, AnEmptyCodeFenceLeavesNoBlock) {
    const auto blocks = parse_answer_markdown("before\n\n```\n```\n\nafter");
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(plain_text(text_block(blocks, 0).spans), "before");
    EXPECT_EQ(plain_text(text_block(blocks, 1).spans), "after");
}

// Rows include the header, so the first table has three and the second two; the second count also
// shows that no rows carry over from the first table.
TEST(AnswerMarkdown, TablesKeepRowsCellsAndInlineCode) {
    const auto blocks = parse_answer_markdown(
        "| a | b | c |\n|---|---|---|\n| 1 | `x` | 3 |\n| 4 |\n\n| p |\n|---|\n| q |\n");
    ASSERT_EQ(blocks.size(), 2u);
    const auto& table = std::get<TableBlock>(blocks[0]);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(plain_text(table.rows[0][1]), "b");
    EXPECT_EQ(table.rows[1][1], (TableCell{{.text = "x", .code = true}}));
    EXPECT_EQ(table.rows[2].size(), 3u);  // the parser fills a short row
    EXPECT_EQ(std::get<TableBlock>(blocks[1]).rows.size(), 2u);
}

// Cells hold their own column number, so "69" in the last one shows that none was lost or shifted.
// The 140 cells stay well under the limit of 2048.
TEST(AnswerMarkdown, WideTableRowsKeepEveryCell) {
    std::string header = "|", rule = "|", row = "|";
    for (int i = 0; i < 70; ++i)
        header += " h |", rule += "---|", row += " " + std::to_string(i) + " |";
    const auto blocks = parse_answer_markdown(header + "\n" + rule + "\n" + row + "\n");
    ASSERT_EQ(blocks.size(), 1u);
    const auto& table = std::get<TableBlock>(blocks[0]);
    ASSERT_EQ(table.rows.size(), 2u);
    ASSERT_EQ(table.rows[1].size(), 70u);
    EXPECT_EQ(plain_text(table.rows[1][69]), "69");
}

// Each text breaks one limit: 40 nested quotes against a depth of 32, 2100 paragraphs against 2048
// blocks, and 2101 cells, header included, against 2048. All are shorter than 24000 bytes, so the
// fallback paragraph must equal the whole input, Markdown signs and newlines included.
TEST(AnswerMarkdown, HostileShapesFallBackToOnePlainParagraph) {
    std::string deep_quotes;
    for (int i = 0; i < 40; ++i) deep_quotes += "> ";
    deep_quotes += "deep";
    std::string many_paragraphs;
    for (int i = 0; i < 2100; ++i) many_paragraphs += "p\n\n";
    std::string many_cells = "| h |\n|---|\n";
    for (int i = 0; i < 2100; ++i) many_cells += "| c |\n";
    for (const std::string& text : {deep_quotes, many_paragraphs, many_cells}) {
        const auto blocks = parse_answer_markdown(text);
        ASSERT_EQ(blocks.size(), 1u);
        const auto& block = text_block(blocks, 0);
        EXPECT_EQ(block.spans, (std::vector<AnswerSpan>{{.text = text}}));
        EXPECT_EQ(block.kind, TextKind::paragraph);
        EXPECT_FALSE(block.quote);
    }
    // Just under the limits the structure stays.
    std::string fine;
    for (int i = 0; i < 2000; ++i) fine += "p\n\n";
    EXPECT_EQ(parse_answer_markdown(fine).size(), 2000u);
}

TEST(AnswerMarkdown, ConvertsOnlyTheFirst24000Bytes) {
    // The two bytes of é are the 24000th and 24001st, so a plain cut at 24000 would keep half a
    // character. The expected text drops é whole and ends after the 23999 letters.
    const std::string text = std::string(23999, 'a') + "\xC3\xA9" + "tail";
    const auto blocks = parse_answer_markdown(text);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(plain_text(text_block(blocks, 0).spans), std::string(23999, 'a'));
}

}  // namespace
}  // namespace ts::local_ai
