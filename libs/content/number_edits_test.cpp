/*
 * Holds an updated parse against the parser itself: after reparse_number_edits returns true, the
 * parse must match a full parse of the spliced and rejoined content, so no expected offset is
 * written by hand. When it returns false, the parse must still match the one from before the call.
 * The accepted and refused edits come from tables, and the last test covers a parse that ended in
 * an error.
 */
#include "content/number_edits.hpp"

#include <gtest/gtest.h>

#include <string>

#include "content/content_parser.hpp"
#include "content/joined_content.hpp"
#include "content/testing/content_bytes.hpp"

namespace ts::content {
namespace {

using fixtures::bytes;

// Streams joined as pages join them: each followed by one space.
JoinedContent joined(std::initializer_list<std::string_view> streams) {
    const std::vector<std::string_view> pieces(streams);
    return join_strs_with_spaces(pieces);
}

ParsedContent parse_numbers(const JoinedContent& content,
                            std::size_t budget = kParsedContentBudget) {
    return parse_content(content.bytes, content.stream_ends, budget);
}

// The edit replacing operation `index` of `content` by `text`.
ContentEdit replacing(const JoinedContent& content, std::size_t index, std::string_view text) {
    const Operation& op = parse_numbers(content).operations.at(index);
    return {op.start, op.end, bytes(text)};
}

// The content with the edits made, its streams joined again.
JoinedContent edited(const JoinedContent& before, const std::vector<ContentEdit>& edits) {
    return join_with_spaces(splice_content_streams(before, edits));
}

void expect_same_parse(const ParsedContent& got, const ParsedContent& want) {
    // Fatal, since the loop indexes both lists by `i`. It leaves only this function, so the
    // calling test runs on.
    ASSERT_EQ(got.operations.size(), want.operations.size());
    for (std::size_t i = 0; i < want.operations.size(); ++i) {
        SCOPED_TRACE(i);
        const Operation& a = got.operations[i];
        const Operation& b = want.operations[i];
        EXPECT_EQ(a.op, b.op);
        EXPECT_EQ(a.start, b.start);
        EXPECT_EQ(a.end, b.end);
        EXPECT_EQ(a.inline_image != nullptr, b.inline_image != nullptr);
        ASSERT_EQ(a.operands.size(), b.operands.size());
        for (std::size_t j = 0; j < b.operands.size(); ++j) {
            // Checked by itself, so that an integer where a real is wanted shows up whatever
            // objects_equal makes of the two.
            EXPECT_EQ(a.operands[j].kind(), b.operands[j].kind()) << j;
            EXPECT_TRUE(cos::objects_equal(a.operands[j], b.operands[j])) << j;
        }
    }
    EXPECT_EQ(got.skipped, want.skipped);
    EXPECT_EQ(got.stream_flags, want.stream_flags);
    EXPECT_EQ(got.error.has_value(), want.error.has_value());
}

struct Accepted {
    std::string_view name;
    JoinedContent content;
    // Operations are counted before any edit and listed in ascending order, as an edit that starts
    // before the previous one's end is refused.
    std::vector<std::pair<std::size_t, std::string_view>> edits;  // operation, new text
};

TEST(ReparseNumberEdits, GivesTheParseOfTheEditedContent) {
    // In the first case operation 1 spans bytes 2 to 18. Its new text has 22 bytes in place of 16,
    // so it ends at 23, the line break left out, and the Do operation after it moves from 19 to
    // 25. The second edit puts 15 bytes in place of 16, so what follows moves by 5 in all. In the
    // third case the leading line break puts q at 1 instead of 0.
    const Accepted cases[] = {
        {"two image moves, longer and shorter",
         joined({"q 8 0 0 8 10 20 cm /Im1 Do Q\nq 8 0 0 8 30 40 cm /Im1 Do Q\n"}),
         {{1, "1 0 0 1 10.5 -2.25 cm\n"}, {5, "8 0 0 8 3 4 cm\n"}}},
        {"the first operation, integers to reals",
         joined({"2 0 0 2 0 0 cm q Q"}),
         {{0, "2.5 0 0 2.5 -.125 3. cm\n"}}},
        {"operations without operands, and a line break in front",
         joined({"q\nQ f"}),
         {{0, "\nq\n"}, {2, "f"}}},
        {"damage, comments and a string left open around the edit",
         joined({"] q 8 0 0 8 1 2 cm % note\n/Im1 Do Q (never closed 1 0 0 1 0 0 cm"}),
         {{1, "8 0 0 8 11 -3 cm\n"}}},
        {"several streams, a comment over a separator after the edit",
         joined({"q 1 0 0 1 5 5 cm /A Do", "Q % runs over", "\n1 0 0 1 0 0 cm"}),
         {{1, "1 0 0 1 15 0 cm\n"}, {4, "1 0 0 1 1 1 cm"}}},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        std::vector<ContentEdit> edits;
        for (const auto& [index, text] : c.edits)
            edits.push_back(replacing(c.content, index, text));
        ParsedContent parsed = parse_numbers(c.content);
        ASSERT_TRUE(reparse_number_edits(parsed, c.content, edits));
        expect_same_parse(parsed, parse_numbers(edited(c.content, edits)));
    }
}

struct Refused {
    std::string_view name;
    std::string_view content;
    std::size_t operation;
    std::string_view text;
};

TEST(ReparseNumberEdits, LeavesOtherEditsToAFullParse) {
    // The new text of "fewer operands" reads as 5 numbers against 6. In "two operations for one"
    // the first token is q, not cm, and in the comment case "%" follows cm where only white space
    // may. In "damage just before" the gap holds ")", so it is not blank.
    const Refused cases[] = {
        {"another operator", "1 0 0 1 2 3 cm", 0, "1 0 0 1 2 3 Tm"},
        {"fewer operands", "1 0 0 1 2 3 cm", 0, "1 0 0 1 2 cm"},
        {"an old operand that is not a number", "/N 0 0 1 2 3 cm", 0, "1 0 0 1 2 3 cm"},
        {"a new operand that is not a number", "1 0 0 1 2 3 cm", 0, "1 0 0 1 2 (x) cm"},
        {"two operations for one", "1 0 0 1 2 3 cm", 0, "q 1 0 0 1 2 3 cm"},
        {"damage inside the old operation", "8 0 ] 0 8 1 2 cm", 0, "8 0 0 8 1 2 cm"},
        {"a comment in the new text", "1 0 0 1 2 3 cm /X Do", 0, "1 0 0 1 2 3 cm % x"},
        {"damage just before", "(a) Tj)1 0 0 1 2 3 cm /X Do", 1, "\n2 0 0 2 4 6 cm\n"},
        // "1" is cut short by "!" and passed over; before a line break it
        // would be read as a number.
        {"a number cut short by the operation", "Q 1!0 Q", 1, "\n!0"},
        // "<" reads on to the "." and fails; without it the hex string
        // would take in the operation.
        {"a hex string that failed on the operation", "Q < 1.5 2 d0 >", 1, "1 2 d0"},
        {"an inline image", "BI /W 1 /H 1 ID x EI", 0, "BI /W 2 /H 1 ID x EI"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const JoinedContent content = joined({c.content});
        std::vector<ContentEdit> edits{replacing(content, c.operation, c.text)};
        ParsedContent parsed = parse_numbers(content);
        EXPECT_FALSE(reparse_number_edits(parsed, content, edits));
        // The operations are written only after the last check has passed, so a refusal must leave
        // nothing half changed.
        expect_same_parse(parsed, parse_numbers(content));
    }
}

TEST(ReparseNumberEdits, LeavesEditsOffTheParsedOperationsToAFullParse) {
    const JoinedContent content = joined({"1 0 0 1 ", "2 3 cm q 1 0 0 1 2 3 cm Q"});
    const ParsedContent before = parse_numbers(content);
    // Spans bytes 0 to 15, with the separator at 8, so its first and last bytes lie in different
    // streams.
    const Operation& across = before.operations[0];
    const Operation& inside = before.operations[2];
    // In the last entry the first edit alone would pass; the second starts at 18, before the first
    // one's end at 32, and that refuses both.
    const std::vector<std::vector<ContentEdit>> refused = {
        {{across.start, across.end, bytes("1 0 0 1 5 5 cm")}},      // over a separator
        {{inside.start, inside.end - 1, bytes("1 0 0 1 5 5 cm")}},  // not a whole operation
        {{inside.start + 2, inside.end, bytes("1 0 0 1 5 5 cm")}},  // starts inside one
        {{inside.start, inside.end, bytes("1 0 0 1 5 5 cm")},       // overlapping edits
         {inside.start, inside.end, bytes("1 0 0 1 6 6 cm")}},
    };
    for (std::size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(i);
        ParsedContent parsed = before;
        EXPECT_FALSE(reparse_number_edits(parsed, content, refused[i]));
        expect_same_parse(parsed, before);
    }
}

TEST(ReparseNumberEdits, ARefusedParseIsNotDerived) {
    const JoinedContent content = joined({"1 0 0 1 2 3 cm /X Do 1 0 0 1 4 5 cm"});
    const std::vector<ContentEdit> edits{replacing(content, 0, "1 0 0 1 9 9 cm")};
    // Sixty-four bytes are too few for this content, so the parse ends in an error. The edit is
    // otherwise of the accepted kind, which leaves the error as the reason for the refusal.
    ParsedContent parsed = parse_numbers(content, 64);
    ASSERT_TRUE(parsed.error);
    EXPECT_FALSE(reparse_number_edits(parsed, content, edits));
    EXPECT_TRUE(parsed.error);
}

}  // namespace
}  // namespace ts::content
