/*
 * Checks the writer against the parser, mostly by round trip: content is parsed, written and
 * parsed again, and the two operation lists must agree. The exact bytes are compared only for a
 * few hand-built operations. Other tests cover the two cases where the writer departs from plain
 * output, an R operator that it leaves out and a stream operand that it refuses.
 */
#include "content/content_writer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "content/content_parser.hpp"
#include "content/testing/content_bytes.hpp"

namespace ts::content {
namespace {

using cos::Object;

using fixtures::bytes_of;

// All three operations go into one buffer, which shows that write_operation appends. Q has no
// operands, so its line starts with the operator and no space.
TEST(ContentWriter, OneOperationALine) {
    cos::Bytes out;
    ASSERT_TRUE(write_operation(new_operation("Do", {Object::name("Im1")}), out));
    ASSERT_TRUE(write_operation(new_operation("Q", {}), out));
    ASSERT_TRUE(write_operation(
        new_operation("cm", {Object::integer(1), Object::integer(0), Object::integer(0),
                             Object::integer(1), Object::integer(72), Object::integer(720)}),
        out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "/Im1 Do\nQ\n1 0 0 1 72 720 cm\n");
    // An operation built by hand comes from no content, so both its positions are zero.
    const Operation fresh = new_operation("Do", {});
    EXPECT_EQ(fresh.start, 0u);
    EXPECT_EQ(fresh.end, 0u);
    EXPECT_FALSE(fresh.inline_image);
}

// A page in the shape real producers write.
constexpr std::string_view kPage =
    "q 0.1 0 0 0.1 0 0 cm\n/GS0 gs\n0 0 0 rg\nBT\n/F1 120 Tf 1 0 0 1 720 7000 Tm\n"
    "[(Hello) -250 (W) 30 (orld\\051)] TJ\n0 -144 Td (\\(nested\\) text) Tj\nET\n"
    "/P <</MCID 0 /Alt (Caf\\351 au lait)>> BDC 10 10 m 200 200 l S EMC\n"
    "[3 1] 0 d 1 j 2 w 0.5 0.25 0.125 RG 50 50 100 100 re f*\n"
    "BI /W 2 /H 2 /CS /G /BPC 8 /F [] ID \x01\x02\x03\x04\nEI\n"
    "/Im1 Do <a0b1> Tj true false null sh Q\n";

// Leaves out `start` and `end`, because writing changes the spacing and so moves the operations.
// Inline images are compared by data and dictionary, not by pointer, since each parse makes its
// own.
bool same_operations(const ParsedContent& a, const ParsedContent& b) {
    if (a.operations.size() != b.operations.size()) return false;
    for (std::size_t i = 0; i < a.operations.size(); ++i) {
        const Operation& x = a.operations[i];
        const Operation& y = b.operations[i];
        if (x.op != y.op || x.operands.size() != y.operands.size()) return false;
        for (std::size_t k = 0; k < x.operands.size(); ++k) {
            if (!cos::objects_equal(x.operands[k], y.operands[k])) return false;
        }
        // Once both are known to be null or both set, testing `x` alone is enough before `y` is
        // dereferenced below.
        if ((x.inline_image == nullptr) != (y.inline_image == nullptr)) return false;
        if (x.inline_image &&
            (x.inline_image->data != y.inline_image->data ||
             !cos::dictionaries_equal(x.inline_image->dictionary, y.inline_image->dictionary))) {
            return false;
        }
    }
    return true;
}

TEST(ContentWriter, WrittenContentParsesToTheSameOperations) {
    const ParsedContent parsed = parse_content(bytes_of(kPage), {});
    EXPECT_EQ(parsed.skipped, 0u);
    // The inline image counts as one operation, "BI". Its empty /F array means no filter, so its
    // length is computed as 2 * 2 = 4 bytes.
    EXPECT_EQ(parsed.operations.size(), 27u);
    const auto written = write_content(parsed.operations);
    ASSERT_TRUE(written);
    const ParsedContent again = parse_content(*written, {});
    EXPECT_EQ(again.skipped, 0u);
    EXPECT_TRUE(same_operations(parsed, again));
    // Writing is stable: the written form writes itself.
    EXPECT_EQ(write_content(again.operations), written);
}

// An unknown R after two numbers would be written as a reference and give
// its operands to the next operator; it is left out, and the rest reads
// back as it was.
TEST(ContentWriter, AnROperatorIsNotWrittenAsAReference) {
    // In the first three texts R has three operands, the last two of which would be written as
    // whole numbers, as in "/F 2 0 R". In the fourth it has none, so R itself is written and read
    // back.
    for (const std::string_view text : {"/F 0 - R 1 1 1 0 Tf", "/F 2 0.0 R 1 1 1 0 Tf",
                                        "/F 3 +0 R 1 1 1 0 Tf", "R 1 1 1 0 Tf"}) {
        SCOPED_TRACE(text);
        const ParsedContent parsed = parse_content(bytes_of(text), {});
        ASSERT_EQ(parsed.operations.size(), 2u);
        ASSERT_EQ(parsed.operations[0].op, "R");
        const auto written = write_content(parsed.operations);
        ASSERT_TRUE(written);
        const ParsedContent again = parse_content(*written, {});
        ASSERT_FALSE(again.operations.empty()) << std::string(written->begin(), written->end());
        // Only the last operation is looked at, since R survives in one of the texts and not in
        // the others. Had a reference formed, Tf would have collected more than its four operands.
        const Operation& last = again.operations.back();
        EXPECT_EQ(last.op, "Tf");
        EXPECT_EQ(last.operands.size(), 4u) << std::string(written->begin(), written->end());
    }
}

// A stream can stand in no content; an operation holding one is refused
// whole, and the content around it is not written half.
TEST(ContentWriter, RefusesAStreamOperand) {
    const cos::Stream stream = cos::new_stream({}, cos::Bytes{'x'});
    InlineImage image;
    cos::dict_set(image.dictionary, "DP", Object(stream));
    Operation inline_op = new_operation("BI", {});
    inline_op.inline_image = std::make_shared<const InlineImage>(image);
    // The stream stands as a direct operand, inside an array, inside a dictionary and in an inline
    // image's dictionary. The array puts an integer before it, so the refusal can come after some
    // output.
    const Operation refused[] = {
        new_operation("Do", {Object(stream)}),
        new_operation("TJ", {Object(cos::Array{Object::integer(1), Object(stream)})}),
        new_operation("BDC", {Object::name("P"), Object(cos::Dictionary{{{"K", Object(stream)}}})}),
        inline_op,
    };
    for (const Operation& op : refused) {
        // The buffer starts with earlier output, so the comparison below shows that a refusal cuts
        // back to the old size and does not clear everything.
        cos::Bytes out = {'q', '\n'};
        auto written = write_operation(op, out);
        ASSERT_FALSE(written) << op.op;
        EXPECT_EQ(written.error(), ContentError::stream_operand());
        EXPECT_EQ(written.error().message(),
                  "the page content cannot be written: an operand is a stream");
        EXPECT_EQ(out, (cos::Bytes{'q', '\n'}));
        const Operation page[] = {new_operation("q", {}), op, new_operation("Q", {})};
        EXPECT_FALSE(write_content(page));
    }
}

}  // namespace
}  // namespace ts::content
